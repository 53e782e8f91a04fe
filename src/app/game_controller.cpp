// The start-up sequence of GameController.
#include "app/game_controller.h"

#include <chrono>

#include "audio/audio_manager.h"
#include "audio/sound_define.h"
#include "foundation/mono_event_handler.h"
#include "localisation/localize.h"
#include "platform/core/resources.h"
#include "platform/system/log.h"
#include "progression/rate_service.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"
#include "progression/user_tutorial.h"
#include "screens/home_screen.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"

namespace ak {
namespace {

// Preloads only what some part of the game has registered a template for: the battle's screens
// and popups arrive with their own units, and a missing one is not a start-up failure.
bool HasTemplate(const std::string& path) {
  return Engine::Current().resources().LoadPrefab(path) != nullptr;
}

}  // namespace

const std::vector<std::string>& GameController::PreloadedScreens() {
  static const std::vector<std::string> screens{"HomeScreen", "MapScreen", "PlayScreen"};
  return screens;
}

const std::vector<std::string>& GameController::PreloadedPopups() {
  static const std::vector<std::string> popups{
      "LosePopup",    "SkillPopup", "LevelUpArrowPopup", "WinPopup",
      "SettingPopup", "RatePopup",  "VideoRewardPopup"};
  return popups;
}

void GameController::OnStart() {
  InitLocalize();
  LoadScene("Home");
  InitUi();
  InitData();
  InitAudio();
}

void GameController::OnEnd() {
  if (_backgroundHandler) Application::RemoveBackgroundHandler(_backgroundHandler);
  _backgroundHandler = 0;
}

void GameController::InitLocalize() {
  RateService::Instance().InitLocalize();
}

void GameController::InitUi() {
  UIController* ui = UIController::Current();
  if (!ui) {
    Log::Error("Start-up found no UI controller; create it before the game controller starts.");
    return;
  }
  for (const std::string& name : PreloadedScreens()) {
    if (HasTemplate(UIController::GetPathScreen(name)))
      ui->LoadScreen(ViewType{name, ViewKind::Screen});
  }
  for (const std::string& name : PreloadedPopups()) {
    if (HasTemplate(UIController::GetPathPopup(name)))
      ui->LoadPopup(ViewType{name, ViewKind::Popup});
  }
}

void GameController::InitData() {
  UserData& store = UserData::Instance();
  store.RegistModel<UserInfo>(DataService::DataCacheType::All);
  store.RegistModel<UserSkill>(DataService::DataCacheType::All);
  store.RegistModel<UserTutorial>(DataService::DataCacheType::All);
  Ref<GameController> self(this);
  store.OnDatabaseReset(
      [self](const std::string&) {
        if (self) self->_databaseReset = true;
      },
      this);
  store.Init(UserData::DatabaseName, [self] {
    if (!self) return;
    UserDataService::Instance().InitUserInfo([self] {
      if (self) self->OnInitSuccess();
    });
  });
  MonoEventHandlerExt::QueueOnDestroy(this, [] { UserData::Instance().CloseConnection(); });
  // A phone may end a backgrounded game without a word: what is queued is written before that.
  _backgroundHandler = Application::AddBackgroundHandler([](Application::Deadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() > 0) UserData::Instance().Flush(left);
  });
}

void GameController::InitAudio() {
  UIButton::OnClickSound() = [](UIButton*) {
    if (IAudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundDefine::Click);
  };
}

void GameController::OnInitSuccess() {
  Ref<GameController> self(this);
  UserDataService::Instance().CheckMigrateFromVer12([self] {
    UIController* ui = UIController::Current();
    if (!self || !ui) return;
    if (self->_databaseReset) {
      // Queued, so the first showing of the home screen tells the player before anything else.
      ui->QueueAction<UI::HomeScreen>([](Action done) {
        if (UIController* controller = UIController::Current())
          controller->Notify(DatabaseResetNotice, done);
      });
    }
    ui->SwitchScreenImmediate<UI::HomeScreen>();
    self->_started = true;
  });
}

}  // namespace ak
