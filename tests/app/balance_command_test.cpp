// The balance command, run as the designer runs it: a tiny grid (two profiles, three stages, one
// seed) writes one result a battle and the page with its pictures; bad options are refused with
// one line and no report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// Each test starts the game binary as a child process through RunGame and judges it from the
// outside: by its exit code, its error text and the files it leaves behind. The first test reads
// back the report of a good run; the second feeds lists of bad options and looks for the message
// and for the absence of a page. The report and the captured error output both lie in a temporary
// directory, which has to outlive the run and the checks after it.
extern char** environ;

namespace ak {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string. A missing summary.json therefore shows up
// as a JSON parse error in the test that reads it.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The code stays -1 unless the child started and exited by itself; a child ended by a signal also
// gives -1. Neither can pass for the 0 or 1 the tests expect.
struct Outcome {
  int code = -1;
  std::string err;
};

// The game program with `args`, its error output in a file under `dir`.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& dir) {
  std::vector<std::string> argv{AK_GAME_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  // posix_spawn takes writable char pointers ended by a null. They point into the strings of argv,
  // so argv must not change from here until the child has started.
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const fs::path err = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Error output goes to a file rather than a pipe, so a talkative child cannot block on a full
  // pipe while this process waits for it.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Outcome outcome;
  pid_t pid = -1;
  if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
    int status = 0;
    // A signal can interrupt the wait. Without another try the status would still be 0, which
    // reads as exit code 0.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.err = ReadFile(err);
  return outcome;
}

TEST(BalanceCommand, ATinyGridWritesEveryBattleAndThePage) {
  test::TempDir dir;
  const fs::path out = dir.path() / "report";
  Outcome run =
      RunGame({"balance", "--profiles", "0/1/ice=0;4/2/ice=2,boom=2", "--stages", "1-3", "--seeds",
               "1", "--rules", "none", "--bot", "human", "--jobs", "2", "--out", out.string()},
              dir.path());
  ASSERT_EQ(run.code, 0) << run.err;

  // A set, so a size of 6 means six different pairs of profile and stage, not merely six lines.
  std::set<std::pair<std::string, int>> battles;
  std::ifstream results(out / "results.jsonl");
  // A profile that wrote no line keeps its -1 and fails the price checks below.
  int cheap = -1, dear = -1;
  for (std::string line; std::getline(results, line);) {
    nlohmann::json r = nlohmann::json::parse(line);
    EXPECT_EQ(r["kind"], "grid");
    EXPECT_EQ(r["seed"], 1);
    EXPECT_TRUE(r["win"].is_boolean());
    EXPECT_EQ(r["tower_hp_max"], 150.0);
    battles.insert({r["profile"].get<std::string>(), r["stage"].get<int>()});
    (r["profile"] == "0/1/ice=0" ? cheap : dear) = r["price"].get<int>();
  }
  EXPECT_EQ(battles.size(), 6u);  // two profiles by three stages, each once
  EXPECT_EQ(cheap, 0);
  EXPECT_GT(dear, cheap);

  const std::string page = ReadFile(out / "index.html");
  for (const char* picture : {"win_rate.png", "tower_hp.png", "cheapest_vs_earned.png"}) {
    EXPECT_NE(page.find(picture), std::string::npos) << picture;
    // file_size throws when the picture is missing; the lower bound also catches an empty or
    // cut-off one.
    EXPECT_GT(fs::file_size(out / picture), 1000u) << picture;
  }
  nlohmann::json summary = nlohmann::json::parse(ReadFile(out / "summary.json"));
  EXPECT_EQ(summary["grid"]["battles"], 6);
}

TEST(BalanceCommand, RefusesBadOptionsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{
           {{"--rules", "none", "--stages", "5-2"},
            "--stages must be a range within 1-69, not 5-2"},
           {{"--rules", "hoard"}, "--rules: unknown rule \"hoard\""},
           {{"--rules", "none", "--profiles", "3"},
            "--profiles: \"3\" must read arrow/archers/skills"},
           // The simulator's own checks reach the designer through the failed run.
           {{"--rules", "none", "--stages", "1", "--profiles", "9/1/none"},
            "--arrow-level must be 0 to 7, not 9"},
       }) {
    // A new directory for each case, so a page found below could only come from this run.
    test::TempDir dir;
    std::vector<std::string> args{"balance", "--out", (dir.path() / "report").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome run = RunGame(args, dir.path());
    EXPECT_EQ(run.code, 1) << c.says;
    // The message may stand anywhere in the error output; on failure the whole output is printed.
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "report" / "index.html"));
  }
}

}  // namespace
}  // namespace ak
