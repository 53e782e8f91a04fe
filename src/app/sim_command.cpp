// The simulator command: options, the run, and the printout.
#include "app/sim_command.h"

#include <CLI/CLI.hpp>

#include <unistd.h>
#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/economy_run.h"
#include "app/simulator.h"
#include "content/content_error.h"
#include "platform/system/log.h"

namespace ak {

namespace {

// ordered_json writes keys in the order they are set here, so callers that add their own keys get
// them after these. Rounding keeps the output short: 12.34567 s becomes 12345.67, then 12346, then
// 12.346.
nlohmann::ordered_json ResultJson(const SimResult& r) {
  nlohmann::ordered_json j;
  j["stage"] = r.stage;
  j["win"] = r.win;
  j["sim_seconds"] = std::round(r.simSeconds * 1000.0) / 1000.0;
  j["kills"] = r.kills;
  j["total"] = r.total;
  j["coins_earned"] = r.coinsEarned;
  // The hit points are widened to double before scaling; a float such as 0.1 would otherwise print
  // as 0.10000000149011612.
  j["tower_hp"] = std::round(static_cast<double>(r.towerHp) * 100.0) / 100.0;
  j["frames"] = r.frames;
  j["wall_ms"] = std::round(r.wallMs * 100.0) / 100.0;
  j["timed_out"] = r.timedOut;
  j["tower_hp_max"] = std::round(static_cast<double>(r.towerHpMax) * 100.0) / 100.0;
  return j;
}

// Builds one table row whose widths match the header that RunStages prints. The row is put
// together in its own stream, so fixed, precision and alignment settings do not stick to the
// caller's stream.
std::string ResultLine(const SimResult& r) {
  std::ostringstream line;
  // The time-out is tested first, because an undecided battle also has win == false and would
  // otherwise read as lost.
  const char* outcome = r.timedOut ? "undecided" : (r.win ? "won" : "lost");
  // setw holds for one value only, while left and right stay in force until changed, so each
  // column sets its width and the alignment is switched back after every left-aligned one.
  line << std::setw(5) << r.stage << "  " << std::left << std::setw(9) << outcome << std::right
       << std::fixed << std::setprecision(1) << std::setw(8) << r.simSeconds << " s" << std::setw(6)
       << r.kills << "/" << std::left << std::setw(4) << r.total << std::right << std::setw(8)
       << r.coinsEarned << std::setw(10) << r.towerHp << std::setw(10) << std::setprecision(0)
       << r.wallMs << " ms";
  return line.str();
}

// Integer division rounds the filled part down: 5 of 20 gives 5 * 30 / 20 = 7 marks and 23 dots. A
// count of 0 shows a full bar instead of dividing by zero. done must stay within 0 to count, or
// one of the two lengths turns negative before its cast to size_t.
std::string ProgressBar(int done, int count) {
  constexpr int width = 30;
  int filled = count > 0 ? done * width / count : width;
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(width - filled), '.') + "] " + std::to_string(done) + "/" +
         std::to_string(count);
}

// The simulator is built before anything is printed, so a bad option or bad content throws out of
// here without leaving a table header behind.
void RunStages(const SimCommandOptions& options, const SimOptions& sim, std::ostream& out,
               std::ostream& err) {
  Simulator simulator(sim);
  // Stage 5 up to 8 is 8 - 5 + 1 = 4 stages; without an upper end the range is the single stage,
  // count 1.
  const int count = (sim.toStage == 0 ? sim.stage : sim.toStage) - sim.stage + 1;
  // The bar relies on terminal escape sequences, so it is drawn only for a table of several stages
  // and when standard error is a terminal.
  const bool progress = !options.json && count > 1 && isatty(fileno(stderr));
  if (!options.json) {
    out << "bot " << options.bot << ", " << simulator.UpgradeSummary() << "\n"
        << "stage  result       time     kills     coins     tower      wall\n";
  }
  // Read once, after the constructor has prepared the profile; every JSON line of the range
  // repeats this figure.
  const int price = EconomyRun::OwnedPrice(simulator.content());
  int done = 0, lossesInARow = 0;
  simulator.Run([&](const SimResult& result) {
    ++done;
    // Anything but a win counts towards giving up, an undecided battle included. With a limit of
    // 2, the outcomes won, lost, undecided give 0, 1, 2 and end the range.
    lossesInARow = result.win ? 0 : lossesInARow + 1;
    if (options.json) {
      nlohmann::ordered_json j = ResultJson(result);
      j["price"] = price;  // what the profile's upgrades cost together
      out << j.dump() << std::endl;
    } else {
      // Returns to the start of the line and erases it, so the result row takes the place of the
      // bar on a shared terminal.
      if (progress) err << "\r\033[K";
      out << ResultLine(result) << std::endl;
      if (progress && done < count) err << ProgressBar(done, count) << std::flush;
    }
    // Returning false makes Simulator::Run stop after this stage; a limit of 0 never stops it.
    return options.giveUp == 0 || lossesInARow < options.giveUp;
  });
}

// options.economy must hold a value, since it is dereferenced without a test; RunSimCommand calls
// this only when it does.
void RunEconomy(const SimCommandOptions& options, const SimOptions& sim, std::ostream& out) {
  // The rule has a starting value that RuleFromName overwrites through the reference; the command
  // line admits only spend and save.
  BuyRule rule = BuyRule::spend;
  EconomyRun::RuleFromName(*options.economy, rule);
  EconomyRun run(sim, rule, options.maxBattles);
  if (!options.json) {
    out << "bot " << options.bot << ", buying by the rule " << *options.economy << "\n"
        << "battle  stage  result    coins    earned     spent     owned  bought\n";
  }
  // Called once per battle while the run is still going, and each line is flushed, so a long run
  // can be followed as it plays.
  run.Run([&](const EconomyBattle& b) {
    if (options.json) {
      nlohmann::ordered_json j = ResultJson(b.result);
      j["battle"] = b.battle;
      j["coins"] = b.coinsAfter;
      j["earned_so_far"] = b.earned;
      j["spent_so_far"] = b.spent;
      j["owned_price"] = b.owned;
      j["bought"] = b.bought;
      out << j.dump() << std::endl;
      return;
    }
    std::string bought;
    // Joins the names with commas, the first without a separator; a battle without purchases
    // leaves the column blank.
    for (const std::string& name : b.bought) bought += (bought.empty() ? "" : ", ") + name;
    out << std::setw(6) << b.battle << std::setw(7) << b.result.stage << "  " << std::left
        << std::setw(8) << (b.result.win ? "won" : "lost") << std::right << std::setw(7)
        << b.coinsAfter << std::setw(10) << b.earned << std::setw(10) << b.spent << std::setw(10)
        << b.owned << "  " << bought << std::endl;
  });
}

}  // namespace

