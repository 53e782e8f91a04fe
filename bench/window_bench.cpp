// The game in a window, under a real display (run it as `xvfb-run -a
// build-bench/bench/bench_window_bench`; with no display every benchmark here skips). Each figure
// is what a player feels, beside the bare SDL program `ak_bare_sdl_window` (built with this one)
// where a yardstick is needed. The machine is shared: judge by the ratios of one run.
//
// BM_StartToHomeArt: from the moment a process is started to the first presented frame that shows
// the home screen with every picture drawn (`home_art_ms`), against the bare program's first
// present (`bare_ms`), medians of nine runs each, taken in turn; `ratio` is home_art_ms / bare_ms
// (goal: at most 1.5). The game runs as a child process (this program started with a mode
// argument) doing what the window program does: content, engine, the game set up, then the SDL
// backend with the home art asked for ahead, start-up, frames.
//
// BM_BattleFramesSdl: two whole stage-69 battles with three archers holding, drawn and presented,
// each from the switch to the play screen (its entry included) to its end: `mean_ms`, `p99_ms`,
// `worst_ms` per frame and `entry_worst_ms` over the first 30 frames of each battle. The profile
// has finished the tutorial and ads are off, so no pointer and no interstitial cover the battle.
// `rss_mb_1`, `rss_mb_2`: this process's resident set after each battle.
//
// BM_SessionTrace: a whole session in a child process — start, home, map, a stage-69 battle, its
// end popup, the map again — with every frame's time. Prints the worst frame, its phase and
// where it went (`worst_art_ms`: rasters and uploads; `worst_draw_ms`: the rest of drawing and
// presenting; `worst_layout_ms`: everything before, the game's update and the draw list), the
// worst frame of each phase, and the peak resident set of the session (`peak_rss_mb`) beside
// the bare program's (`bare_rss_mb`), with `rss_over_bare_mb` (goal: at most 30). Beside them,
// `rss_over_bare_picture_mb`: over the bare program showing one picture in its frame
// (`bare_picture_rss_mb`), which leaves out what the GL driver costs any program that draws one.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "battle_frames.h"
#include "frame_timing.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/application.h"
#include "platform/system/web_request.h"
#include "screens/home_screen_templates.h"
#include "screens/map_screen.h"
#include "ui/ui_art.h"
#include "ui/ui_controller.h"

extern char** environ;

namespace {

using namespace ak;
using namespace ak::bench;
using Clock = std::chrono::steady_clock;

constexpr const char* kChildMode = "--window-child";

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// SDL falls back to its offscreen or dummy driver when there is no display; those windows are
// never shown, so their figures would not be the game's.
bool OnRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// As the window program sets it up for a player: frames never wait for a raster, and the home
// screen's art is made while the window opens. The clock steps 1/60 s a frame, so every run
// plays the same frames.
SdlOptions PlayerSdlOptions() {
  SdlOptions options;
  options.artDir = (std::filesystem::path(AK_DEFAULT_ASSETS_DIR) / "art").string();
  options.audio = false;
  options.fixedStep = true;
  options.artWaits = false;
  options.afterFirstScreen = [] { WebRequest::LoadDeferred(); };
  for (const ArtAtSize& art :
       HomeScreenArt(static_cast<float>(options.width), static_cast<float>(options.height)))
    options.artAhead.push_back({art.name, art.width, art.height});
  return options;
}

// The resident set (VmRSS) or its peak (VmHWM) of this process, in MiB.
double ProcMib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0)
      return std::strtod(line.c_str() + length + 1, nullptr) / 1024.0;
  return -1;
}

// Whether the presented frame shows the home screen with every picture drawn: its title banner
// and the landscape behind it are in the list and no sprite waited for its picture.
bool HomeShown(Engine& engine, const SdlBackend& backend) {
  const DrawList& list = engine.GetSystem<RenderSystem>().lastList();
  return !list.QuadsOf(UIArt::TitleBanner.name).empty() &&
         !list.QuadsOf(UIArt::HomeBack.name).empty() && backend.lastFrameCost().artWaiting == 0;
}

// ---------------------------------------------------------------- the game in this process

// One SDL backend per process, built on first use and kept; the game's start-up runs once.
struct WindowGame {
  ScratchDir dir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<BattleRun> battle;
  std::string error;
  std::vector<double>* record = nullptr;  // where frame times go while set

