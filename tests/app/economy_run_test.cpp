// Economy runs: a new profile plays the lowest stage it has not beaten and buys by its rule; the
// coins always add up, and saving for the next arrow buys nothing else while one is on sale.
#include <gtest/gtest.h>

#include "app/economy_run.h"

namespace ak {
namespace {

std::vector<EconomyBattle> Road(BuyRule rule, int battles) {
  SimOptions options;
  options.seed = 2;
  options.bot = BotKind::hold;
  EconomyRun run(options, rule, battles);
  return run.Run();
}

TEST(EconomyRun, PlaysTheLowestUnbeatenStageAndTheCoinsAddUp) {
  for (BuyRule rule : {BuyRule::spend, BuyRule::save}) {
    std::vector<EconomyBattle> road = Road(rule, 4);
    ASSERT_EQ(road.size(), 4u);
    int beaten = 0;
    for (const EconomyBattle& b : road) {
      EXPECT_EQ(b.result.stage, beaten + 1);
      if (b.result.win) beaten = b.result.stage;
      EXPECT_EQ(b.coinsAfter, 500 + b.earned - b.spent);
      EXPECT_EQ(b.owned, b.spent);  // a new profile's ice is free; all else was bought
      EXPECT_GE(b.coinsAfter, 0);
    }
    // Stage 1 pays 50: with the starting 500 the cheapest upgrade on sale is the ice's level.
    EXPECT_EQ(road[0].bought, std::vector<std::string>{"ice 1"});
  }
}

TEST(EconomyRun, SavingForTheArrowBuysNothingElseWhileOneIsOnSale) {
  // Arrow 2 (900) is on sale from stage 5: the saver waits for it, the spender first takes the
  // cheaper level of the ice (500).
  auto purchases = [](BuyRule rule) {
    std::vector<std::string> all;
    for (const EconomyBattle& b : Road(rule, 14))
      all.insert(all.end(), b.bought.begin(), b.bought.end());
    return all;
  };
  EXPECT_EQ(purchases(BuyRule::save), (std::vector<std::string>{"ice 1", "arrow 1", "arrow 2"}));
  EXPECT_EQ(purchases(BuyRule::spend),
            (std::vector<std::string>{"ice 1", "arrow 1", "ice 2", "arrow 2"}));
}

}  // namespace
}  // namespace ak
