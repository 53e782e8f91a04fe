// BattleHooks: the null-safe calls.
#include "battle/battle_hooks.h"

#include "ui/ui_controller.h"

namespace ak {

// The hooks are cleared one by one, so a newly added hook needs its own line here or it outlives a
// reset.
void BattleHooks::Reset() {
  onKills = nullptr;
  onMoney = nullptr;
  onTowerHp = nullptr;
  onShowWin = nullptr;
  onShowLose = nullptr;
  onInterstitial = nullptr;
  onRateWin = nullptr;
  onHint = nullptr;
  onShowMap = nullptr;
  onEvent = nullptr;
}

// The test is needed because calling an empty std::function throws std::bad_function_call; the
// other calls guard themselves the same way.
void BattleHooks::Kills(int current, int total) const {
  if (onKills) onKills(current, total);
}

void BattleHooks::Money(int coin) const {
  if (onMoney) onMoney(coin);
}

void BattleHooks::TowerHp(float hpPre, float hpMax) const {
  if (onTowerHp) onTowerHp(hpPre, hpMax);
}

// With the hook unset, onClose is dropped without being run, so the way back to the map does not
// start from here.
void BattleHooks::ShowWin(int totalEnemy, Action onClose) const {
  if (onShowWin) onShowWin(totalEnemy, std::move(onClose));
}

void BattleHooks::ShowLose(Action onClose) const {
  if (onShowLose) onShowLose(std::move(onClose));
}

void BattleHooks::Interstitial() const {
  if (onInterstitial) onInterstitial();
}

void BattleHooks::RateWin(int stage) const {
  if (onRateWin) onRateWin(stage);
}

// A set hook replaces the UI controller's notice, so the text is not shown twice; with neither
// present it is dropped.
void BattleHooks::Hint(const std::string& text) const {
  if (onHint) {
    onHint(text);
  } else if (IUIController* ui = UIController::Instance()) {
    ui->NotifyTextUp(text);
  }
}

void BattleHooks::ShowMap() const {
  if (onShowMap) onShowMap();
}

void BattleHooks::Event(const std::string& name) const {
  if (onEvent) onEvent(name);
}

}  // namespace ak
