// Routine scheduler: the cost per frame of many live routines, and of starting short ones.
#include <benchmark/benchmark.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"

namespace {

class Host : public ak::Component {};

ak::Routine EveryFrame(int* counter) {
  while (true) {
    ++*counter;
    co_await ak::NextFrame{};
  }
}

ak::Routine WaitThenCount(int* counter) {
  co_await ak::WaitSeconds{0.01f};
  ++*counter;
}

// One frame with N routines that resume every frame.
void BM_FrameWithRoutines(benchmark::State& state) {
  ak::HeadlessWorld world;
  Host* host = ak::Node::Create("Host")->AddComponent<Host>();
  int counter = 0;
  for (int i = 0; i < state.range(0); ++i) host->StartRoutine(EveryFrame(&counter));
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(100)->Arg(1000)->Arg(10000);

// Start a routine that waits a little and ends: the start, one resume, the end.
void BM_StartShortRoutine(benchmark::State& state) {
  ak::HeadlessWorld world;
  Host* host = ak::Node::Create("Host")->AddComponent<Host>();
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) host->StartRoutine(WaitThenCount(&counter));
    world.Step(0.02f);
  }
  state.SetItemsProcessed(state.iterations() * 100);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartShortRoutine);

// A frame of an engine with N plain components (Start done, Update each frame).
class Ticker : public ak::Component {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

void BM_FrameWithComponents(benchmark::State& state) {
  ak::HeadlessWorld world;
  for (int i = 0; i < state.range(0); ++i) ak::Node::Create("N")->AddComponent<Ticker>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
