// RandomHelper: the game's one pseudo-random generator and the draws made from it (integers,
// floats, weighted indexes, coin flips, shuffles). Seed it once with SetSeed to replay a run.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace ak {

class RandomHelper {
 public:
  // Reseeds the generator; every later draw follows from the seed alone.
  static void SetSeed(uint32_t seed);

  // Uniform in [min, max); min when max equals min. A reversed range (max < min) draws from
  // (max, min] instead of failing.
  static int RandInt(int min, int max);
  static int RandInt(int max) { return RandInt(0, max); }

  // min + u * (max - min) with u uniform in [0, 1).
  static float RandFloat(float min, float max);

  // An index drawn with probability proportional to its weight (weights are meant to be >= 0);
  // 0 when all weights are 0 or the list is empty.
  static int Random(const std::vector<int>& values);

  // A fair coin: Random over the weights 50, 50, true on index 0.
  static bool RandBool();

  // Fisher-Yates from the end, drawing one index per swap; lists shorter than 2 draw nothing.
  template <typename List>
  static void Shuffle(List& list) {
    if (list.size() < 2) return;
    for (auto n = list.size(); n > 1;) {
      auto k = static_cast<decltype(n)>(Below(n));
      --n;
      using std::swap;
      swap(list[n], list[k]);
    }
  }

 private:
  // Uniform in [0, span), span >= 1. The mapping from generator words is our own (rejection
  // sampling, not std::uniform_int_distribution) so a seed gives the same game on every
  // standard library.
  static uint64_t Below(uint64_t span);
};

}  // namespace ak
