// The balance command: the jobs, the processes that play them, the progress bar and the report.
#include "app/balance_command.h"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "app/sim_command.h"
#include "definitions/game_define.h"

// Plays many simulated battles in child processes and gathers their output into one report folder.
// RunBalanceCommand checks the options, MakeJobs turns profiles, rules and seeds into argument
// lists, and worker threads each take the next job and run it through RunChild. Result lines are
// parsed as they arrive and pushed, under one mutex, into a shared list, while the main thread
// redraws the progress bar from counts kept under the same mutex. Once the workers are joined, the
// results are sorted and written, and a Python script, also started through RunChild, draws the
// page from the folder.
extern char** environ;

namespace ak {

namespace {

using Json = nlohmann::ordered_json;

// One player's kit to be tested. Label joins the three parts in the form ParseProfiles reads, such
// as 2/1/ice=0,boom=0, and goes into each grid result as its profile name, which the final sort
// also uses.
struct Profile {
  int arrow = 0;
  int archers = 1;
  std::string skills;  // as the simulator takes them: "ice=0,boom=1" or "none"
  std::string Label() const {
    return std::to_string(arrow) + "/" + std::to_string(archers) + "/" + skills;
  }
};

// One child process to run. The fields carry what the report needs to tell runs apart, since
// results from all jobs end up in a single list.
struct Job {
  std::vector<std::string> args;  // after the program's own path
  Json fields;                    // added to each of its results
  int battles = 0;                // what the progress bar expects of it
};

// A player's kit at each arrow level, as the shop's prices bring them: the small grid walks it
// with one archer more at the top, the full grid crosses every arrow level, archer count and kit.
std::vector<Profile> GridProfiles(const std::string& grid) {
  const std::vector<std::string> kits{"ice=0", "ice=1,boom=0", "ice=2,boom=1,lighting=0",
                                      "ice=2,boom=2,lighting=2"};
  std::vector<Profile> profiles;
  if (grid == "small") {
    profiles = {{0, 1, kits[0]}, {1, 1, kits[0]}, {2, 1, kits[1]}, {3, 1, kits[1]},
                {4, 1, kits[2]}, {5, 1, kits[2]}, {5, 2, kits[3]}, {6, 2, kits[3]},
                {7, 2, kits[3]}, {7, 3, kits[3]}};
    return profiles;
  }
  // Eight arrow levels, three archer counts and four kits make 96 profiles, each played once per
  // seed.
  for (int arrow = 0; arrow <= 7; ++arrow)
    for (int archers = 1; archers <= 3; ++archers)
      for (const std::string& kit : kits) profiles.push_back({arrow, archers, kit});
  return profiles;
}

int ParseInt(const std::string& text, const std::string& what) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old value would reject a
  // good number. The end pointer catches trailing text: "12x" stops at the x and is refused.
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < 0 || value > 1000000)
    throw std::invalid_argument(what + ": \"" + text + "\" is not a number");
  return static_cast<int>(value);
}

// "0/1/ice=0;2/1/ice=0,boom=0"; the simulator checks the values themselves.
std::vector<Profile> ParseProfiles(const std::string& text) {
  std::vector<Profile> profiles;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ';')) {
    // For "2/1/ice=0,boom=0" a is 1 and b is 3, giving arrow 2, archers 1 and everything after the
    // second slash as the skills. When the first slash is missing, b takes a's npos, so the single
    // check below covers both cases. An empty item between two semicolons fails it too.
    size_t a = item.find('/'), b = a == std::string::npos ? a : item.find('/', a + 1);
    if (b == std::string::npos)
      throw std::invalid_argument("--profiles: \"" + item +
                                  "\" must read arrow/archers/skills, e.g. 2/1/ice=0,boom=0");
    profiles.push_back({ParseInt(item.substr(0, a), "--profiles arrow level"),
                        ParseInt(item.substr(a + 1, b - a - 1), "--profiles archers"),
                        item.substr(b + 1)});
  }
  if (profiles.empty()) throw std::invalid_argument("--profiles: give at least one profile");
  return profiles;
}

