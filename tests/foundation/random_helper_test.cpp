// RandomHelper: ranges, weighted picks, shuffles, and that a seed fixes every draw the same way
// on every platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "foundation/random_helper.h"

namespace ak {
namespace {

// The next draw after reseeding with `seed`: what the generator gives when nothing was drawn.
int FreshDraw(uint32_t seed) {
  RandomHelper::SetSeed(seed);
  return RandomHelper::RandInt(0, 1'000'000);
}

TEST(RandomHelper, SeededDrawsAreFixedValues) {
  // Pinned outputs: the standard Mersenne Twister words for seed 42 run through our own mapping,
  // so a change of platform or standard library cannot change a replayed game.
  RandomHelper::SetSeed(42);
  EXPECT_EQ(RandomHelper::RandInt(0, 10), 2);
  EXPECT_EQ(RandomHelper::RandInt(0, 10), 7);
  EXPECT_EQ(RandomHelper::RandInt(10), 6);
  EXPECT_FLOAT_EQ(RandomHelper::RandFloat(0.0f, 1.0f), 0.18343478f);
  EXPECT_EQ(RandomHelper::RandInt(-50, 50), -24);
}

TEST(RandomHelper, SameSeedSameSequence) {
  auto run = [] {
    RandomHelper::SetSeed(2024);
    std::vector<std::string> draws;
    std::vector<int> deck{1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 20; ++i) {
      draws.push_back(std::to_string(RandomHelper::RandInt(-100, 100)));
      draws.push_back(std::to_string(RandomHelper::RandFloat(-1.0f, 1.0f)));
      draws.push_back(std::to_string(RandomHelper::Random({1, 2, 3})));
      draws.push_back(RandomHelper::RandBool() ? "t" : "f");
    }
    RandomHelper::Shuffle(deck);
    for (int card : deck) draws.push_back(std::to_string(card));
    return draws;
  };
  EXPECT_EQ(run(), run());
}

TEST(RandomHelper, RandIntStaysInItsRange) {
  struct Case {
    int min, max, low, high;  // every draw within [low, high]
  };
  const Case cases[] = {
      {3, 3, 3, 3},
      {0, 0, 0, 0},
      {0, 1, 0, 0},
      {-2, 3, -2, 2},
      {5, 2, 3, 5},  // a reversed range draws from (max, min]
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
  };
  RandomHelper::SetSeed(7);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
      int n = RandomHelper::RandInt(c.min, c.max);
      ASSERT_GE(n, c.low) << c.min << ".." << c.max;
      ASSERT_LE(n, c.high) << c.min << ".." << c.max;
      seen.insert(n);
    }
    if (int64_t{c.high} - c.low < 10) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.min << ".." << c.max;
    }
  }
  EXPECT_EQ(RandomHelper::RandInt(0), 0);
}

TEST(RandomHelper, RandFloatStaysInItsRange) {
  RandomHelper::SetSeed(11);
  for (int i = 0; i < 1000; ++i) {
    float f = RandomHelper::RandFloat(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LT(f, 4.0f);
  }
}

TEST(RandomHelper, RandomPicksByWeight) {
  RandomHelper::SetSeed(3);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(RandomHelper::Random({0, 0, 5}), 2);
  EXPECT_EQ(RandomHelper::Random({0, 0, 0}), 0);
  EXPECT_EQ(RandomHelper::Random({}), 0);

  // Proportions over many seeded draws: 1 : 3 : 0 : 6.
  int counts[4] = {};
  for (int i = 0; i < 10000; ++i) ++counts[RandomHelper::Random({1, 3, 0, 6})];
  EXPECT_NEAR(counts[0], 1000, 150);
  EXPECT_NEAR(counts[1], 3000, 250);
  EXPECT_EQ(counts[2], 0);
  EXPECT_NEAR(counts[3], 6000, 300);

  // Weights whose sum passes INT_MAX still pick both sides.
  std::set<int> picked;
  for (int i = 0; i < 50; ++i) picked.insert(RandomHelper::Random({INT_MAX, INT_MAX}));
  EXPECT_EQ(picked, (std::set<int>{0, 1}));
}

TEST(RandomHelper, EmptyOrZeroWeightsDrawNothing) {
  const int expected = FreshDraw(99);
  RandomHelper::SetSeed(99);
  RandomHelper::Random({});
  RandomHelper::Random({0, 0});
  RandomHelper::RandInt(4, 4);
  EXPECT_EQ(RandomHelper::RandInt(0, 1'000'000), expected);
}

TEST(RandomHelper, RandBoolIsAFairCoin) {
  RandomHelper::SetSeed(5);
  int heads = 0;
  for (int i = 0; i < 10000; ++i) heads += RandomHelper::RandBool() ? 1 : 0;
  EXPECT_NEAR(heads, 5000, 250);
}

TEST(RandomHelper, ShuffleOfFewerThanTwoElementsDrawsNothing) {
  const int expected = FreshDraw(123);
  RandomHelper::SetSeed(123);
  std::vector<int> one{42};
  std::vector<int> none;
  RandomHelper::Shuffle(one);
  RandomHelper::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{42});
  EXPECT_EQ(RandomHelper::RandInt(0, 1'000'000), expected);
}

TEST(RandomHelper, ShuffleIsAPermutationAndReachesEveryOrder) {
  RandomHelper::SetSeed(17);
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> list{1, 2, 3};
    RandomHelper::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    orders.insert(list);
  }
  EXPECT_EQ(orders.size(), 6u);
}

}  // namespace
}  // namespace ak