// The options write straight into human, which must therefore outlive the parse. The values it
// holds at this moment become the defaults shown in the help. Ranges are not checked here but in
// Simulator::CheckOptions.
void AddHumanOptions(CLI::App& command, HumanLimits& human) {
  command
      .add_option("--reaction", human.reaction, "human: mean seconds between looks at the field")
      ->capture_default_str();
  command
      .add_option("--reaction-spread", human.reactionSpread,
                  "human: spread of the reaction time, seconds")
      ->capture_default_str();
  command
      .add_option("--aim-error", human.aimError,
                  "human: spread of the finger around its target, world units per axis")
      ->capture_default_str();
  command
      .add_option("--hold-seconds", human.holdSeconds, "human: mean seconds the finger stays down")
      ->capture_default_str();
  command.add_option("--gap-seconds", human.gapSeconds, "human: mean seconds the finger is lifted")
      ->capture_default_str();
  command
      .add_option("--skill-delay", human.skillDelay,
                  "human: mean seconds before a recharged skill is noticed")
      ->capture_default_str();
}

BotKind BotFromName(const std::string& name) {
  if (name == "idle") return BotKind::idle;
  if (name == "human") return BotKind::human;
  return BotKind::hold;
}

CLI::App* AddSimCommand(CLI::App& app, SimCommandOptions& options) {
  CLI::App* sim =
      app.add_subcommand("sim", "Play battles headless with an autoplay bot and print the results");
  // Not marked as required, because an economy run goes without it; RunSimCommand reports its
  // absence in the other mode. The optional fields let it tell an option left out from one typed
  // with a default value.
  sim->add_option("--stage", options.stage, "The stage to play (1-69)");
  sim->add_option("--to", options.to, "Play every stage from --stage up to this one");
  sim->add_option("--arrow-level", options.arrowLevel, "The profile's arrow level");
  sim->add_option("--archers", options.archers, "Archers in play, 1 to 3");
  sim->add_option("--skills", options.skills,
                  "Unlocked skills and levels, e.g. ice=0,boom=1,lighting=2, or none");
  sim->add_option("--seed", options.seed, "Makes the run repeatable");
  sim->add_option("--bot", options.bot,
                  "hold (keeps the finger down, aims, fires skills), human (plays like a person, "
                  "with the limits below) or idle")
      ->check(CLI::IsMember({"hold", "human", "idle"}))
      ->capture_default_str();
  AddHumanOptions(*sim, options.human);
  sim->add_option("--speed", options.speed, "The game speed, 1 or 2 (the play screen's button)")
      ->check(CLI::IsMember({1, 2}))
      ->capture_default_str();
  sim->add_option("--give-up", options.giveUp,
                  "End the range after this many losses in a row (0: play every stage)")
      ->check(CLI::NonNegativeNumber);
  sim->add_option("--economy", options.economy,
                  "Play a new player's road instead: the lowest unbeaten stage, buying upgrades "
                  "by the rule spend (as coins come) or save (for the next arrow)")
      ->check(CLI::IsMember({"spend", "save"}));
  sim->add_option("--max-battles", options.maxBattles,
                  "An economy run ends after this many battles")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  sim->add_flag("--json", options.json, "One JSON object per stage and line");
  sim->add_option("--data-dir", options.dataDir,
                  "Play with the profile in this directory (default: a temporary new profile)");
  sim->fallthrough();  // `sim --assets DIR` reaches the program's option
  return sim;
}

