// The home scene's march: one enemy a second from the first second on, 1.3 times as fast on one
// of three lanes, removed once past the target; a stopped clock stops the procession.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_fixture.h"
#include "battle/home_controller.h"

namespace ak::test {
namespace {

using HomeMarchTest = BattleTest;

TEST_F(HomeMarchTest, OneMarcherASecondAcrossTheSceneUntilTheClockStops) {
  Register();
  LoadScene(BattleTemplates::HomeScene);
  Step();
  HomeController* home = HomeController::Instance();
  ASSERT_NE(home, nullptr);
  const double start = Time::time();
  ASSERT_TRUE(Until([&] { return Enemies().size() == 1; }, 2));
  EXPECT_NEAR(Time::time() - start, 1.0, 2 * kStep);
  Advance(1);
  ASSERT_EQ(Enemies().size(), 2u);

  const Vec3 from = home->GenPoint->position();
  for (EnemyController* marcher : Enemies()) {
    EXPECT_FLOAT_EQ(marcher->speedFactor, HomeController::MarchSpeedFactor);
    float lane = marcher->node()->position().y - from.y;
    EXPECT_TRUE(std::any_of(home->enemyPositions.begin(), home->enemyPositions.end(), [&](float y) {
      return std::abs(y - lane) < 1e-4f;
    })) << lane;
  }

  // Past the target it is gone.
  EnemyController* first = Enemies().front();
  Ref<Node> gone = first->node();
  gone->SetPosition({home->TargetPoint->position().x + 0.01f, from.y, 0});
  Step();
  EXPECT_FALSE(gone);

  // With the clock stopped nobody walks and nobody new comes.
  Time::SetTimeScale(0);
  const size_t marching = Enemies().size();
  const float x = Enemies().front()->node()->position().x;
  Advance(3);
  EXPECT_EQ(Enemies().size(), marching);
  EXPECT_EQ(Enemies().front()->node()->position().x, x);
  Time::SetTimeScale(1);
  Advance(1.05f);
  EXPECT_EQ(Enemies().size(), marching + 1);
}

}  // namespace
}  // namespace ak::test
