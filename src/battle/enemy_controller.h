// EnemyController: one enemy on the field. It walks along x until its trigger touches the tower,
// then stands and attacks (its attack animation strikes, see EnemyAttack); arrows and skills hit
// it through takeHit, which freezes it for a moment and, once its hit points are gone, plays its
// death (see EnemyDie). Its health bar (UpdateHPEnemy on a child) shows the hit points left;
// hitLighting hides its sprite and the bar for a while.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

class EnemyController;
class UpdateHPEnemy;

// The enemies enabled in the engine's scene, in the order they came on: what a player sees on
// the field, without a walk of the whole scene.
class EnemyRoster final : public EngineSystem {
 public:
  const std::vector<EnemyController*>& live() const { return _live; }
  void Add(EnemyController* enemy) { _live.push_back(enemy); }
  void Remove(EnemyController* enemy);

 private:
  std::vector<EnemyController*> _live;
};

class EnemyController : public Component {
 public:
  // Animation parameters of every enemy controller.
  static constexpr const char* AttackParameter = "attack";
  static constexpr const char* DieParameter = "die";
  static constexpr const char* EnemyTag = "enemy";
  static constexpr const char* TowerName = "Tower";
  // Freeze of an arrow hit, in seconds.
  static constexpr float ArrowTimeStop = 0.2f;

  float speedMove = 1;    // world units per second along x; the sign is the direction
  float speedFactor = 1;  // the stage's, set by the spawner before the enemy starts
  float hpMax = 1;
  float hpMaxFactor = 1;  // the stage's, set by the spawner before the enemy starts
  float dame = 0;         // damage of one strike on the tower
  int bonus = 0;          // coins paid when the death animation ends
  Color colorGetHit{1, 0.5f, 0.5f, 1};
  Color colorNormal = Color::White();
  Ref<ak::SpriteRenderer> SpriteRenderer;
  float hp = 0;
  bool canMove = true;
  bool isAttack = false;
  bool isDie = false;
  Ref<Animator> ani;
  Ref<UpdateHPEnemy> hpBar;  // found at start on a child; null when the template has none

  // Loses `dame` hit points and freezes for `timeStop` seconds of game time (unless frozen
  // already); dies when the hit points reach 0 or less.
  void takeHit(float dame, float timeStop);
  // Hides the sprite and the health bar for `time` seconds of game time; the enemy goes on as
  // before.
  void hitLighting(float time);

  void OnTriggerEnter2D(Collider2D* other) override;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The start steps: hit points from the factor, the animator, its speed. Run by Start, or by
  // the first hit or contact when that comes earlier (a frame's fixed steps run before its
  // Start calls, so a fresh spawn can be touched first).
  void Begin();
  Routine Freeze(float timeStop);
  Routine Lighting(float time);
  void Show(bool shown);

  bool _begun = false;
};

}  // namespace ak
