// Tweens: the per-frame cost of many running tweens.
#include <benchmark/benchmark.h>

#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/tween/tween.h"

namespace {

// Tweens are created before the timed loop, so an iteration is one world step over N running
// tweens and the item rate counts tween updates. The 1e9f duration keeps them from finishing while
// the loop runs.
void BM_FrameWithFloatTweens(benchmark::State& state) {
  ak::HeadlessWorld world;
  float sink = 0;
  for (int i = 0; i < state.range(0); ++i)
    ak::Tween::Float(0, 1, 1e9f, [&sink](float v) { sink += v; });
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FrameWithFloatTweens)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithNodeTweens(benchmark::State& state) {
  ak::HeadlessWorld world;
  for (int i = 0; i < state.range(0); ++i) {
    // Each tween gets its own node, so N tweens move N separate targets.
    ak::Node* node = ak::Node::Create("N");
    ak::Tween::LocalPosition(node, {100, 100, 0}, 1e9f);
  }
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithNodeTweens)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
