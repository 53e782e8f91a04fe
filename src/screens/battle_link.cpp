// BattleLink: the calls into the battle and the battle hooks' targets.
#include "screens/battle_link.h"

#include "ads/admob_manager.h"
#include "ads/analytics.h"
#include "battle/battle_hooks.h"
#include "battle/gameplay.h"
#include "foundation/runner_extension.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/system/log.h"
#include "progression/rate_service.h"
#include "screens/lose_popup.h"
#include "screens/map_screen.h"
#include "screens/play_screen.h"
#include "screens/win_popup.h"
#include "ui/ui_controller.h"

namespace ak {
namespace {

// One line per refused call, naming it, so a screen talking to a battle that is not there shows.
bool NoBattle(const char* operation) {
  Log::Error(std::string("BattleLink::") + operation + ": there is no battle running.");
  return false;
}

UI::PlayScreen* PlayScreenOrNull() {
  IUIController* ui = UIController::Instance();
  return ui ? ui->GetScreen<UI::PlayScreen>() : nullptr;
}

}  // namespace

void BattleLink::LoadBattle(Object* owner, Action onLoaded) {
  LoadScene(SceneName);
  // The scene is built at the end of the frame it was asked in, so asked during a frame it is
  // there one frame later. Asked between frames (a test, a tool) it takes one more: wait for the
  // load itself rather than count frames.
  RunnerExtension::UpdateUntil(
      owner, [] { return !Engine::Current().scenes().loadPending(); }, std::move(onLoaded));
}

bool BattleLink::Play(Unlock* level, int moreArchers) {
  if (!level) {
    Log::Error("BattleLink::Play: no stage cell to play.");
    return false;
  }
  Gameplay* battle = Gameplay::Instance();
  if (!battle) return NoBattle("Play");
  battle->Play(level, moreArchers);
  return true;
}

void BattleLink::UpdateTouch(Vec2 screenPoint) {
  if (Gameplay* battle = Gameplay::Instance())
    battle->UpdateTouch({screenPoint.x, screenPoint.y, 0});
  else
    NoBattle("UpdateTouch");
}

void BattleLink::SpeedUp() {
  if (Gameplay* battle = Gameplay::Instance())
    battle->SpeedUp();
  else
    NoBattle("SpeedUp");
}

void BattleLink::SlowDown() {
  if (Gameplay* battle = Gameplay::Instance())
    battle->SlowDown();
  else
    NoBattle("SlowDown");
}

bool BattleLink::PlaySkill(Skill skill) {
  Gameplay* battle = Gameplay::Instance();
  if (!battle) return NoBattle("PlaySkill");
  return battle->PlaySkill(skill);
}

int BattleLink::TotalEnemy() {
  Gameplay* battle = Gameplay::Instance();
  if (!battle) {
    NoBattle("TotalEnemy");
    return 0;
  }
  return battle->TotalEnemy();
}

void BattleLink::InstallHooks() {
  BattleHooks& hooks = BattleHooks::Instance();
  hooks.onKills = &ShowKills;
  hooks.onMoney = &ShowMoney;
  hooks.onTowerHp = &ShowTowerHp;
  hooks.onShowWin = &ShowWin;
  hooks.onShowLose = &ShowLose;
  hooks.onInterstitial = &Interstitial;
  hooks.onRateWin = &RateWin;
  hooks.onShowMap = &ShowMap;
  hooks.onEvent = &LogEvent;
  // The hint keeps the battle's own route, the controller's rising notice.
}

void BattleLink::ShowKills(int current, int total) {
  if (UI::PlayScreen* screen = PlayScreenOrNull()) screen->UpdateKill(current, total);
}

void BattleLink::ShowMoney(int coin) {
  if (UI::PlayScreen* screen = PlayScreenOrNull()) screen->UpdateMoney(coin);
}

void BattleLink::ShowTowerHp(float hpPre, float hpMax) {
  if (UI::PlayScreen* screen = PlayScreenOrNull()) screen->updateHp(hpPre, hpMax);
}

void BattleLink::ShowWin(int totalEnemy, Action onClose) {
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  ui->ShowPopup<UI::WinPopup>(
      [onClose = std::move(onClose)](UI::Popup*) {
        if (onClose) onClose();
      },
      ViewArgs{totalEnemy});
}

void BattleLink::ShowLose(Action onClose) {
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  ui->ShowPopup<UI::LosePopup>([onClose = std::move(onClose)](UI::Popup*) {
    if (onClose) onClose();
  });
}

void BattleLink::ShowMap() {
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  // A popup the battle left open (the pause's settings, opened just before the end) goes with it.
  ui->CloseAllPopups();
  ui->SwitchScreenImmediate<UI::MapScreen>();
}

void BattleLink::Interstitial() {
  AdmobManager::CreateInstanceIfNot()->ShowInterstitial();
}

void BattleLink::RateWin(int stage) {
  RateService::Instance().OnWin(stage);
}

void BattleLink::LogEvent(const std::string& name) {
  Analytics::Instance().LogEvent(name);
}

}  // namespace ak