int RunSimCommand(const SimCommandOptions& options, std::ostream& out, std::ostream& err) {
  SimOptions sim;
  // The 1 only fills the field for an economy run; a stage run without --stage is refused below.
  sim.stage = options.stage.value_or(1);
  sim.toStage = options.to.value_or(0);
  sim.arrowLevel = options.arrowLevel;
  sim.archers = options.archers;
  sim.seed = options.seed;
  sim.bot = BotFromName(options.bot);
  sim.human = options.human;
  sim.speed = static_cast<float>(options.speed);
  sim.dataDir = options.dataDir;
  sim.assetsDir = options.assetsDir;

  // The run's own chatter stays out of the results; errors still reach the player.
  Log::SetConsole(false);
  // The subscriber holds err by reference, so its id is kept and it is removed before this
  // function returns.
  int64_t errors = Log::Subscribe([&err](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) err << line << "\n";
  });
  int code = 0;
  try {
    if (options.economy) {
      // These options describe a prepared profile or a fixed range, which contradicts a new
      // player's road, so they are refused rather than ignored.
      if (options.stage || options.to || options.arrowLevel || options.archers || options.skills)
        throw SimError("--economy starts a new profile: leave out --stage, --to and the upgrades");
      RunEconomy(options, sim, out);
    } else {
      if (!options.stage) throw SimError("--stage is required (or --economy RULE)");
      // Parsed inside the try block, so that a mistake in the text ends as one error line and exit
      // code 1.
      if (options.skills) sim.skills = Simulator::ParseSkills(*options.skills);
      RunStages(options, sim, out, err);
    }
  } catch (const ContentError& e) {
    err << e.what() << "\n";
    code = 2;
  } catch (const SimError& e) {
    err << "archer-keep sim: " << e.what() << "\n";
    code = 1;
  }
  // The handlers above set a code instead of returning, so a run that failed with either error
  // also passes here and gets its logging restored.
  Log::Unsubscribe(errors);
  Log::SetConsole(true);
  return code;
}

}  // namespace ak
