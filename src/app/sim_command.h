// `archer-keep sim`: plays battles headless with an autoplay bot and prints one result per stage,
// as JSON lines (--json) or as a readable table with a progress bar for ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/autoplay_bot.h"

namespace CLI {
class App;
}

namespace ak {

struct SimCommandOptions {
  std::optional<int> stage;
  std::optional<int> to;
  std::optional<int> arrowLevel;
  std::optional<int> archers;
  std::optional<std::string> skills;
  std::optional<uint32_t> seed;
  std::string bot = "hold";
  HumanLimits human;
  int speed = 1;   // the game speed: 1 or 2
  int giveUp = 0;  // end a range after this many losses in a row; 0 plays it all
  std::optional<std::string> economy;  // a buying rule: play a new player's road instead
  int maxBattles = 400;                // an economy run ends after this many battles
  bool json = false;
  std::string dataDir;    // empty: a temporary directory
  std::string assetsDir;  // empty: the engine's assets directory
};

// The human bot's options, shared by the commands that run it.
void AddHumanOptions(CLI::App& command, HumanLimits& human);
// "hold", "human" or "idle"; anything else is hold (CLI11 has checked the name).
BotKind BotFromName(const std::string& name);

// Adds the subcommand and its options to `app`; `options` must outlive the parse.
CLI::App* AddSimCommand(CLI::App& app, SimCommandOptions& options);

// Returns the exit code: 0; 1 for bad options or a store that fails; 2 for bad content (its
// one-line message goes to `err`).
int RunSimCommand(const SimCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ak