std::pair<int, int> ParseStages(const std::string& text) {
  size_t dash = text.find('-');
  // Without a dash, substr takes the whole text, so "12" means the range 12 to 12. A leading dash
  // leaves an empty first part, which ParseInt refuses.
  int from = ParseInt(text.substr(0, dash), "--stages");
  int to = dash == std::string::npos ? from : ParseInt(text.substr(dash + 1), "--stages");
  if (from < 1 || to > GameDefine::TotalStage || to < from)
    throw std::invalid_argument("--stages must be a range within 1-" +
                                std::to_string(GameDefine::TotalStage) + ", not " + text);
  return {from, to};
}

// Stream formatting gives the short form, 0.35 where std::to_string would give 0.350000, and keeps
// very small values that six fixed decimals would turn into zero.
std::string Number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::vector<std::string> BotArgs(const BalanceOptions& o) {
  // --json belongs to every run because the workers read results by parsing the child's output
  // line by line.
  std::vector<std::string> args{"--bot", o.bot, "--speed", std::to_string(o.speed), "--json"};
  if (o.bot == "human") {
    for (auto [name, value] : {std::pair{"--reaction", o.human.reaction},
                               std::pair{"--reaction-spread", o.human.reactionSpread},
                               std::pair{"--aim-error", o.human.aimError},
                               std::pair{"--hold-seconds", o.human.holdSeconds},
                               std::pair{"--gap-seconds", o.human.gapSeconds},
                               std::pair{"--skill-delay", o.human.skillDelay}}) {
      args.push_back(name);
      args.push_back(Number(value));
    }
  }
  if (!o.assetsDir.empty()) {
    args.push_back("--assets");
    args.push_back(o.assetsDir);
  }
  return args;
}

std::vector<Job> MakeJobs(const BalanceOptions& o, const std::vector<Profile>& profiles,
                          std::pair<int, int> stages, int seeds,
                          const std::vector<std::string>& rules) {
  std::vector<Job> jobs;
  const std::vector<std::string> bot = BotArgs(o);
  // The economy runs first: each is one long road and sets the whole command's length.
  for (const std::string& rule : rules) {
    for (int seed = 1; seed <= seeds; ++seed) {
      Job job;
      job.args = {"sim", "--economy", rule, "--seed", std::to_string(seed)};
      job.args.insert(job.args.end(), bot.begin(), bot.end());
      job.fields = {{"kind", "economy"}, {"rule", rule}, {"seed", seed}};
      job.battles = GameDefine::TotalStage;  // a won battle each; replays are extra
      jobs.push_back(job);
    }
  }
  // Strong profiles win long battles: start them first so the cores end together.
  std::vector<Profile> ordered = profiles;
  // Four points per arrow level outweigh the grids' one to three archers: 6/1 scores 25 and goes
  // before 5/3 with 23. The sort is stable, so profiles that differ only in skills keep their
  // given order. This affects only when jobs start, as the results are sorted again before
  // writing.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Profile& a, const Profile& b) {
    return a.arrow * 4 + a.archers > b.arrow * 4 + b.archers;
  });
  for (const Profile& p : ordered) {
    for (int seed = 1; seed <= seeds; ++seed) {
      Job job;
      job.args = {"sim",
                  "--stage",
                  std::to_string(stages.first),
                  "--to",
                  std::to_string(stages.second),
                  "--arrow-level",
                  std::to_string(p.arrow),
                  "--archers",
                  std::to_string(p.archers),
                  "--skills",
                  p.skills,
                  "--seed",
                  std::to_string(seed),
                  "--give-up",
                  std::to_string(o.giveUp)};
      job.args.insert(job.args.end(), bot.begin(), bot.end());
      job.fields = {{"kind", "grid"},       {"profile", p.Label()}, {"arrow", p.arrow},
                    {"archers", p.archers}, {"skills", p.skills},   {"seed", seed}};
      // Both ends of the range are played, so 1-69 counts as 69 battles. A range given up early
      // prints fewer, and the worker makes up the difference.
      job.battles = stages.second - stages.first + 1;
      jobs.push_back(job);
    }
  }
  return jobs;
}

std::string SelfPath() {
  std::error_code ignored;
  // The link leads to the running binary, so the children are the same build as this process. If
  // it can't be read, the plain name is returned and posix_spawnp looks it up on the PATH.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
  return self.empty() ? "archer-keep" : self.string();
}

