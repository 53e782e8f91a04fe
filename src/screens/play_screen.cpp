// PlayScreen: starting the battle, the touch relay and the battle's displays.
#include "screens/play_screen.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include <any>
#include <memory>
#include <string>

#include "battle/battle_view.h"
#include "battle/unlock.h"
#include "foundation/formatter.h"
#include "foundation/setting_service.h"
#include "localisation/localize_keys.h"
#include "localisation/localize_text.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/system/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/user_info_service.h"
#include "screens/battle_link.h"
#include "screens/coin_element.h"
#include "screens/setting_popup.h"
#include "screens/skill_icon.h"
#include "ui/touch_handler.h"
#include "ui/ui_controller.h"

namespace ak::UI {
namespace {

// The stage cell of the arguments, as a pointer or a handle.
Ref<Unlock> LevelArg(const ViewArgs& param) {
  // An any matches only its exact type, so the handle and the raw pointer are tried separately.
  // The pointer form of any_cast gives null on a mismatch instead of throwing.
  if (param.empty() || !param[0].has_value()) return nullptr;
  if (const Ref<Unlock>* ref = std::any_cast<Ref<Unlock>>(&param[0])) return *ref;
  return ViewArg<Unlock*>(param, 0, nullptr);
}

// The top bar arrives with the upgrade popups; until its template exists there is nothing to hide.
void HideTopElement(IUIController* ui) {
  const ViewType topElement{"TopElement", ViewKind::Element};
  if (Engine::Current().resources().LoadPrefab(UIController::GetPathElement(topElement.name)))
    ui->HideElement(topElement);
}

}  // namespace

// Starts the load and leaves the battle itself to StartBattle, which runs from the load's
// callback. Without a stage cell it returns early, so the coin counter and top bar aren't hidden
// either.
void PlayScreen::OnShow(const ViewArgs& param) {
  Ref<Unlock> level = LevelArg(param);
  if (!level) {
    Log::Error("PlayScreen was shown without a stage cell; no battle is started.");
    return;
  }
  Ref<PlayScreen> self(this);
  // The screen or the cell may be gone by the time the load ends, so both are held as Refs and
  // tested again before use.
  BattleLink::LoadBattle(this, [self, level] {
    if (self) self->StartBattle(level);
  });
  if (IUIController* ui = UIController::Instance()) {
    ui->HideElement<CoinElement>();
    HideTopElement(ui);
  }
}

void PlayScreen::AppendArtAhead(const ViewArgs& param, DrawList& list) {
  Ref<Unlock> level = LevelArg(param);
  // The battle's camera is built as the home scene's is: the same view of the same field.
  const Camera* camera = Engine::Current().GetSystem<RenderSystem>().mainCamera();
  // Without a cell or a main camera the list is left as it was.
  if (level && camera) BattleView::AppendBackdrop(*camera, level->backGround, list);
}

void PlayScreen::StartBattle(const Ref<Unlock>& level) {
  if (!level) {
    Log::Error("PlayScreen: the stage cell went away while the battle loaded; no battle started.");
    return;
  }
  std::shared_ptr<UserInfo> info = UserInfoService::Instance().GetUserInfo();
  // A missing user record counts as 0 MoreArcher. If Play reports failure, the time scale, skill
  // icons and touch handlers stay untouched.
  if (!BattleLink::Play(level.get(), info ? info->MoreArcher : 0)) return;
  Time::SetTimeScale(RunningTimeScale());
  ShowSpeed();
  for (const Ref<SkillIcon>& icon : listSkillIcon)
    if (icon) icon->Play();
  if (!touchRegion) return;
  // A press passes its position on and speeds up, a move only passes the position, and a release
  // slows down. The handlers capture nothing, so they don't depend on this screen's lifetime.
  touchRegion->OnDown = [](const PointerEventData& data) {
    BattleLink::UpdateTouch(data.position);
    BattleLink::SpeedUp();
  };
  touchRegion->OnMove = [](const PointerEventData& data) {
    BattleLink::UpdateTouch(data.position);
  };
  touchRegion->OnUp = [](const PointerEventData&) { BattleLink::SlowDown(); };
}

void PlayScreen::UpdateKill(int current, int total) {
  if (KillText)
    KillText->text =
        Localize::Text(LocalizeKeys::KillCount, {std::to_string(current), std::to_string(total)});
}

// The fill is a fraction: 30 of 120 hit points gives 0.25.
void PlayScreen::updateHp(float hpPre, float hpMax) {
  if (!hp) return;
  // A tower without hit points shows an empty bar, not a bar of NaN.
  hp->SetFillAmount(hpMax > 0 ? hpPre / hpMax : 0);
}

void PlayScreen::UpdateMoney(int coins) {
  if (money) money->text = Formatter::FormatNumber(coins);
}

void PlayScreen::btPause() {
  IUIController* ui = UIController::Instance();
  // Tested before time stops, because without the popup no close callback would start it again.
  if (!ui) return;
  Time::SetTimeScale(0);
  // The speed is read when the popup closes, so a change made while it was open takes effect.
  ui->ShowPopup<SettingPopup>([](Popup*) { Time::SetTimeScale(RunningTimeScale()); });
}

float PlayScreen::RunningTimeScale() {
  return static_cast<float>(SettingService::Instance().GameSpeed());
}

void PlayScreen::btSpeed() {
  SettingService& settings = SettingService::Instance();
  // Any stored speed other than FastSpeed switches to FastSpeed, and FastSpeed goes back to 1.
  settings.SetGameSpeed(
      settings.GameSpeed() == SettingService::FastSpeed ? 1 : SettingService::FastSpeed);
  // At scale 0 the game is paused, and setting the scale here would restart it. Only the setting
  // changes then, and btPause's close callback applies it.
  if (Time::timeScale() > 0) Time::SetTimeScale(RunningTimeScale());
  ShowSpeed();
}

void PlayScreen::ShowSpeed() {
  if (!speedLabel) return;
  // The key is chosen before CheckUpdate runs, so the label is refreshed from the new one.
  speedLabel->Key = SettingService::Instance().GameSpeed() == SettingService::FastSpeed
                        ? LocalizeKeys::SpeedFast
                        : LocalizeKeys::SpeedNormal;
  speedLabel->CheckUpdate();
}

}  // namespace ak::UI
