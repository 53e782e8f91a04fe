// BattleHooks: the battle's calls into the screens, popups, ads, rating prompt and analytics,
// each a std::function set once by whoever wires the game together. An unset hook does nothing,
// so the battle runs on its own in tests and in the simulator.
#pragma once

#include <functional>
#include <string>

#include "foundation/service.h"

namespace ak {

class BattleHooks : public Service<BattleHooks> {
 public:
  using Action = std::function<void()>;

  // The play screen: kills so far of the kills needed, the battle's coins, the tower's bar.
  std::function<void(int current, int total)> onKills;
  std::function<void(int coin)> onMoney;
  std::function<void(float hpPre, float hpMax)> onTowerHp;
  // The end popups; `onClose` takes the player back to the map and must run when they close.
  // The win popup reads the kills it counts up to from Gameplay::TotalEnemy.
  std::function<void(int totalEnemy, Action onClose)> onShowWin;
  std::function<void(Action onClose)> onShowLose;
  // The ad manager's ShowInterstitial.
  Action onInterstitial;
  // The rating service's OnWin with the stage won.
  std::function<void(int stage)> onRateWin;
  // The rising hint of the first battles. Unset, it goes to the UI controller's NotifyTextUp
  // when there is one.
  std::function<void(const std::string& text)> onHint;
  // The switch step of the way home, while the screen is dark: show the map screen. The battle
  // loads the home scene itself right after.
  Action onShowMap;
  // Analytics: "Play", "Win", "Lose", "LoseStage1".
  std::function<void(const std::string& name)> onEvent;

  // Every hook back to unset.
  void Reset();

  // Each calls its hook when it is set and does nothing otherwise.
  void Kills(int current, int total) const;
  void Money(int coin) const;
  void TowerHp(float hpPre, float hpMax) const;
  void ShowWin(int totalEnemy, Action onClose) const;
  void ShowLose(Action onClose) const;
  void Interstitial() const;
  void RateWin(int stage) const;
  void Hint(const std::string& text) const;
  void ShowMap() const;
  void Event(const std::string& name) const;
};

}  // namespace ak
