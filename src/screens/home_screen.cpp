// The home screen's showing and its buttons.
#include "screens/home_screen.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "audio/audio_manager.h"
#include "foundation/app_config.h"
#include "foundation/runner_old.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"
#include "platform/core/time.h"
#include "platform/system/application.h"
#include "platform/system/share_helper.h"
#include "progression/user_data_service.h"
#include "tutorial/main_tutorial.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace ak::UI {
namespace {

// The map screen, the settings and the rating popups are their own units; they are reached by
// their registry names so that the home screen does not depend on their classes.
void ShowMapScreen(IUIController& ui) {
  ui.SwitchScreen(ViewType{"MapScreen", ViewKind::Screen}, {});
}

std::string Replace(std::string text, const std::string& value) {
  size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

void HomeScreen::OnShow(const ViewArgs& param) {
  Screen::OnShow(param);
  Time::SetTimeScale(1);
  RunnerOld::DelayOneFrame([] {
    if (IAudioManager* audio = AudioManager::Instance()) audio->PlayMusic("Home");
  })->StopOnDestroy(node());
  if (IUIController* ui = UIController::Instance()) {
    ui->HideElement(ViewType{"CoinElement", ViewKind::Element});
    ui->HideElement(ViewType{"TopElement", ViewKind::Element});
  }
  CheckTutorial();
}

void HomeScreen::CheckTutorial() {
  // A player who has cleared no stage is walked through the first one, until that has been
  // completed once.
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  TutorialController* tutorial = TutorialController::Instance();
  if (tutorial && info && info->MaxStage == 0) tutorial->CheckExecute<MainTutorial>();
  RunnerOld::Delay(ShowFinishDelay, [] {
    TutorialEvent::Instance().Notify(TutorialEventType::ShowHomeScreenFinish);
  })->StopOnDestroy(node());
}

void HomeScreen::Play() {
  if (IUIController* ui = UIController::Instance()) ShowMapScreen(*ui);
}

void HomeScreen::Setting() {
  if (IUIController* ui = UIController::Instance())
    ui->ShowPopup(ViewType{"SettingPopup", ViewKind::Popup}, nullptr, {});
}

void HomeScreen::Rate() {
  if (IUIController* ui = UIController::Instance())
    ui->ShowPopup(ViewType{"RatePopup", ViewKind::Popup}, {});
}

std::string HomeScreen::ShareLink() {
  const AppConfigValues& config = AppConfig::Instance().values();
  if (Application::platform() == RuntimePlatform::IPhone)
    return config.iosStoreHost + Replace("/app/id{0}", config.iosAppId);
  return config.androidStoreHost + Replace("/store/apps/details?id={0}", Application::identifier());
}

void HomeScreen::Share() {
  ShareResult result = ShareHelper::ShareText(ShareLink());
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  // A desktop has no share sheet: the player has to be told where the link went.
  if (result == ShareResult::CopiedToClipboard)
    ui->NotifyText(Localize::Text(LocalizeKeys::ShareCopied));
  if (result == ShareResult::Failed) ui->NotifyText(Localize::Text(LocalizeKeys::ShareFailed));
}

void HomeScreen::OpenLink(const std::string& url) {
  if (Application::OpenURL(url)) return;
  if (IUIController* ui = UIController::Instance())
    ui->NotifyText(Localize::Instance().Get(LocalizeKeys::LinkFailed));
}

void HomeScreen::MoreGames() {
  OpenLink(AppConfig::Instance().values().moreGamesUrl);
}

void HomeScreen::PrivacyPolicy() {
  OpenLink(AppConfig::Instance().values().privacyPolicyUrl);
}

}  // namespace ak::UI
