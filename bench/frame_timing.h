// Per-frame figures for the battle benchmarks: the thread's CPU time and the wall time of each
// frame, reported as counters averaged over every frame the benchmark ran.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdint>

namespace ak::bench {

inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct FrameTally {
  int64_t frames = 0;
  int64_t battles = 0;
  double cpu = 0;   // seconds
  double wall = 0;  // seconds

  template <typename Fn>
  bool Time(Fn&& frame) {
    double cpu0 = ThreadCpuSeconds();
    auto wall0 = std::chrono::steady_clock::now();
    bool ran = frame();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    cpu += ThreadCpuSeconds() - cpu0;
    if (ran) ++frames;
    return ran;
  }

  void Report(benchmark::State& state) const {
    if (frames == 0) return;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["battles"] = static_cast<double>(battles);
    state.counters["frame_cpu_us"] = cpu / static_cast<double>(frames) * 1e6;
    state.counters["frame_wall_us"] = wall / static_cast<double>(frames) * 1e6;
  }
};

}  // namespace ak::bench
