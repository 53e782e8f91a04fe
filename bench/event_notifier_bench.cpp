// Event notifier: the cost of one notification to N listeners, and of a one-shot round trip.
#include <benchmark/benchmark.h>

#include <any>

#include "foundation/event_notifier.h"

namespace {

void BM_NotifyListeners(benchmark::State& state) {
  ak::EventNotifier notifier;
  int calls = 0;
  for (int i = 0; i < state.range(0); ++i) notifier.Listen("Tick", [&calls] { ++calls; });
  for (auto _ : state) notifier.Notify("Tick");
  // Counts listener calls rather than notifications: with Arg(100), each iteration adds 100 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_NotifyListeners)->Arg(1)->Arg(10)->Arg(100);

void BM_NotifyWithData(benchmark::State& state) {
  ak::EventNotifier notifier;
  // Each iteration adds 10 listeners times 5, or 50, so a 32-bit sum would overflow after about 43
  // million iterations.
  int64_t sum = 0;
  for (int i = 0; i < 10; ++i) notifier.Listen<int>("Coin", [&sum](int v) { sum += v; });
  // Built once before the loop, so wrapping the int in the std::any is not timed.
  std::any data = 5;
  for (auto _ : state) notifier.Notify("Coin", data);
  state.SetItemsProcessed(state.iterations() * 10);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_NotifyWithData);

void BM_ListenOnceAndNotify(benchmark::State& state) {
  ak::EventNotifier notifier;
  int calls = 0;
  for (auto _ : state) {
    // Registered inside the loop because a one-shot listener is used up by its notification; the
    // time therefore covers both registering and notifying.
    notifier.ListenOnce("Win", [&calls] { ++calls; });
    notifier.Notify("Win");
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_ListenOnceAndNotify);

void BM_NotifyWithoutListeners(benchmark::State& state) {
  ak::EventNotifier notifier;
  for (auto _ : state) notifier.Notify("Nobody");
}
BENCHMARK(BM_NotifyWithoutListeners);

}  // namespace

BENCHMARK_MAIN();
