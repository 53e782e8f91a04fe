// BattleLink: the calls into the battle and the battle hooks' targets.
#include "screens/battle_link.h"

#include "ads/admob_manager.h"
#include "ads/analytics.h"
#include "foundation/runner_extension.h"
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

BattleLink::Stand& BattleLink::stand() {
  static Stand instance;
  return instance;
}

void BattleLink::LoadBattle(Object* owner, Action onLoaded) {
  LoadScene(SceneName);
  // The scene is built at the end of this frame; the frame after, its objects are there.
  RunnerExtension::DelayOneFrame(owner, std::move(onLoaded));
}

bool BattleLink::Play(Unlock* level, int moreArchers) {
  if (!level) {
    Log::Error("BattleLink::Play: no stage cell to play.");
    return false;
  }
  if (!stand().Play) return NoBattle("Play");
  return stand().Play(level, moreArchers);
}

void BattleLink::UpdateTouch(Vec2 screenPoint) {
  if (stand().UpdateTouch)
    stand().UpdateTouch({screenPoint.x, screenPoint.y, 0});
  else
    NoBattle("UpdateTouch");
}

void BattleLink::SpeedUp() {
  if (stand().SpeedUp)
    stand().SpeedUp();
  else
    NoBattle("SpeedUp");
}

void BattleLink::SlowDown() {
  if (stand().SlowDown)
    stand().SlowDown();
  else
    NoBattle("SlowDown");
}

bool BattleLink::PlaySkill(Skill skill) {
  if (!stand().PlaySkill) return NoBattle("PlaySkill");
  return stand().PlaySkill(skill);
}

int BattleLink::TotalEnemy() {
  if (!stand().TotalEnemy) {
    NoBattle("TotalEnemy");
    return 0;
  }
  return stand().TotalEnemy();
}

void BattleLink::InstallHooks() {}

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
  if (IUIController* ui = UIController::Instance()) ui->SwitchScreenImmediate<UI::MapScreen>();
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
