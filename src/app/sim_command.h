// `archer-keep sim`: plays battles headless with an autoplay bot and prints one result per stage,
// as JSON lines (--json) or as a readable table with a progress bar for ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace ak {

struct SimCommandOptions {
  int stage = 1;
  std::optional<int> to;
  std::optional<int> arrowLevel;
  std::optional<int> archers;
  std::optional<std::string> skills;
  std::optional<uint32_t> seed;
  std::string bot = "hold";
  bool json = false;
  std::string dataDir;    // empty: a temporary directory
  std::string assetsDir;  // empty: the engine's assets directory
};

// Adds the subcommand and its options to `app`; `options` must outlive the parse.
CLI::App* AddSimCommand(CLI::App& app, SimCommandOptions& options);

// Returns the exit code: 0; 1 for bad options or a store that fails; 2 for bad content (its
// one-line message goes to `err`).
int RunSimCommand(const SimCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ak
