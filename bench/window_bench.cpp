// The game in a window, under a real display (run it as `xvfb-run -a
// build-bench/bench/bench_window_bench`; with no display every benchmark here skips).
//
// BM_BattleFrameSdl: frame time of a stage-69 battle with three archers holding, drawn by the SDL
// renderer and presented: the same battle as battle_bench.cpp, with the backend's events and the
// engine's tick (update, draw list, render, present) as the frame.
//
// BM_StartToFirstFrame: from the moment a process is started to its first presented frame, for
// the game and, in the same iteration, for a bare SDL program that opens a window and presents
// one cleared frame. Both run as child processes of this program (it starts itself with a mode
// argument), so each figure includes exec, loading and SDL's start; the child reads the clock
// right after its first present. The game child does what the window program does before its
// first frame: content, engine, SDL backend, start-up, one tick. The shipped program is timed too,
// from start to exit of `archer-keep --screenshot … --frames 1`. The counter `ratio` is game over
// bare.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "battle_frames.h"
#include "frame_timing.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/application.h"

extern char** environ;

namespace {

using namespace ak;
using namespace ak::bench;

constexpr const char* kChildMode = "--first-frame-child";

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// SDL falls back to its offscreen or dummy driver when there is no display; those windows are
// never shown, so their figures would not be the game's.
bool OnRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

SdlOptions BenchSdlOptions() {
  SdlOptions options;
  options.artDir = (std::filesystem::path(AK_DEFAULT_ASSETS_DIR) / "art").string();
  options.audio = false;
  options.fixedStep = true;
  return options;
}

// ---------------------------------------------------------------- battle frames in the window

// Built on the first run and kept for every later one: one SDL backend per process, and the
// game's start-up runs once.
struct WindowBattle {
  ScratchDir dir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<BattleRun> battle;
  std::string error;

  WindowBattle() {
    if (dir.path().empty() || !PrepareProcess(dir.path(), &error)) {
      error = "cannot prepare the battle: " + error;
      return;
    }
    engine = std::make_unique<Engine>();
    int exitCode = 0;
    backend = SdlBackend::Create(*engine, BenchSdlOptions(), &error, &exitCode);
    if (!backend || !OnRealDisplay()) {
      error = "no display (run it under xvfb-run -a)" + (backend ? "" : ": " + error);
      return;
    }
    battle = std::make_unique<BattleRun>([e = engine.get(), w = backend.get()] {
      w->PumpEvents();
      e->Tick(kFrameStep);
    });
    if (!battle->Start(&error)) battle.reset();
  }
  ~WindowBattle() {
    if (!engine) return;
    if (backend) Application::RunQuitHandlers();
    battle.reset();
    backend.reset();
    engine.reset();
  }
};

std::unique_ptr<WindowBattle> g_battle;

void BM_BattleFrameSdl(benchmark::State& state) {
  if (!g_battle) g_battle = std::make_unique<WindowBattle>();
  TimeBattleFrames(state, g_battle->battle.get(), g_battle->error);
  state.SetLabel(g_battle->backend->rendererName());
}
// About two whole battles (some 2,400 frames each), as the headless run covers several.
BENCHMARK(BM_BattleFrameSdl)->Unit(benchmark::kMicrosecond)->Iterations(4800);

// ---------------------------------------------------------------- start to first frame: children

// Opens a window like the game's and presents one cleared frame.
int BareFirstFrame() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !OnRealDisplay()) return 3;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 3;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 3;
  SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  return 0;  // the caller reads the clock; teardown is left to the process's end
}

// What the window program does before its first frame, then that frame.
int GameFirstFrame(const std::string& dataDir) {
  std::string why;
  if (!PrepareProcess(dataDir, &why)) return 2;
  static Engine engine;  // outlives the clock reading; the process ends right after
  int exitCode = 0;
  static std::unique_ptr<SdlBackend> backend =
      SdlBackend::Create(engine, BenchSdlOptions(), &why, &exitCode);
  if (!backend || !OnRealDisplay()) return 3;
  if (!StartGame(&why)) return 2;
  backend->PumpEvents();
  engine.Tick(kFrameStep);
  return 0;
}

// argv: mode, "bare" or "game", start time (ns, steady clock), result file, data directory.
int RunChild(int argc, char** argv) {
  if (argc < 6) return 64;
  std::string kind = argv[2];
  int64_t started = std::strtoll(argv[3], nullptr, 10);
  int code = kind == "bare" ? BareFirstFrame() : GameFirstFrame(argv[5]);
  int64_t presented = MonotonicNs();
  if (code != 0) return code;
  std::ofstream(argv[4]) << (presented - started) << "\n";
  std::fflush(nullptr);
  _exit(0);  // what happens after the frame is not part of the figure
}

// ---------------------------------------------------------------- start to first frame: parent

std::string SelfPath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// Runs `args` to completion; the exit code, or -1 when it could not start. `*wallMs` is the
// time from spawn to exit.
int Spawn(const std::vector<std::string>& args, double* wallMs) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  *wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child's milliseconds from its start to its first presented frame; negative on failure.
double FirstFrameMs(const std::string& kind, const std::string& scratch) {
  std::string result = scratch + "/" + kind + ".ns";
  std::string data = scratch + "/" + kind + "-data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::filesystem::remove(result);
  double wall = 0;
  int code =
      Spawn({SelfPath(), kChildMode, kind, std::to_string(MonotonicNs()), result, data}, &wall);
  if (code != 0) return -1;
  int64_t ns = -1;
  std::ifstream(result) >> ns;
  return ns < 0 ? -1 : static_cast<double>(ns) * 1e-6;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  ScratchDir scratch;
  std::filesystem::path game =
      std::filesystem::path(SelfPath()).parent_path().parent_path() / "archer-keep";
  double gameMs = 0, bareMs = 0, exeMs = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    double g = FirstFrameMs("game", scratch.path());
    double b = FirstFrameMs("bare", scratch.path());
    if (g < 0 || b < 0) {
      state.SkipWithError(g < 0 ? "the game child did not present a frame"
                                : "the bare SDL child did not present a frame");
      return;
    }
    double e = 0;
    if (std::filesystem::exists(game)) {
      std::string data = scratch.path() + "/exe-data";
      std::filesystem::remove_all(data);
      int code = Spawn({game.string(), "--data-dir", data, "--screenshot",
                        scratch.path() + "/shot.png", "--frames", "1"},
                       &e);
      if (code != 0) e = -1;
    }
    state.SetIterationTime(g * 1e-3);
    gameMs += g;
    bareMs += b;
    exeMs += e < 0 || exeMs < 0 ? -1e9 : e;
    ++runs;
  }
  if (runs == 0) return;
  state.counters["game_first_ms"] = gameMs / runs;
  state.counters["bare_first_ms"] = bareMs / runs;
  state.counters["ratio"] = gameMs / bareMs;
  if (exeMs > 0) {
    state.counters["exe_shot_ms"] = exeMs / runs;
    state.counters["exe_over_bare"] = exeMs / bareMs;
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildMode) == 0) return RunChild(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_battle.reset();
  return 0;
}
