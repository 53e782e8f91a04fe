// The battle simulator's speed: simulated battle seconds per wall second for the last stage,
// three archers holding with the top arrow and every skill, so the battle runs its whole length
// (goal: at least 3,000). On a shared machine the wall clock also counts time the thread waited
// for a core; `sim_s_per_cpu_s` counts only the thread's own CPU time.
#include <benchmark/benchmark.h>

#include "frame_timing.h"

#include "app/simulator.h"
#include "platform/system/log.h"

namespace {

void BM_Stage69ThreeArchersHolding(benchmark::State& state) {
  ak::Log::SetConsole(false);
  ak::SimOptions options;
  options.stage = 69;
  options.seed = 1;
  options.arrowLevel = 7;
  options.archers = 3;
  options.skills = ak::Simulator::ParseSkills("ice=2,boom=2,lighting=2");
  ak::Simulator simulator(options);
  double simulated = 0, wall = 0, cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    double cpu0 = ak::bench::ThreadCpuSeconds();
    ak::SimResult result = simulator.PlayStage(69);
    cpu += ak::bench::ThreadCpuSeconds() - cpu0;
    simulated += result.simSeconds;
    wall += result.wallMs / 1000.0;
    frames += result.frames;
    benchmark::DoNotOptimize(result);
  }
  state.counters["sim_s_per_wall_s"] = simulated / wall;
  state.counters["sim_s_per_cpu_s"] = simulated / cpu;
  state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
  state.counters["battle_sim_s"] = simulated / static_cast<double>(state.iterations());
  ak::Log::SetConsole(true);
}
BENCHMARK(BM_Stage69ThreeArchersHolding)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