  WindowGame() {
    // SDL's video before any thread, as the window program starts it.
    if (dir.path().empty() || !SdlBackend::StartVideo(SdlOptions{}.title, &error) ||
        !WriteFinishedTutorial(dir.path(), &error) || !PrepareProcess(dir.path(), &error)) {
      error = "cannot prepare the game: " + error;
      return;
    }
    engine = std::make_unique<Engine>();
    battle = std::make_unique<BattleRun>([this] {
      auto start = Clock::now();
      backend->PumpEvents();
      engine->Tick(kFrameStep);
      if (record) record->push_back(MsSince(start));
    });
    // Set up before the window opens, as the window program does.
    if (!battle->Begin(&error)) {
      battle.reset();
      return;
    }
    int exitCode = 0;
    backend = SdlBackend::Create(*engine, PlayerSdlOptions(), &error, &exitCode);
    if (!backend || !OnRealDisplay()) {
      error = "no display (run it under xvfb-run -a)" + (backend ? "" : ": " + error);
      backend.reset();
      battle.reset();
      return;
    }
    if (!battle->Start(&error)) battle.reset();
  }
  ~WindowGame() {
    if (!engine) return;
    if (backend) Application::RunQuitHandlers();
    battle.reset();
    backend.reset();
    engine.reset();
  }
};

std::unique_ptr<WindowGame> g_game;

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t at = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void BM_BattleFramesSdl(benchmark::State& state) {
  if (!g_game) g_game = std::make_unique<WindowGame>();
  if (!g_game->battle) {
    state.SkipWithError(g_game->error.c_str());
    return;
  }
  std::vector<double> frames, entry;
  int battles = 0;
  for (auto _ : state) {
    std::vector<double> one;
    g_game->record = &one;
    std::string why;
    bool entered = g_game->battle->Enter(&why);
    while (entered && g_game->battle->Frame()) {
    }
    g_game->record = nullptr;
    if (!entered) {
      state.SkipWithError(why.c_str());
      return;
    }
    ++battles;
    entry.insert(entry.end(), one.begin(), one.begin() + std::min<size_t>(30, one.size()));
    frames.insert(frames.end(), one.begin(), one.end());
    state.SetIterationTime(1e-3 * [&] {
      double sum = 0;
      for (double ms : one) sum += ms;
      return sum;
    }());
    state.counters["rss_mb_" + std::to_string(battles)] = ProcMib("VmRSS:");
  }
  if (frames.empty()) return;
  double sum = 0;
  for (double ms : frames) sum += ms;
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["battles"] = battles;
  state.counters["mean_ms"] = sum / static_cast<double>(frames.size());
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end());
  state.counters["entry_worst_ms"] = *std::max_element(entry.begin(), entry.end());
  state.SetLabel(g_game->backend->rendererName());
}
BENCHMARK(BM_BattleFramesSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// ---------------------------------------------------------------- children

// argv: mode, kind, start time (ns, steady clock), result file, data directory.
struct ChildGame {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlBackend> backend;

  // The process and its engine, before the game is set up.
  bool Prepare(const std::string& dataDir) {
    std::string why;
    if (!SdlBackend::StartVideo(SdlOptions{}.title, &why) || !PrepareProcess(dataDir, &why))
      return false;
    engine = std::make_unique<Engine>();
    return true;
  }
  // The window, after the game is set up (as the window program opens it).
  bool OpenWindow() {
    std::string why;
    int exitCode = 0;
    backend = SdlBackend::Create(*engine, PlayerSdlOptions(), &why, &exitCode);
    return backend && OnRealDisplay();
  }
  void Frame() {
    backend->PumpEvents();
    engine->Tick(kFrameStep);
  }
};

// Frames until the home screen shows with all its art; the time since start.
int HomeArtChild(int64_t started, const std::string& result, const std::string& dataDir) {
  static ChildGame game;  // outlives the clock reading; the process ends right after
  if (!game.Prepare(dataDir)) return 3;
  std::string why;
  if (!StartGame(&why)) return 2;
  if (!game.OpenWindow()) return 3;
  auto deadline = Clock::now() + std::chrono::seconds(60);
  for (;;) {
    if (Clock::now() > deadline) return 4;
    game.Frame();
    if (!HomeShown(*game.engine, *game.backend)) continue;
    std::ofstream(result) << (MonotonicNs() - started) << "\n";
    std::fflush(nullptr);
    _exit(0);  // what happens after the frame is not part of the figure
  }
}

// One frame of the session trace.
struct TraceFrame {
  int phase = 0;
  double ms = 0, presentMs = 0, artMs = 0;
};

const char* const kPhases[] = {"start", "home", "map", "battle", "end popup", "map again"};

int SessionChild(const std::string& result, const std::string& dataDir) {
  static ChildGame game;
  if (!game.Prepare(dataDir)) return 3;
  std::vector<TraceFrame> trace;
  int phase = 0;
  auto frame = [&] {
    auto start = Clock::now();
    game.Frame();
    const SdlBackend::FrameCost& cost = game.backend->lastFrameCost();
    trace.push_back({phase, MsSince(start), cost.presentMs, cost.artMs});
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) frame();
  };
  BattleRun battle(frame);
  std::string why;
  // start: the start-up, until every picture of the home screen is drawn
  if (!battle.Begin(&why)) return 2;
  if (!game.OpenWindow()) return 3;
  if (!battle.Start(&why)) return 2;
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!HomeShown(*game.engine, *game.backend)) {
    if (Clock::now() > deadline) return 4;
    frame();
  }
  phase = 1;  // home: a second on the home screen
  frames(60);
  phase = 2;  // map: the switch and a second on it
  UIController::Instance()->SwitchScreen<UI::MapScreen>();
  frames(60);
  phase = 3;  // battle: its entry and the whole battle
  if (!battle.Enter(&why)) return 5;
  while (battle.Frame()) {
  }
  phase = 4;  // end popup: until it is open, and two seconds of it
  deadline = Clock::now() + std::chrono::seconds(60);
  auto* ui = dynamic_cast<UIController*>(UIController::Instance());
  while (ui && ui->openPopupCount() == 0) {
    if (Clock::now() > deadline) return 6;
    frame();
  }
  frames(120);
  phase = 5;  // map again: as the popup's button goes, the battle's scene giving way to the home's
  Ref<Gameplay> gameplay(Gameplay::Instance());
  if (!gameplay) return 7;
  gameplay->GoHome();
  deadline = Clock::now() + std::chrono::seconds(60);
  while (gameplay) {
    if (Clock::now() > deadline) return 7;
    frame();
  }
  frames(60);

  std::ofstream out(result);
  out << "peak_kib " << ProcMib("VmHWM:") * 1024.0 << "\n";
  for (const TraceFrame& f : trace)
    out << "frame " << f.phase << " " << f.ms << " " << f.presentMs << " " << f.artMs << "\n";
  out.close();
  std::fflush(nullptr);
  _exit(0);
}

