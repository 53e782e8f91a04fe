// Frame time of a stage-69 battle with three archers holding, on the headless world: the game's
// start-up and play screen, the hold bot, and every frame's update with nothing drawn. One
// benchmark iteration is one battle frame; every run enters a fresh battle, and a battle that ends
// is followed by another (the re-entry is not timed). The window variant is in window_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle_frames.h"
#include "frame_timing.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"

namespace {

using namespace ak;
using namespace ak::bench;

// Built on the first run and kept for every later one: the benchmark library calls the function
// several times, and the game's start-up runs once per process.
struct HeadlessBattle {
  ScratchDir dir;
  std::unique_ptr<HeadlessWorld> world;
  std::unique_ptr<BattleRun> battle;
  std::string error;

  HeadlessBattle() {
    if (dir.path().empty() || !WriteFinishedTutorial(dir.path(), &error) ||
        !PrepareProcess(dir.path(), &error)) {
      error = "cannot prepare the battle: " + error;
      return;
    }
    world = std::make_unique<HeadlessWorld>();
    battle = std::make_unique<BattleRun>([w = world.get()] { w->Step(kFrameStep); });
    if (!battle->Start(&error)) battle.reset();
  }
  ~HeadlessBattle() {
    if (!world) return;
    Application::RunQuitHandlers();
    battle.reset();
    world.reset();
  }
};

std::unique_ptr<HeadlessBattle> g_battle;

void BM_BattleFrameHeadless(benchmark::State& state) {
  if (!g_battle) g_battle = std::make_unique<HeadlessBattle>();
  TimeBattleFrames(state, g_battle->battle.get(), g_battle->error);
}
BENCHMARK(BM_BattleFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_battle.reset();
  return 0;
}
