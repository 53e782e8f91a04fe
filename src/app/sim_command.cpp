// The simulator command: options, the run, and the printout.
#include "app/sim_command.h"

#include <CLI/CLI.hpp>

#include <unistd.h>
#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/simulator.h"
#include "content/content_error.h"
#include "platform/system/log.h"

namespace ak {

namespace {

nlohmann::ordered_json ResultJson(const SimResult& r) {
  nlohmann::ordered_json j;
  j["stage"] = r.stage;
  j["win"] = r.win;
  j["sim_seconds"] = std::round(r.simSeconds * 1000.0) / 1000.0;
  j["kills"] = r.kills;
  j["total"] = r.total;
  j["coins_earned"] = r.coinsEarned;
  j["tower_hp"] = std::round(static_cast<double>(r.towerHp) * 100.0) / 100.0;
  j["frames"] = r.frames;
  j["wall_ms"] = std::round(r.wallMs * 100.0) / 100.0;
  j["timed_out"] = r.timedOut;
  return j;
}

std::string ResultLine(const SimResult& r) {
  std::ostringstream line;
  const char* outcome = r.timedOut ? "undecided" : (r.win ? "won" : "lost");
  line << std::setw(5) << r.stage << "  " << std::left << std::setw(9) << outcome << std::right
       << std::fixed << std::setprecision(1) << std::setw(8) << r.simSeconds << " s" << std::setw(6)
       << r.kills << "/" << std::left << std::setw(4) << r.total << std::right << std::setw(8)
       << r.coinsEarned << std::setw(10) << r.towerHp << std::setw(10) << std::setprecision(0)
       << r.wallMs << " ms";
  return line.str();
}

std::string ProgressBar(int done, int count) {
  constexpr int width = 30;
  int filled = count > 0 ? done * width / count : width;
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(width - filled), '.') + "] " + std::to_string(done) + "/" +
         std::to_string(count);
}

}  // namespace

CLI::App* AddSimCommand(CLI::App& app, SimCommandOptions& options) {
  CLI::App* sim =
      app.add_subcommand("sim", "Play battles headless with an autoplay bot and print the results");
  sim->add_option("--stage", options.stage, "The stage to play (1-69)")->required();
  sim->add_option("--to", options.to, "Play every stage from --stage up to this one");
  sim->add_option("--arrow-level", options.arrowLevel, "The profile's arrow level");
  sim->add_option("--archers", options.archers, "Archers in play, 1 to 3");
  sim->add_option("--skills", options.skills,
                  "Unlocked skills and levels, e.g. ice=0,boom=1,lighting=2, or none");
  sim->add_option("--seed", options.seed, "Makes the run repeatable");
  sim->add_option("--bot", options.bot, "hold (keeps the finger down, aims, fires skills) or idle")
      ->check(CLI::IsMember({"hold", "idle"}))
      ->capture_default_str();
  sim->add_flag("--json", options.json, "One JSON object per stage and line");
  sim->add_option("--data-dir", options.dataDir,
                  "Play with the profile in this directory (default: a temporary new profile)");
  sim->fallthrough();  // `sim --assets DIR` reaches the program's option
  return sim;
}

int RunSimCommand(const SimCommandOptions& options, std::ostream& out, std::ostream& err) {
  SimOptions sim;
  sim.stage = options.stage;
  sim.toStage = options.to.value_or(0);
  sim.arrowLevel = options.arrowLevel;
  sim.archers = options.archers;
  sim.seed = options.seed;
  sim.bot = options.bot == "idle" ? BotKind::idle : BotKind::hold;
  sim.dataDir = options.dataDir;
  sim.assetsDir = options.assetsDir;

  // The run's own chatter stays out of the results; errors still reach the player.
  Log::SetConsole(false);
  int64_t errors = Log::Subscribe([&err](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) err << line << "\n";
  });
  int code = 0;
  try {
    if (options.skills) sim.skills = Simulator::ParseSkills(*options.skills);
    Simulator simulator(sim);
    const int count = (sim.toStage == 0 ? sim.stage : sim.toStage) - sim.stage + 1;
    const bool progress = !options.json && count > 1 && isatty(fileno(stderr));
    if (!options.json) {
      out << "bot " << options.bot << ", " << simulator.UpgradeSummary() << "\n"
          << "stage  result       time     kills     coins     tower      wall\n";
    }
    int done = 0;
    simulator.Run([&](const SimResult& result) {
      ++done;
      if (options.json) {
        out << ResultJson(result).dump() << std::endl;
        return;
      }
      if (progress) err << "\r\033[K";
      out << ResultLine(result) << std::endl;
      if (progress && done < count) err << ProgressBar(done, count) << std::flush;
    });
  } catch (const ContentError& e) {
    err << e.what() << "\n";
    code = 2;
  } catch (const SimError& e) {
    err << "archer-keep sim: " << e.what() << "\n";
    code = 1;
  }
  Log::Unsubscribe(errors);
  Log::SetConsole(true);
  return code;
}

}  // namespace ak
