// Simulator: plays battles headless, as fast as the CPU allows, at a fixed step of 1/60 s, with an
// autoplay bot. It starts the player's store in a data directory (a temporary one, removed
// afterwards, unless one is given), gives the profile the upgrades asked for, builds the stage
// cells from the content and then plays each stage of the range the way the play screen does:
// load the scene "Gameplay", one frame later Gameplay.Play with the cell, then the bot's touches
// until the battle has ended. Coins and cleared stages carry over from stage to stage.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay_bot.h"
#include "definitions/game_content.h"
#include "definitions/skill.h"
#include "platform/core/object.h"

namespace ak {

class HeadlessWorld;
class LevelGenerator;
class Unlock;

// Bad options or a store that does not start; the message is one line for the player.
class SimError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SimOptions {
  int stage = 1;
  int toStage = 0;                  // last stage of the range; 0 plays `stage` alone
  std::optional<int> arrowLevel{};  // the profile's arrow level for the run
  std::optional<int> archers{};     // archers in play, 1 to 3 (the profile's MoreArcher + 1)
  // The unlocked skills and their levels, replacing the profile's; an empty list locks all.
  std::optional<std::vector<std::pair<Skill, int>>> skills{};
  std::optional<uint32_t> seed{};  // none: a fresh seed each run
  BotKind bot = BotKind::hold;
  HumanLimits human{};      // the human bot's limits
  std::string dataDir{};    // empty: a temporary directory
  std::string assetsDir{};  // empty: the engine's assets directory
  float timeLimit = 900;    // seconds of battle time after which a battle is undecided
  float speed = 1;          // the game speed (the play screen's 1x / 2x): the battle's time scale
};

struct SimResult {
  int stage = 0;
  bool win = false;
  bool timedOut = false;  // neither won nor lost within the time limit
  double simSeconds = 0;  // game time from Play to the end
  int kills = 0;
  int total = 0;
  int coinsEarned = 0;
  float towerHp = 0;  // the tower's hit points at the end (below 0 once it fell)
  float towerHpMax = 0;
  int64_t frames = 0;
  double wallMs = 0;
};

class Simulator {
 public:
  static constexpr float Step = 1.0f / 60.0f;

  // Loads the content (ContentError on a bad file), checks the options (SimError), starts the
  // store and prepares the profile (SimError when the store fails).
  explicit Simulator(SimOptions options);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Plays every stage of the range in order; `onResult` hears each as soon as it is played and
  // ends the range early by returning false.
  std::vector<SimResult> Run(const std::function<bool(const SimResult&)>& onResult = nullptr);
  SimResult PlayStage(int stage);

  const SimOptions& options() const { return _options; }
  const GameContent& content() const { return _content; }
  // "arrow 2, 3 archers, ice 0 boom 1": the profile's upgrades as played.
  std::string UpgradeSummary() const;

  // "ice=0,boom=1,lighting=2" (or "none"); SimError names the fault.
  static std::vector<std::pair<Skill, int>> ParseSkills(const std::string& text);

 private:
  void CheckOptions() const;
  void StartStore();
  void PrepareProfile();
  // Frames until `condition` holds, letting the store's worker finish before each.
  bool PumpStore(const std::function<bool()>& condition);

  SimOptions _options;
  GameContent _content;
  std::unique_ptr<HeadlessWorld> _world;
  std::string _dataDir;
  bool _ownsDataDir = false;
  LevelGenerator* _cells = nullptr;
  std::vector<Ref<Unlock>> _stages;  // index = stage - 1
  std::unique_ptr<AutoplayBot> _bot;
  uint32_t _seed = 0;
};

}  // namespace ak