int RunChild(int argc, char** argv) {
  if (argc < 6) return 64;
  std::string kind = argv[2];
  int64_t started = std::strtoll(argv[3], nullptr, 10);
  if (kind == "home") return HomeArtChild(started, argv[4], argv[5]);
  if (kind == "session") return SessionChild(argv[4], argv[5]);
  return 64;
}

// ---------------------------------------------------------------- parent

std::filesystem::path SelfPath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

// Runs `args` to completion; the exit code, or -1 when it could not start.
int Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A game child of `kind` on a fresh data directory; its result file's text, empty on failure.
std::string RunGameChild(const std::string& kind, const std::string& scratch) {
  std::string result = scratch + "/" + kind + ".out";
  std::string data = scratch + "/" + kind + "-data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::filesystem::remove(result);
  std::string why;
  if (!WriteFinishedTutorial(data, &why)) return {};
  int code =
      Spawn({SelfPath().string(), kChildMode, kind, std::to_string(MonotonicNs()), result, data});
  if (code != 0) return {};
  std::ifstream in(result);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bare program's first present (ms) and peak resident set (MiB); false when it failed. With
// `picture`, its frame shows one picture.
bool RunBare(const std::string& scratch, double* firstMs, double* peakMib, bool picture = false) {
  std::filesystem::path bare = SelfPath().parent_path() / "ak_bare_sdl_window";
  std::string result = scratch + "/bare.out";
  std::filesystem::remove(result);
  std::vector<std::string> args = {bare.string(), std::to_string(MonotonicNs()), result};
  if (picture) args.insert(args.end(), {"0", "picture"});
  if (Spawn(args) != 0) return false;
  int64_t ns = -1;
  long kib = -1;
  std::ifstream(result) >> ns >> kib;
  *firstMs = static_cast<double>(ns) * 1e-6;
  *peakMib = static_cast<double>(kib) / 1024.0;
  return ns >= 0;
}

bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no display (run under xvfb-run -a)");
  return false;
}

