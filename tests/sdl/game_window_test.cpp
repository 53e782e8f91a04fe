// The game program itself: under Xvfb `archer-keep --screenshot FILE --frames N` writes a picture
// of the window's size that is not blank; start-up errors (no font, a bad window size) are one
// error line and their exit code; the headless run needs no display and does --stage and --press
// or fails with their reason, and refuses --screenshot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace ak {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a program with its output in files under `dir`; `env` entries are set for it, and an
// entry "NAME" alone (no '=') removes NAME.
Outcome RunProgram(std::vector<std::string> argv, const std::vector<std::string>& env,
                   const fs::path& dir) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& change : env) {
      std::string name = change.substr(0, change.find('='));
      replaced = replaced || entry.rfind(name + "=", 0) == 0;
    }
    if (!replaced) environment.push_back(entry);
  }
  for (const std::string& change : env)
    if (change.find('=') != std::string::npos) environment.push_back(change);
  std::vector<char*> envp, args;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  Outcome outcome;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.out = ReadFile(out);
  outcome.err = ReadFile(err);
  return outcome;
}

// The game with silent audio and SDL's own choice of video driver. Under a sanitizer its leak
// check stays off: the GL driver it loads leaves allocations behind once SDL has unloaded it,
// with no library name left to tell them apart by. The in-process tests check the backend's own
// allocations.
std::vector<std::string> GameEnv() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = std::string(asan ? asan : "") + ":detect_leaks=0";
  return {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER", "ASAN_OPTIONS=" + options};
}

int CountLines(const std::string& text, const std::string& containing) {
  std::stringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find(containing) != std::string::npos) ++count;
  return count;
}

TEST(GameWindow, ScreenshotUnderXvfbHasTheWindowSizeAndIsNotBlank) {
  struct Case {
    std::vector<std::string> extra;
    int width, height;
  };
  const Case cases[] = {{{}, 1280, 720}, {{"--window", "960x540"}, 960, 540}};
  for (const Case& c : cases) {
    test::TempDir dir;
    fs::path shot = dir.path() / "shot.png";
    std::vector<std::string> game = {
        AK_GAME_BINARY, "--data-dir", (dir.path() / "data").string(), "--screenshot", shot.string(),
        "--frames",     "30"};
    game.insert(game.end(), c.extra.begin(), c.extra.end());
    // Under Xvfb where it can be had, else (or when it will not start) SDL's own offscreen
    // driver; only when neither makes a display is there nothing to test.
    Outcome run;
    bool ran = false;
    if (OnPath("xvfb-run")) {
      std::vector<std::string> argv = game;
      argv.insert(argv.begin(), {"xvfb-run", "-a"});
      run = RunProgram(argv, GameEnv(), dir.path());
      ran = run.code == 0 || run.err.find("xvfb-run: error") == std::string::npos;
    }
    if (!ran) {
      std::vector<std::string> env = GameEnv();
      env.push_back("SDL_VIDEODRIVER=offscreen");
      run = RunProgram(game, env, dir.path());
    }
    if (run.code != 0 && run.err.find("cannot open a display") != std::string::npos)
      GTEST_SKIP() << "no display can be made: " << run.err;
    ASSERT_EQ(run.code, 0) << run.err;

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError() << "\n" << run.err;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, c.width);
    EXPECT_EQ(rgba->h, c.height);
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < rgba->h; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                    y * rgba->pitch);
      colours.insert(row, row + rgba->w);
    }
    SDL_FreeSurface(rgba);
    EXPECT_GT(colours.size(), 200u) << "a blank or nearly blank picture";
  }
}

TEST(GameWindow, StartUpErrorsAreOneLineAndTheirExitCode) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    const char* mentions;
  };
  const Case cases[] = {
      {"no font", {"--font", "/nonexistent/font.ttf"}, 2, "font"},
      {"bad window size", {"--window", "wide"}, 1, "--window"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    std::vector<std::string> argv = {AK_GAME_BINARY, "--data-dir", dir.str(), "--frames", "1"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Outcome run = RunProgram(argv, GameEnv(), dir.path());
    EXPECT_EQ(run.code, c.code) << c.what << "\n" << run.err;
    EXPECT_EQ(CountLines(run.err, "[error]"), 1) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.what << "\n" << run.err;
  }
}

TEST(GameWindow, TheHeadlessRunNeedsNoDisplayAndDoesTheShortcutsOrRefusesThem) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    const char* out;  // in the summary line on success
    const char* err;  // in the one error line on failure
  };
  const Case cases[] = {
      {"plain", {"--frames", "5"}, 0, "ran 5 frames", nullptr},
      {"a stage", {"--stage", "3", "--frames", "150"}, 0, "showing PlayScreen", nullptr},
      {"a press", {"--press", "Play", "--frames", "150"}, 0, "showing MapScreen", nullptr},
      {"a screenshot", {"--screenshot", "shot.png"}, 1, nullptr, "--screenshot needs a window"},
      {"a label not shown",
       {"--press", "Nowhere", "--frames", "150"},
       1,
       nullptr,
       "--press Nowhere"},
      {"too few frames to press",
       {"--press", "Play", "--frames", "5"},
       1,
       nullptr,
       "give more --frames"},
      {"too few frames for the stage",
       {"--stage", "3", "--frames", "2"},
       1,
       nullptr,
       "give more --frames"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    std::vector<std::string> argv = {AK_GAME_BINARY, "--headless", "--data-dir", dir.str()};
    for (const std::string& arg : c.args)
      argv.push_back(arg == "shot.png" ? (dir.path() / arg).string() : arg);
    Outcome run = RunProgram(argv, GameEnv(), dir.path());
    EXPECT_EQ(run.code, c.code) << c.what << "\n" << run.err;
    if (c.out) {
      EXPECT_NE(run.out.find(c.out), std::string::npos) << c.what << "\n" << run.out;
    }
    if (c.err) {
      EXPECT_EQ(CountLines(run.err, "[error]"), 1) << c.what << "\n" << run.err;
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << "\n" << run.err;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "shot.png")) << c.what;
  }
}

}  // namespace
}  // namespace ak