// Runs `program args`, hands each line of its output to `onLine` as it comes, and returns its
// exit code (-1 when it could not start or was killed); its error output lands in `errors`.
int RunChild(const std::string& program, const std::vector<std::string>& args,
             const std::function<void(const std::string&)>& onLine, std::string& errors) {
#ifdef __EMSCRIPTEN__
  (void)args;
  (void)onLine;
  errors = "cannot start " + program + ": a browser page runs no other programs";
  return -1;
#else
  int out[2], err[2];
  // Several workers spawn children at once. Without close-on-exec, another worker's child could
  // inherit this pipe's write end and hold it open, and the reader would not see the end of output
  // until that child ended too. The dup2 actions below make copies without the flag, so the
  // intended child keeps its two streams.
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // These pointers lead into program and args, which stay alive and unchanged through the spawn.
  // The list must end with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its own write ends, or read would never report end of file and the loop
  // below would not finish.
  close(out[1]);
  close(err[1]);
  // posix_spawnp returns the error number itself, so the message is made from that value and not
  // from errno.
  if (spawned != 0) {
    errors = "cannot start " + program + ": " + std::strerror(spawned);
    close(out[0]);
    close(err[0]);
    return -1;
  }
  std::string pending;
  // Both pipes are watched together: reading one to its end first could leave the child blocked on
  // the other once that pipe was full, with each side waiting for the other.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buffer[8192];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (pollfd& fd : fds) {
      // A hang-up can arrive with data still in the pipe, so it leads to a read as well; the pipe
      // is closed when read returns nothing more. poll skips entries whose descriptor is negative,
      // which is how a finished pipe drops out.
      if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fd.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fd.fd);
        fd.fd = -1;
        --open;
        continue;
      }
      if (&fd == &fds[1]) {
        errors.append(buffer, static_cast<size_t>(n));
        continue;
      }
      // A read can end in the middle of a line. After "ab\ncd" the callback gets "ab", and "cd"
      // waits for the next read to complete it.
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
        onLine(pending.substr(0, end));
        pending.erase(0, end + 1);
      }
    }
  }
  int status = 0;
  // A signal can interrupt the wait, so it is repeated until the child is collected and its status
  // is known.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string Bar(int done, int count, int jobsDone, int jobs) {
  constexpr int width = 30;
  // Integer division rounds down: 45 of 138 battles fill 45 * 30 / 138 = 9 cells. The cap keeps
  // width - filled from going negative before the cast to size_t, and an expected count of zero
  // shows a full bar.
  int filled = count > 0 ? std::min(width, done * width / count) : width;
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(width - filled), '.') + "] " + std::to_string(done) + "/" +
         std::to_string(count) + " battles, " + std::to_string(jobsDone) + "/" +
         std::to_string(jobs) + " runs";
}

// Empty pieces are dropped, so "spend,,save" gives two rules and an empty text gives none.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

}  // namespace