void BM_StartToHomeArt(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  ScratchDir scratch;
  std::vector<double> artMs, bareMs;
  for (auto _ : state) {
    int64_t art = -1;
    std::istringstream(RunGameChild("home", scratch.path())) >> art;
    double bare = 0, bareRss = 0;
    if (art < 0 || !RunBare(scratch.path(), &bare, &bareRss)) {
      state.SkipWithError(art < 0 ? "the game child did not show the home screen"
                                  : "the bare SDL program did not present a frame");
      return;
    }
    state.SetIterationTime(static_cast<double>(art) * 1e-9);
    artMs.push_back(static_cast<double>(art) * 1e-6);
    bareMs.push_back(bare);
  }
  if (artMs.empty()) return;
  // Medians: one start slowed by the rest of a shared machine moves a mean a long way.
  state.counters["home_art_ms"] = Percentile(artMs, 0.5);
  state.counters["bare_ms"] = Percentile(bareMs, 0.5);
  state.counters["ratio"] = Percentile(artMs, 0.5) / Percentile(bareMs, 0.5);
}
BENCHMARK(BM_StartToHomeArt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_SessionTrace(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  ScratchDir scratch;
  for (auto _ : state) {
    std::istringstream out(RunGameChild("session", scratch.path()));
    std::string tag;
    double peakKib = -1;
    std::vector<TraceFrame> trace;
    while (out >> tag) {
      if (tag == "peak_kib") {
        out >> peakKib;
      } else if (tag == "frame") {
        TraceFrame f;
        out >> f.phase >> f.ms >> f.presentMs >> f.artMs;
        trace.push_back(f);
      }
    }
    double bare = 0, bareRss = 0, barePictureRss = 0;
    if (trace.empty() || !RunBare(scratch.path(), &bare, &bareRss) ||
        !RunBare(scratch.path(), &bare, &barePictureRss, true)) {
      state.SkipWithError(trace.empty() ? "the session child did not finish"
                                        : "the bare SDL program did not present a frame");
      return;
    }
    double total = 0;
    for (const TraceFrame& f : trace) total += f.ms;
    state.SetIterationTime(total * 1e-3);
    const TraceFrame& worst =
        *std::max_element(trace.begin(), trace.end(),
                          [](const TraceFrame& a, const TraceFrame& b) { return a.ms < b.ms; });
    state.counters["frames"] = static_cast<double>(trace.size());
    state.counters["worst_ms"] = worst.ms;
    state.counters["worst_art_ms"] = worst.artMs;
    state.counters["worst_draw_ms"] = worst.presentMs - worst.artMs;
    state.counters["worst_layout_ms"] = worst.ms - worst.presentMs;
    int over = 0;
    for (const TraceFrame& f : trace) over += f.ms > 1000.0 / 60.0;
    state.counters["frames_over_16ms"] = over;
    std::map<int, double> phaseWorst;
    for (const TraceFrame& f : trace) phaseWorst[f.phase] = std::max(phaseWorst[f.phase], f.ms);
    std::string label = std::string("worst in ") + kPhases[worst.phase] + "; by phase:";
    for (auto [phase, ms] : phaseWorst) {
      char part[64];
      std::snprintf(part, sizeof part, " %s %.1f ms", kPhases[phase], ms);
      label += part;
    }
    state.SetLabel(label);
    state.counters["peak_rss_mb"] = peakKib / 1024.0;
    state.counters["bare_rss_mb"] = bareRss;
    state.counters["rss_over_bare_mb"] = peakKib / 1024.0 - bareRss;
    state.counters["bare_picture_rss_mb"] = barePictureRss;
    state.counters["rss_over_bare_picture_mb"] = peakKib / 1024.0 - barePictureRss;
  }
}
BENCHMARK(BM_SessionTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // As the game program: the probe waits for the first screen (PlayerSdlOptions) and runs in a
  // helper process, this program started again; the pool is joined before the process ends.
  if (argc > 1 && std::strcmp(argv[1], ak::WebRequest::HelperArgument) == 0)
    return ak::WebRequest::RunHelper(argc, argv);
  ak::WebRequest::UseHelperProcess();
  ak::WebRequest::DeferLoading();
  int code = 0;
  if (argc > 1 && std::strcmp(argv[1], kChildMode) == 0) {
    code = RunChild(argc, argv);
  } else {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_game.reset();
  }
  ak::Application::Stop();
  return code;
}
