// A stage-69 battle for the frame benchmarks, started the way `archer-keep --stage 69` starts it:
// the game's start-up on the current engine, then — once the controller has started — the play
// screen with stage 69's cell. The profile has two extra archers, so three archers shoot, and the
// hold bot keeps the finger down on the nearest enemy. The caller owns the engine and says how a
// frame runs (headless step or the SDL backend's events and tick).
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frame_timing.h"

#include "ads/ads_config.h"
#include "app/autoplay_bot.h"
#include "app/game_boot.h"
#include "app/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level_generator.h"
#include "battle/player_controller.h"
#include "battle/unlock.h"
#include "content/content_service.h"
#include "content/content_templates.h"
#include "datastore/data_connection.h"
#include "datastore/json_writer.h"
#include "foundation/random_helper.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/system/application.h"
#include "platform/system/log.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_info.h"
#include "progression/user_tutorial.h"
#include "screens/play_screen.h"
#include "tutorial/main_tutorial.h"
#include "ui/ui_controller.h"

namespace ak::bench {

inline constexpr int kBattleStage = 69;
inline constexpr int kExtraArchers = 2;  // three archers in play
inline constexpr float kFrameStep = 1.0f / 60.0f;

// A fresh data directory for one benchmark run, removed when it goes.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "archer-keep-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

// A profile in `dataDir` that has finished the tutorial, so that no pointer covers what is
// measured. Call before the game starts on that directory; false with `why` when it cannot be
// written.
inline bool WriteFinishedTutorial(const std::string& dataDir, std::string* why) {
  try {
    DataService::Internal::DataConnection profile;
    profile.Init((std::filesystem::path(dataDir) / UserData::DatabaseName).string());
    profile.Open();
    profile.CreateTableIfNotExist(UserTutorial::Class().Name());
    UserTutorial done;
    done.Id = MainTutorial::Name;
    done.Status = TutorialStatus::Completed;
    profile.Insert(UserTutorial::Class().Name(), done.Id,
                   DataService::JsonWriter::Write(done.GetDict()));
    profile.Close();
  } catch (const std::exception& e) {
    *why = std::string("cannot write the profile: ") + e.what();
    return false;
  }
  return true;
}

// Configures the application on `dataDir`, fixes the seed and loads the content. Call before the
// engine is made. Ads are off, so no interstitial covers what is measured. Returns false with
// `why` when the content cannot be read.
inline bool PrepareProcess(const std::string& dataDir, std::string* why) {
  ApplicationConfig config;
  config.dataDir = dataDir;
  config.logToFile = false;
  Application::Configure(config);
  AdsConfig::SetCommandLine(false);
  Log::SetConsole(false);  // the battle's log lines would bury the benchmark's table
  RandomHelper::SetSeed(kBattleStage);
  try {
    ContentService::Instance().Load(AK_DEFAULT_ASSETS_DIR);
  } catch (const std::exception& e) {
    *why = e.what();
    return false;
  }
  return true;
}

class BattleRun {
 public:
  using FrameFn = std::function<void()>;

  explicit BattleRun(FrameFn frame) : _frame(std::move(frame)) {}

  // The game's set-up, as the window program does it before its window opens. False with `why`
  // on failure.
  bool Begin(std::string* why) {
    GameController* game = StartGame(why);
    _controller = game;
    return game != nullptr;
  }
  // Start-up (set up first unless Begin has run), the profile's archers and the stage cells.
  // False with `why` on any failure.
  bool Start(std::string* why) {
    if (!_controller && !Begin(why)) return false;
    Ref<GameController> controller = _controller;
    // As a player meets it: the views preloaded after the home screen are built before anyone
    // could reach a battle.
    if (!PumpUntil(
            [&] { return !controller || (controller->started() && controller->preloaded()); })) {
      *why = "the game's start-up did not finish";
      return false;
    }
    bool updated = false;
    UserDataService::Instance().UpdateInfo(
        [](const std::shared_ptr<UserInfo>& info) { info->MoreArcher = kExtraArchers; },
        [&updated] { updated = true; });
    if (!PumpUntil([&] { return updated; })) {
      *why = "the profile did not take the extra archers";
      return false;
    }
    Resources& resources = Engine::Current().resources();
    Node* holder = Node::Create("BenchStages");
    holder->DontDestroyOnLoad();
    LevelGenerator* generator = BuildLevelGenerator(
        ContentService::Instance().content(), resources.LoadPrefab(LevelCellTemplate), holder);
    generator->Gen();
    for (Unlock* cell : holder->GetComponentsInChildren<Unlock>(true))
      if (cell->numberlevel == kBattleStage) _cell = cell;
    if (!_cell) {
      *why = "no cell for stage " + std::to_string(kBattleStage);
      return false;
    }
    return true;
  }

  // The play screen with the stage's cell, until a new battle is on and the bot's finger is
  // down. False with `why` on any failure.
  bool Enter(std::string* why) {
    Ref<Gameplay> previous = _gameplay;  // goes null once its scene is unloaded
    // The end popup froze the clock; the map screen, where the player would pick the stage
    // again, lets it run.
    Time::SetTimeScale(1);
    UIController::Instance()->SwitchScreen<UI::PlayScreen>(ViewArgs{_cell.get()});
    auto fresh = [&previous] {
      Gameplay* now = Gameplay::Instance();
      return now && now != previous.get() && now->Level() && !now->ended();
    };
    if (!PumpUntil(fresh)) {
      *why = "the play screen did not start the battle";
      return false;
    }
    _gameplay = Gameplay::Instance();
    int archers = 0;
    for (const Ref<PlayerController>& archer : _gameplay->players)
      if (archer && archer->node()->activeSelf()) ++archers;
    if (archers != kExtraArchers + 1) {
      *why = std::to_string(archers) + " archers in the battle, not three";
      return false;
    }
    _bot = std::make_unique<AutoplayBot>(BotKind::hold, ContentService::Instance().content());
    _bot->Begin(*_gameplay);
    return true;
  }

  // One battle frame: the bot's touch, then the frame. False once the battle has ended.
  bool Frame() {
    if (!_gameplay || _gameplay->ended()) return false;
    _bot->Tick(*_gameplay);
    _frame();
    return true;
  }

  bool ended() const { return !_gameplay || _gameplay->ended(); }

 private:
  // Frames until `condition` holds, for at most 30 s of wall time.
  bool PumpUntil(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      _frame();
    }
    return true;
  }

  FrameFn _frame;
  Ref<GameController> _controller;
  Ref<Unlock> _cell;
  Ref<Gameplay> _gameplay;
  std::unique_ptr<AutoplayBot> _bot;
};

// Times battle frames for the benchmark's iterations: a battle that ends is followed by a fresh
// one, whose entry is not timed. `error` explains a battle that could not be set up.
inline void TimeBattleFrames(benchmark::State& state, BattleRun* battle, std::string why) {
  if (!battle || !battle->Enter(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  FrameTally tally;
  tally.battles = 1;
  for (auto _ : state) {
    if (tally.Time([&] { return battle->Frame(); })) continue;
    state.PauseTiming();
    bool entered = battle->Enter(&why);
    ++tally.battles;
    state.ResumeTiming();
    if (!entered) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  tally.Report(state);
}

}  // namespace ak::bench
