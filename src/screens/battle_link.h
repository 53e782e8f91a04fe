// BattleLink: the one place where the screens and popups meet the running battle, both ways.
//
// Screens to battle: loading the battle scene, starting it, the aim and hold relay, firing a
// skill. Each asks the scene's Gameplay and, when there is none (the scene is not loaded, or was
// left), writes one error line and does nothing.
//
// Battle to screens: InstallHooks points the battle's hooks at the play screen (kills, coins,
// tower bar), the end popups, the way back to the map, the ad manager, the rating service and
// analytics. The battle itself knows none of them.
#pragma once

#include <functional>
#include <string>

#include "definitions/skill.h"
#include "platform/core/math.h"

namespace ak {

class Object;
class Unlock;

class BattleLink {
 public:
  using Action = std::function<void()>;

  static constexpr const char* SceneName = "Gameplay";

  // Loads the battle scene and calls `onLoaded` in the first frame after it has been built (one
  // frame later when asked during a frame). The call is dropped if `owner` is destroyed meanwhile.
  static void LoadBattle(Object* owner, Action onLoaded);
  // Starts the battle of `level`; false when there is no battle or no level.
  static bool Play(Unlock* level, int moreArchers);
  // A screen point in pixels, origin lower-left.
  static void UpdateTouch(Vec2 screenPoint);
  static void SpeedUp();
  static void SlowDown();
  // Whether the battle fired the skill (and so the button starts its recharge).
  static bool PlaySkill(Skill skill);
  // The kills the running battle needs; 0 without a battle.
  static int TotalEnemy();

  // Sets every battle hook; once per process is enough, again is harmless.
  static void InstallHooks();

  // --- what the hooks do; public so the wiring can be read and driven on its own ---
  static void ShowKills(int current, int total);
  static void ShowMoney(int coin);
  static void ShowTowerHp(float hpPre, float hpMax);
  // The end popups, each with a close callback that takes the player back (`onClose`).
  static void ShowWin(int totalEnemy, Action onClose);
  static void ShowLose(Action onClose);
  // The switch step of the way home, while the display is dark.
  static void ShowMap();
  static void Interstitial();
  static void RateWin(int stage);
  static void LogEvent(const std::string& name);
};

}  // namespace ak
