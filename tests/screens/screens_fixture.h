// ScreensTest: the battle's screens on a headless engine as the game sets them up — a stored
// profile in a temporary data directory, the shipped content with the battle's templates and
// scenes, the catalogue holder, the UI controller with the framework's and the battle screens'
// templates (which also point the battle's hooks at them), the audio manager with the clips the
// screens play, and the localisation table. Helpers tap what the frame shows and read it back.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "battle/battle_hooks.h"
#include "battle/battle_templates.h"
#include "battle/gameplay.h"
#include "battle/unlock.h"
#include "content/content_loader.h"
#include "content/content_service.h"
#include "content/content_templates.h"
#include "definitions/global_data.h"
#include "foundation/random_helper.h"
#include "localisation/localize.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/render/draw_list.h"
#include "platform/system/log.h"
#include "platform/ui/event_system.h"
#include "progression/profile_fixture.h"
#include "progression/rate_service.h"
#include "progression/user_info_service.h"
#include "screens/battle_link.h"
#include "screens/battle_screen_templates.h"
#include "screens/map_screen_templates.h"
#include "screens/play_screen.h"
#include "tutorial/tutorial_event.h"
#include "ui/ui_controller.h"
#include "ui/ui_framework_templates.h"

namespace ak::test {

using Calls = std::vector<std::string>;

// Collects the info lines that start with `prefix` while it lives.
class InfoLines {
 public:
  explicit InfoLines(std::string prefix) : _prefix(std::move(prefix)) {
    _id = Log::Subscribe([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Info && line.rfind(_prefix, 0) == 0) _lines.push_back(line);
    });
  }
  ~InfoLines() { Log::Unsubscribe(_id); }
  InfoLines(const InfoLines&) = delete;
  InfoLines& operator=(const InfoLines&) = delete;
  // Main-thread lines only are asked for, so no lock is needed to read them.
  const Calls& lines() const { return _lines; }

 private:
  std::string _prefix;
  Calls _lines;
  int64_t _id = 0;
};

class ScreensTest : public ProfileTest {
 protected:
  static constexpr float kDt = 0.01f;

  void SetUp() override {
    ProfileTest::SetUp();
    ASSERT_TRUE(StartStore());
    ASSERT_TRUE(StartProfile());
    RateService::Instance().InitLocalize();
    BuildAudio();
    RandomHelper::SetSeed(1);
    content = ContentLoader::Load(world.engine().resources().assetsRoot());
    RegisterBattleContent(content);
    BuildGlobalData(content);
    RegisterUIFrameworkTemplates();
    RegisterBattleScreens();
    ContentService::Instance().Load(world.engine().resources().assetsRoot());  // the map's cells
    RegisterMapScreens();
    UIController::CreateInstanceIfNot();
    ui = UIController::Current();
    Run(0.5f);  // the controller's opening fade
  }
  void TearDown() override {
    BattleHooks::Instance().Reset();
    TutorialEvent::Instance().Clear();
    Localize::Instance().Reset();
    ProfileTest::TearDown();
  }

  // --- time, in whole frames of kDt ---
  void Run(float seconds) {
    for (int i = std::lround(seconds / kDt); i > 0; --i) Frame();
  }
  // The store's worker is let finish first, so what it answers arrives in this frame, however
  // fast the frames run.
  void Frame() {
    UserData::Instance().Flush(std::chrono::seconds(10));
    world.Step(kDt);
  }
  // Seconds of frames until `condition` holds (-1 when not within `limit`).
  template <class F>
  float Until(F condition, float limit = 5) {
    for (int frames = 0; frames * kDt <= limit; ++frames) {
      if (condition()) return frames * kDt;
      Frame();
    }
    return -1;
  }

  // --- what the frame shows ---
  const DrawCommand* Shown(const std::string& text) { return world.drawList().FindText(text); }
  // The fill drawn over the quad of `sprite` (-1 when none is drawn over it).
  float FillOver(const std::string& sprite) {
    for (const DrawCommand* c : world.drawList().QuadsOf(sprite))
      if (c->kind == DrawKind::FilledQuad) return c->fillAmount;
    return -1;
  }
  // Presses and releases on the first text run reading `label`, or on the first quad of a sprite.
  void Tap(const std::string& label) {
    const DrawCommand* c = Shown(label);
    if (!c) {
      auto quads = world.drawList().QuadsOf(label);
      c = quads.empty() ? nullptr : quads.front();
    }
    ASSERT_NE(c, nullptr) << label << " is not on display";
    Vec2 at = c->position;
    world.PressPointer(at);
    world.ReleasePointer(at);
  }
  // A UIButton's click lands after its pop and a frame.
  void TapAndWait(const std::string& label) {
    Tap(label);
    Run(0.3f);
  }

  // --- the battle's scenery ---
  // A stage cell that lives across scene loads, as the map's cells do. With no enemies the
  // battle never ends by itself; a test ends it.
  Unlock* Cell(int stage, int enemies = 0) {
    Node* node = Node::Create("Cell" + std::to_string(stage));
    node->DontDestroyOnLoad();
    auto* cell = node->AddComponent<Unlock>();
    cell->numberlevel = stage;
    if (enemies > 0) cell->listEnemy = {{.enemy = content.enemies.front(), .count = enemies}};
    return cell;
  }
  // Shows the play screen for `cell` and runs frames until its battle has started; the last
  // frame drawn is the one in which it started.
  void StartBattle(Unlock* cell) {
    ui->SwitchScreenImmediate<UI::PlayScreen>(ViewArgs{cell});
    ASSERT_GE(Until([&] { return Battle() && Battle()->Level() == cell; }), 0)
        << "the battle did not start";
  }
  static Gameplay* Battle() { return Gameplay::Instance(); }
  // The frame's tutorial events, as "name" or "name:true/false".
  void ListenTutorial() {
    for (const char* name :
         {TutorialEventType::ShowEndGamePopup, TutorialEventType::ShowMapScreen}) {
      TutorialEvent::Instance().Listen(name, [this, name] { heard.push_back(name); });
    }
    TutorialEvent::Instance().Listen<bool>(
        TutorialEventType::ShowEndGamePopupFinish, [this](bool won) {
          heard.push_back(std::string(TutorialEventType::ShowEndGamePopupFinish) +
                          (won ? ":true" : ":false"));
        });
  }

  HeadlessAudioBackend& audio() { return *world.engine().GetSystem<AudioSystem>().headless(); }
  AudioManager& audioManager() { return *static_cast<AudioManager*>(AudioManager::Instance()); }

  UIController* ui = nullptr;
  GameContent content;
  Calls heard;  // tutorial events

 private:
  void BuildAudio() {
    AudioLibrary& library = world.engine().GetSystem<AudioLibrary>();
    AudioClipPtr win = library.Add({.name = "win", .length = 2});
    AudioClipPtr lose = library.Add({.name = "lose", .length = 2});
    AudioClipPtr home = library.Add({.name = "home", .length = 30});
    AudioClipPtr play = library.Add({.name = "play", .length = 40});
    AudioClipPtr ice = library.Add({.name = "ice", .length = 1});
    AudioClipPtr shoot = library.Add({.name = "shoot", .length = 0.1f});
    BuildScope build;
    auto* manager = Node::Create("AudioManager")->AddComponent<AudioManager>();
    manager->SoundList = {{"Win", win}, {"Lose", lose}, {"IceSkill", ice}, {"Shoot", shoot}};
    manager->MusicList = {{"Home", home}, {"Play", play}};
  }
};

}  // namespace ak::test
