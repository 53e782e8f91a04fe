// RandomHelper: a Mersenne Twister seeded from the clock on first use, and the draws from it.
#include "foundation/random_helper.h"

#include <chrono>
#include <random>

namespace ak {

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(
      static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

void RandomHelper::SetSeed(uint32_t seed) {
  Generator().seed(seed);
}

uint64_t RandomHelper::Below(uint64_t span) {
  std::mt19937& generator = Generator();
  if (span <= (uint64_t{1} << 32)) {
    // Reject the top partial block of 32-bit words so every residue is equally likely.
    const uint64_t words = uint64_t{1} << 32;
    const uint64_t limit = words - words % span;
    uint64_t word;
    do {
      word = generator();
    } while (word >= limit);
    return word % span;
  }
  // Weight sums past 2^32 need two words per draw.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
  uint64_t word;
  do {
    word = (uint64_t{generator()} << 32) | generator();
  } while (word > limit);
  return word % span;
}

int RandomHelper::RandInt(int min, int max) {
  if (max == min) return min;
  if (max > min) {
    const uint64_t span = static_cast<uint64_t>(int64_t{max} - min);
    return static_cast<int>(int64_t{min} + static_cast<int64_t>(Below(span)));
  }
  const uint64_t span = static_cast<uint64_t>(int64_t{min} - max);
  return static_cast<int>(int64_t{min} - static_cast<int64_t>(Below(span)));
}

float RandomHelper::RandFloat(float min, float max) {
  // The top 24 bits give every float step of [0, 1) with equal weight and never 1 itself.
  const float u = static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f);
  return min + u * (max - min);
}

int RandomHelper::Random(const std::vector<int>& values) {
  // Summed in 64 bits: a table of large weights must not overflow into a negative sum.
  int64_t sum = 0;
  for (int weight : values) sum += weight;
  // Like RandInt(0, sum): nothing is drawn when there is nothing to choose from.
  int64_t r = sum > 0 ? static_cast<int64_t>(Below(static_cast<uint64_t>(sum))) : 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (r < values[i]) return static_cast<int>(i);
    r -= values[i];
  }
  return 0;
}

bool RandomHelper::RandBool() {
  return Random({50, 50}) == 0;
}

}  // namespace ak
