// Building the first scene.
#include "app/game_boot.h"

#include "battle/battle_templates.h"

#include <initializer_list>

#include "ads/ads_config.h"
#include "app/game_controller.h"
#include "audio/audio_manager.h"
#include "audio/sound_define.h"
#include "content/content_service.h"
#include "content/content_templates.h"
#include "devpanel/dev_element.h"
#include "foundation/app_config.h"
#include "platform/audio/audio_library.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "progression/rate_service.h"
#include "progression/user_data_service.h"
#include "screens/battle_screen_templates.h"
#include "screens/home_screen_templates.h"
#include "screens/map_screen_templates.h"
#include "screens/video_reward_popup.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

// Length given to a clip the build has no file for (the headless backend plays by the clock).
constexpr float kSilentClipLength = 0.5f;

AudioKey Clip(AudioLibrary& library, const char* key) {
  AudioClipPtr clip = library.Find(key);
  if (!clip) clip = library.Add(AudioClip{key, kSilentClipLength, ""});
  return AudioKey{key, clip};
}

void BuildAudioManager() {
  AudioLibrary& library = Engine::Current().GetSystem<AudioLibrary>();
  BuildScope build;  // the tables first, then Awake
  auto* audio = Node::Create("AudioManager")->AddComponent<AudioManager>();
  for (const char* key : {SoundDefine::Click, SoundDefine::Shoot, SoundDefine::LightSkill,
                          SoundDefine::IceSkill, SoundDefine::BombSkill, SoundDefine::EnemyAttack,
                          SoundDefine::Buy, SoundDefine::Hit, SoundDefine::Lose, SoundDefine::Win})
    audio->SoundList.push_back(Clip(library, key));
  for (const char* key : {"Home", "Play"}) audio->MusicList.push_back(Clip(library, key));
}

}  // namespace

GameController* StartGame(std::string* why) {
  Engine& engine = Engine::Current();
  AppConfig& config = AppConfig::Instance();
  if (!config.Load(engine.resources(), why)) return nullptr;

  RegisterUIFrameworkTemplates();
  RegisterHomeScreens();
  RegisterBattleScreens();
  RegisterMapScreens();  // replaces the plain map; after the content is loaded
  RegisterLevelCellTemplate(engine.resources());
  // The battle's templates and both scenes: "Home" (the march) and "Gameplay".
  RegisterBattleContent(ContentService::Instance().content());

  BuildGlobalData(ContentService::Instance().content());
  UserDataService::Instance().SetArrowLevelCount([] {
    GlobalData* data = GlobalData::Instance();
    return data ? static_cast<int>(data->ArrowDataList.size()) : 0;
  });
  RateService::Instance().SetInternetCheck([] {
    GameController* controller = GameController::Instance();
    return controller && controller->InternetConnected();
  });
  BuildAudioManager();
  UIController::CreateInstanceIfNot();
  TutorialController::CreateInstanceIfNot();
  DevElement::CreateIfAvailable();
  RegisterVideoRewardPopups();  // before the ads start: a rewarded video may be offered at once
  StartAds(engine.resources());

  GameController* controller = nullptr;
  {
    BuildScope build;  // the probe's configuration before the controller wakes
    controller = Node::Create("GameController")->AddComponent<GameController>();
    controller->CheckInternetUrl = config.values().checkInternetUrl;
    controller->CheckInternetTimeout = config.values().checkInternetTimeout;
  }
  // The home scene is built now rather than at the end of the first frame, so that frame shows
  // it whole.
  engine.scenes().LoadScene(GameController::HomeScene);
  engine.scenes().RunPendingLoad();
  return controller;
}

}  // namespace ak