// CLI11 writes into options when the command line is parsed, after this function has returned, so
// the object must outlive the parse. The checks here cover single values; the formats of
// --profiles, --stages and --rules are checked in RunBalanceCommand.
CLI::App* AddBalanceCommand(CLI::App& app, BalanceOptions& options) {
  CLI::App* balance = app.add_subcommand(
      "balance",
      "Play a grid of profiles and new players' economy runs on every core and write "
      "a report folder (results.jsonl, index.html with pictures)");
  balance->add_option("--out", options.out, "The report folder (made if missing)")->required();
  balance->add_option("--grid", options.grid, "Profiles to play: small or full")
      ->check(CLI::IsMember({"small", "full"}))
      ->capture_default_str();
  balance->add_option("--profiles", options.profiles,
                      "Instead of the grid: arrow/archers/skills;... e.g. 0/1/ice=0;2/1/none");
  balance->add_option("--stages", options.stages, "The stages of the grid, A-B")
      ->capture_default_str();
  balance->add_option("--seeds", options.seeds, "Seeds per profile and rule (small 1, full 5)")
      ->check(CLI::Range(1, 100));
  balance->add_option("--bot", options.bot, "hold, human or idle")
      ->check(CLI::IsMember({"hold", "human", "idle"}))
      ->capture_default_str();
  AddHumanOptions(*balance, options.human);
  balance
      ->add_option("--rules", options.rules,
                   "Economy runs' buying rules: spend, save, both (spend,save) or none")
      ->capture_default_str();
  balance->add_option("--jobs", options.jobs, "Processes at once (default: one per core)")
      ->check(CLI::Range(1, 256));
  balance
      ->add_option("--give-up", options.giveUp,
                   "A profile stops after this many losses in a row; the rest count as lost "
                   "(0: play every stage)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  balance->add_option("--speed", options.speed, "The game speed, 1 or 2")
      ->check(CLI::IsMember({1, 2}))
      ->capture_default_str();
  // Options this subcommand doesn't know are passed up to the parent app instead of being refused
  // here.
  balance->fallthrough();
  return balance;
}

int RunBalanceCommand(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<Profile> profiles;
  std::pair<int, int> stages;
  std::vector<std::string> rules;
  // The parsers report bad input by throwing, and all of them run before the folder is made or a
  // process starts, so a mistyped option leaves nothing behind.
  try {
    profiles = options.profiles ? ParseProfiles(*options.profiles) : GridProfiles(options.grid);
    stages = ParseStages(options.stages);
    if (options.rules != "none") rules = Split(options.rules);
    for (const std::string& rule : rules)
      if (rule != "spend" && rule != "save")
        throw std::invalid_argument("--rules: unknown rule \"" + rule +
                                    "\" (use spend, save or none)");
  } catch (const std::invalid_argument& e) {
    err << "archer-keep balance: " << e.what() << "\n";
    return 1;
  }
  // With --profiles the grid option still sets the default here: one seed unless --grid full is
  // given as well.
  const int seeds = options.seeds.value_or(options.grid == "full" ? 5 : 1);
  const std::filesystem::path folder(options.out);
  std::error_code made;
  // create_directories returns false for a folder that already exists, so its return value can't
  // tell success from failure. The error code and the directory check decide instead.
  std::filesystem::create_directories(folder, made);
  if (made || !std::filesystem::is_directory(folder)) {
    err << "archer-keep balance: cannot make the report folder " << folder.string()
        << (made ? ": " + made.message() : "") << "\n";
    return 1;
  }

  const std::vector<Job> jobs = MakeJobs(options, profiles, stages, seeds, rules);
  int expected = 0;
  for (const Job& job : jobs) expected += job.battles;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one. The line
  // after it also avoids starting more threads than there are jobs.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int workers =
      std::min<int>(options.jobs > 0 ? options.jobs : cores, static_cast<int>(jobs.size()));
  const std::string self = SelfPath();
  const auto started = std::chrono::steady_clock::now();

  std::mutex lock;  // guards results, failure and the counts below
  std::vector<Json> results;
  std::string failure;
  int battlesDone = 0, jobsDone = 0;
  std::atomic<size_t> nextJob{0};
  auto work = [&] {
    // The atomic increment hands each index to exactly one worker, in list order, and a worker
    // leaves when its index is past the end. That order is what makes MakeJobs' sorting count.
    for (size_t i; (i = nextJob++) < jobs.size();) {
      const Job& job = jobs[i];
      int counted = 0;
      std::string errors;
      int code = RunChild(
          self, job.args,
          [&](const std::string& line) {
            // Starts from the job's own fields and lays the child's line over them, so the child's
            // value wins where a key is in both. Valid JSON that isn't an object makes update
            // throw, and is skipped like any other stray line.
            Json result = job.fields;
            try {
              result.update(Json::parse(line));
            } catch (const Json::exception&) {
              return;  // not a result line
            }
            // An economy run can replay a lost stage, so only its wins move the bar, while each
            // grid battle counts. Both kinds of result are stored.
            const bool counts = job.fields["kind"] == "grid" || result.value("win", false);
            std::lock_guard<std::mutex> hold(lock);
            results.push_back(std::move(result));
            if (counts) ++counted, ++battlesDone;
          },
          errors);
      std::lock_guard<std::mutex> hold(lock);
      // Adds what the job was expected to play but didn't: a range of 69 that stopped after 10
      // results adds 59. The floor of zero keeps extra battles from moving the bar back.
      battlesDone += std::max(0, job.battles - counted);  // a given-up range ends the bar too
      ++jobsDone;
      // The first failure is kept and the other jobs carry on; the command reports it after all
      // workers have ended.
      if (code != 0 && failure.empty()) {
        std::string command;
        for (const std::string& a : job.args) command += " " + a;
        failure = "a run failed (archer-keep" + command +
                  "): " + (errors.empty() ? "exit " + std::to_string(code) : errors);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < workers; ++i) threads.emplace_back(work);
  const bool tty = isatty(fileno(stderr));
  int shownTenth = -1;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> hold(lock);
    // Read under the same lock as the counts and before drawing, so the last pass shows the
    // finished bar before the loop ends.
    const bool finished = jobsDone == static_cast<int>(jobs.size());
    // A terminal gets one line, rewound and cleared on each pass. Other outputs get a new line
    // when another tenth is reached: with 138 battles, the 14th gives 140 / 138 = 1 and prints.
    if (tty) {
      err << "\r\033[K" << Bar(battlesDone, expected, jobsDone, static_cast<int>(jobs.size()))
          << std::flush;
    } else if (int tenth = expected > 0 ? battlesDone * 10 / expected : 10; tenth > shownTenth) {
      shownTenth = tenth;
      err << Bar(battlesDone, expected, jobsDone, static_cast<int>(jobs.size())) << "\n";
    }
    if (finished) break;
  }
  // After the joins no other thread touches results or failure, so the code below reads them
  // without the lock.
  for (std::thread& t : threads) t.join();
  if (tty) err << "\n";
  if (!failure.empty()) {
    err << "archer-keep balance: " << failure;
    if (failure.back() != '\n') err << "\n";
    return 1;
  }

  // One order whatever the cores did: by kind, profile or rule, seed, then battle or stage.
  auto key = [](const Json& r) {
    // Absent fields fall back to an empty string or 0, so both kinds of result share one key.
    // "economy" sorts before "grid", and profiles compare as text.
    return std::make_tuple(r.value("kind", std::string()), r.value("rule", std::string()),
                           r.value("price", 0), r.value("profile", std::string()),
                           r.value("seed", 0), r.value("battle", 0), r.value("stage", 0));
  };
  std::stable_sort(results.begin(), results.end(),
                   [&](const Json& a, const Json& b) { return key(a) < key(b); });
  {
    std::ofstream file(folder / "results.jsonl", std::ios::trunc);
    for (const Json& r : results) file << r.dump() << "\n";
    // Records the settings as they were used: seeds holds the resolved number, and a custom
    // profile list replaces the grid's name.
    Json run = {
        {"bot", options.bot},
        {"grid", options.profiles ? "custom" : options.grid},
        {"stages", {stages.first, stages.second}},
        {"seeds", seeds},
        {"rules", rules},
        {"give_up", options.giveUp},
        {"speed", options.speed},
        {"human",
         {{"reaction", options.human.reaction},
          {"reaction_spread", options.human.reactionSpread},
          {"aim_error", options.human.aimError},
          {"hold_seconds", options.human.holdSeconds},
          {"gap_seconds", options.human.gapSeconds},
          {"skill_delay", options.human.skillDelay}}},
        {"battles", results.size()},
        {"wall_seconds",
         std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()}};
    std::ofstream(folder / "run.json", std::ios::trunc) << run.dump(2) << "\n";
    if (!file) {
      err << "archer-keep balance: cannot write " << (folder / "results.jsonl").string() << "\n";
      return 1;
    }
  }

  std::string errors;
  const std::string script = std::string(AK_TOOLS_DIR) + "/balance_report.py";
  // The system's Python, which has the packaged matplotlib, before any other on the path.
  const std::string python =
      std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  // The script gets the folder as its one argument, and its output lines are passed on to out. If
  // it fails, the results already written stay in the folder and the message says where.
  int code = RunChild(
      python, {script, folder.string()}, [&](const std::string& line) { out << line << "\n"; },
      errors);
  if (code != 0) {
    err << "archer-keep balance: the results are in " << (folder / "results.jsonl").string()
        << ", but the page failed (" << python << " " << script
        << "): " << (errors.empty() ? "exit " + std::to_string(code) : errors);
    if (errors.empty() || errors.back() != '\n') err << "\n";
    return 1;
  }
  out << "archer-keep balance: " << results.size() << " battles; open "
      << (std::filesystem::absolute(folder) / "index.html").string() << "\n";
  return 0;
}

}  // namespace ak
