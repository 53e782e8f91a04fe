// `archer-keep balance`: the balance lab. It plays a grid of profiles (arrow level, archers, skill
// levels) over a range of stages and seeds, and economy runs of new players buying by a rule, on
// every core (one simulator process per job: the engine is one per process), with a progress
// bar; then it writes a report folder: results.jsonl (one battle a line), run.json (the
// settings), and index.html with the pictures drawn by tools/balance_report.py.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/autoplay_bot.h"

namespace CLI {
class App;
}

namespace ak {

struct BalanceOptions {
  std::string out;
  std::string grid = "small";           // small or full
  std::optional<std::string> profiles;  // "arrow/archers/skills;..." instead of the grid
  std::string stages = "1-69";
  std::optional<int> seeds;  // default: 1 for small, 5 for full
  std::string bot = "human";
  HumanLimits human;
  std::string rules = "spend,save";  // economy rules, or none
  int jobs = 0;                      // 0: one per core
  int giveUp = 3;                    // a profile's range ends after this many losses in a row
  int speed = 1;
  std::string assetsDir;
};

CLI::App* AddBalanceCommand(CLI::App& app, BalanceOptions& options);

// 0 when the report is written; 1 for bad options or a failed job or report (said on `err`).
int RunBalanceCommand(const BalanceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ak
