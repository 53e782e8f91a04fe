// The start-up sequence of GameController.
#include "app/game_controller.h"

#include <chrono>
#include <ctime>

#include "audio/audio_manager.h"
#include "audio/sound_define.h"
#include "foundation/action_util.h"
#include "foundation/mono_event_handler.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"
#include "platform/core/resources.h"
#include "platform/system/log.h"
#include "progression/rate_service.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"
#include "progression/user_tutorial.h"
#include "screens/home_screen.h"
#include "screens/map_screen.h"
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

void GameController::OnAwake() {
  if (Instance() == this) InitData();
}

void GameController::OnStart() {
  InitLocalize();
  // StartGame builds it; a controller made otherwise (a test's) asks for it here.
  if (Engine::Current().scenes().activeScene() != HomeScene) LoadScene(HomeScene);
  InitUi();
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
  // The home screen now; the others one a frame once it shows (PreloadRest), so that the first
  // frame builds only what it draws.
  const std::string& home = PreloadedScreens().front();
  if (HasTemplate(UIController::GetPathScreen(home)))
    ui->LoadScreen(ViewType{home, ViewKind::Screen});
}

Routine GameController::PreloadRest() {
  std::vector<ViewType> views;
  for (const std::string& name : PreloadedScreens())
    if (name != PreloadedScreens().front()) views.push_back({name, ViewKind::Screen});
  for (const std::string& name : PreloadedPopups()) views.push_back({name, ViewKind::Popup});
  for (int frame = 1; frame < kPreloadAfterFrames; ++frame) co_await NextFrame{};
  for (const ViewType& view : views) {
    co_await NextFrame{};
    UIController* ui = UIController::Current();
    if (!ui) co_return;
    bool screen = view.kind == ViewKind::Screen;
    if (!HasTemplate(screen ? UIController::GetPathScreen(view.name)
                            : UIController::GetPathPopup(view.name)))
      continue;
    if (!screen) {
      ui->LoadPopup(view);
    } else if (view.name == ViewType::Of<UI::MapScreen>().name) {
      // The map is the home screen's next step: its pictures are made while home shows.
      ui->PrepareScreen(view, {});
    } else {
      ui->LoadScreen(view);
    }
  }
  _preloaded = true;
}

void GameController::InitData() {
  UserData& store = UserData::Instance();
  store.RegistModel<UserInfo>(DataService::DataCacheType::All);
  store.RegistModel<UserSkill>(DataService::DataCacheType::All);
  store.RegistModel<UserTutorial>(DataService::DataCacheType::All);
  Ref<GameController> self(this);
  store.OnNotice(
      [self](const DataService::StoreNotice& notice) {
        if (!self) return;
        std::string text = NoticeText(notice);
        if (!self->_started) {
          self->_startUpNotices.push_back(std::move(text));
          return;
        }
        if (UIController* ui = UIController::Current()) {
          if (notice.kind == DataService::StoreNotice::Kind::SavingAgain)
            ui->NotifyText(std::move(text));
          else
            ui->Notify(std::move(text), nullptr);
        }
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
    if (!self) return;
    // The player reads what happened to the saved game before the home screen (and the first
    // play's walk-through it may start) takes over.
    self->ShowStartUpNotices([self] {
      UIController* ui = UIController::Current();
      if (!self || !ui) return;
      ui->SwitchScreenImmediate<UI::HomeScreen>();
      self->StartRoutine(self->PreloadRest());
      self->_started = true;
    });
  });
}

void GameController::ShowStartUpNotices(Action then) {
  UIController* ui = UIController::Current();
  if (_startUpNotices.empty() || !ui) {
    _startUpNotices.clear();
    ActionUtil::Execute(then);
    return;
  }
  std::string text = std::move(_startUpNotices.front());
  _startUpNotices.erase(_startUpNotices.begin());
  Ref<GameController> self(this);
  ui->Notify(std::move(text), [self, then] {
    if (self) self->ShowStartUpNotices(then);
  });
}

namespace {

// The text with its place holder `slot` ("{0}", "{1}") replaced by `value`.
std::string Fill(std::string text, const std::string& value, std::string_view slot = "{0}") {
  size_t at = text.find(slot);
  if (at != std::string::npos) text.replace(at, slot.size(), value);
  return text;
}

}  // namespace

std::string GameController::NoticeText(const DataService::StoreNotice& notice) {
  using Kind = DataService::StoreNotice::Kind;
  using Cause = DataService::StoreNotice::Cause;
  const Localize& texts = Localize::Instance();
  switch (notice.kind) {
    case Kind::Reset:
      return Fill(texts.Get(LocalizeKeys::StoreReset), notice.path);
    case Kind::Restored: {
      std::tm local{};
      localtime_r(&notice.when, &local);
      char when[32];
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
      return Fill(Fill(texts.Get(LocalizeKeys::StoreRestored), when, "{1}"), notice.path);
    }
    case Kind::NotSaving:
      switch (notice.why) {
        case Cause::DiskFull:
          return Fill(texts.Get(LocalizeKeys::StoreDiskFull), notice.path);
        case Cause::ReadOnly:
          return Fill(texts.Get(LocalizeKeys::StoreReadOnly), notice.path);
        case Cause::InUse:
          return Fill(texts.Get(LocalizeKeys::StoreInUse), notice.path);
        default:
          return Fill(texts.Get(LocalizeKeys::StoreNotSaving), notice.path);
      }
    case Kind::SavingAgain:
      return texts.Get(LocalizeKeys::StoreSavingAgain);
    case Kind::SaveFailed:
      return Fill(texts.Get(LocalizeKeys::StoreSaveFailed), notice.path);
    case Kind::Rebuilt:
      return Fill(texts.Get(LocalizeKeys::StoreRebuilt), notice.path);
  }
  return std::string();
}

}  // namespace ak
