// Gameplay: one battle, the "Gameplay" scene's single instance. Play turns the stage cell's enemy
// groups into pending spawns and releases them one by one, in random order, on five lanes; the
// battle keeps its coins and kill count, relays the player's aim and hold to the archers, hands
// out pooled arrows, fires skills at the aim point and ends exactly once — as a win when every
// scheduled enemy has died, as a loss when the tower falls — writing the profile, asking for an
// interstitial and showing the end popup through BattleHooks.
#pragma once

#include <functional>
#include <vector>

#include "battle/arrow_upgrade.h"
#include "definitions/enemy.h"
#include "definitions/skill.h"
#include "foundation/mono_reference.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

class ArrowController;
class Node;
class PlayerController;
class Unlock;

// One entry of the battle's skill templates: the skill its area is built for (the `skill` the
// template gives its SkillHandler) and the template.
struct SkillTemplate {
  Skill skill = Skill::ice;
  const Prefab* prefab = nullptr;
};

class Gameplay : public MonoReference<Gameplay> {
 public:
  static constexpr int HintBattles = 3;    // the hint shows while PlayCount is at most this
  static constexpr float HintDelay = 1;    // seconds of game time after the start
  static constexpr float EndDelay = 0.5f;  // seconds of real time before the popup and the ad
  static constexpr float IceMaxY = -0.2f;  // the ice skill lands only at or below this y

  // --- configured by the scene ---
  Ref<Node> GenPoint;
  const Prefab* arrow = nullptr;  // this battle's arrow, chosen by the arrow level in Play
  std::vector<ArrowUpgrade> listArrowUpgrade;
  std::vector<Ref<ArrowController>> ArrowList;  // the arrow pool; it only grows
  std::vector<Ref<PlayerController>> players;   // archer 0 always plays
  std::vector<SkillTemplate> listSkillPrefab;
  Vec3 currentTouchPosition;
  Ref<SpriteRenderer> Background;
  std::vector<float> enemyPositions{0.9f, 0.45f, 0.0f, -0.45f, -0.9f};

  // Starts the battle of `level` with `moreArchers` extra archers (the profile's MoreArcher).
  void Play(Unlock* level, int moreArchers);
  void SetupMoreArchers(int moreArchers);
  // An inactive arrow from the pool, made when every arrow is in flight. Null only when the
  // battle has no arrow template.
  ArrowController* GetArrow();
  // Aim at a screen point (pixels, origin lower-left); relayed to every archer as a world point.
  void UpdateTouch(Vec3 screenPoint);
  void UpdateTouchPosition(Vec3 worldPoint);
  void SpeedUp();
  void SlowDown();
  // Fires `skill` at the aim point. False (and nothing fired) for ice above IceMaxY; true
  // otherwise, the answer for the skill button to start its recharge.
  bool PlaySkill(Skill skill);
  void UpdateMoney(int bonus);
  void CheckWin();
  void GameOver();
  void Win();
  void OnEnd(bool isWin);
  void GoHome();

  int TotalEnemy() const { return _totalEnemy; }
  int CurrentEnemy() const { return _currentEnemy; }
  Unlock* Level() const { return _level.get(); }
  // The battle's coins: the profile's at the start plus every bonus since.
  int coin() const { return _coin; }
  // Play has run and the end handler has been taken; won() says how it ended.
  bool ended() const { return _played && !_endGame; }
  bool won() const { return _won; }

 private:
  Routine GenEnemy();
  void EndGame(bool isWin);

  std::vector<EnemyGen> _listEnemy;
  int _totalEnemy = 0;
  int _currentEnemy = 0;
  int _coin = 0;
  Ref<Unlock> _level;
  // The cell's values, taken at Play, so the battle does not depend on the cell living on.
  int _stage = 0;
  float _hpMaxFactor = 1;
  float _speedMoveFactor = 1;
  std::function<void(bool)> _endGame;
  bool _played = false;
  bool _won = false;
};

}  // namespace ak
