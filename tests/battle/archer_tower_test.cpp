// The player's side: aiming turns the shooting point, holding speeds the archers up and letting
// go restores their exact pace, an arrow hits one enemy for the profile's damage and comes back
// to the pool, and the tower's pictures follow its hit points down to its fall, its archers
// standing on what is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/arrow_controller.h"
#include "battle/battle_fixture.h"
#include "battle/player_controller.h"

namespace ak::test {
namespace {

class PlayerSideTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Register();
    Listen();
    battle = LoadBattle();
  }
  PlayerController* Archer(size_t i) { return battle->players[i].get(); }

  Gameplay* battle = nullptr;
};

TEST_F(PlayerSideTest, AimingTurnsTheShootingPointsUpTowardsThePoint) {
  battle->Play(Cell({}), 0);
  PlayerController* archer = Archer(0);
  const Vec3 at = archer->pointShoot->position();
  struct Case {
    Vec3 offset;
    float degrees;
  };
  for (Case c :
       {Case{{1, 0, 0}, 270}, Case{{0, 1, 0}, 0}, Case{{-1, 0, 0}, 90}, Case{{0, -2, 0}, 180}}) {
    archer->UpdateTouch(at + c.offset);
    float z = std::fmod(archer->pointShoot->eulerAngles().z + 360.0f, 360.0f);
    EXPECT_NEAR(z, c.degrees, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(archer->direction, at - (at + c.offset));
  }
  // An archer not in play ignores the aim.
  PlayerController* idle = Archer(2);
  ASSERT_FALSE(idle->node()->activeInHierarchy());
  const Vec3 before = idle->pointShoot->eulerAngles();
  battle->UpdateTouchPosition(idle->pointShoot->position() + Vec3{1, 0, 0});
  EXPECT_EQ(idle->pointShoot->eulerAngles(), before);
}

TEST_F(PlayerSideTest, SlowDownRestoresTheExactPaceAfterAnySpeedUp) {
  battle->Play(Cell({}), 1);
  // Archer 1 has just joined: the press in the same frame comes before its first Start.
  battle->SpeedUp();
  Step();
  battle->SpeedUp();  // repeated presses do not compound
  for (size_t i = 0; i < 2; ++i) {
    PlayerController* archer = Archer(i);
    EXPECT_FLOAT_EQ(archer->animator->speed, 1.35f * archer->baseSpeed) << i;
  }
  battle->SlowDown();
  for (size_t i = 0; i < 2; ++i) {
    PlayerController* archer = Archer(i);
    EXPECT_EQ(archer->speed, archer->originalSpeed()) << i;
    EXPECT_EQ(archer->animator->speed, archer->originalSpeed() * archer->baseSpeed) << i;
    EXPECT_EQ(archer->originalSpeed(), 1.0f) << i;
  }
}

TEST_F(PlayerSideTest, AnArrowHitsTheFirstEnemyForTheProfilesDamageAndReturns) {
  Profile()->ArrowLevel = 2;
  battle->Play(Cell({}), 0);
  Archer(0)->node()->SetActive(false);  // only the test's arrow flies
  const float y = battle->GenPoint->position().y;
  EnemyController* near = Spawn("dummy", {0, y, 0});
  EnemyController* far = Spawn("dummy", {-2, y, 0});
  Step();

  ArrowController* arrow = battle->GetArrow();
  ASSERT_NE(arrow, nullptr);
  arrow->node()->SetEulerAngles({0, 0, 90});  // up turned to the left, along the lane
  arrow->node()->SetPosition({2, y, 0});
  arrow->node()->SetActive(true);
  EXPECT_NEAR(arrow->rigi->velocity.x, -content.arrowSpeed, 1e-3f);
  ASSERT_TRUE(Until([&] { return !arrow->node()->activeSelf(); }, 2));
  EXPECT_FLOAT_EQ(near->hp, 10 - 2.25f);
  EXPECT_FLOAT_EQ(far->hp, 10);
  Advance(1);
  EXPECT_FLOAT_EQ(far->hp, 10);  // the arrow is back in the pool, not flying on
  EXPECT_EQ(battle->GetArrow(), arrow);

  // An arrow that misses leaves the field and comes back too.
  arrow->node()->SetEulerAngles({});
  arrow->node()->SetPosition({2, y, 0});
  arrow->node()->SetActive(true);
  EXPECT_TRUE(Until([&] { return !arrow->node()->activeSelf(); }, 2));
  EXPECT_GT(arrow->node()->position().y, 4.5f);
}

TEST_F(PlayerSideTest, TheTowersPicturesFollowItsHitPointsAndItFallsBelowZero) {
  battle->Play(Cell({}), 0);
  Tower* tower = Tower::Instance();
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->node()->name(), "Tower");
  ASSERT_FALSE(heard.towerHp.empty());
  EXPECT_EQ(heard.towerHp.front(), std::make_pair(content.tower.hpMax, content.tower.hpMax));
  tower->hpMax = 100;
  tower->hpPre = 100;
  auto picture = [&] { return tower->spriteRenderer->sprite->name; };
  const std::string intact = content.tower.sprite->name;
  const std::string damaged = content.tower.spriteTower[0]->name;
  const std::string bad = content.tower.spriteTower[1]->name;
  const std::string destroyed = content.tower.spriteTower[2]->name;
  struct Case {
    float hit;
    const std::string& shows;
    bool ended;
  };
  // Halves are exact in binary, so each threshold is met exactly.
  battle->SetupMoreArchers(2);
  std::vector<float> standing;
  for (const auto& archer : battle->players) standing.push_back(archer->node()->position().y);
  ASSERT_EQ(standing.size(), 3u);
  for (Case c : {Case{50, intact, false},      // exactly half: still intact
                 Case{0.5f, damaged, false},   // below half
                 Case{24.5f, damaged, false},  // exactly a quarter
                 Case{0.5f, bad, false},       // below a quarter
                 Case{24.5f, bad, false},      // exactly 0: still standing
                 Case{0.5f, destroyed, true}}) {
    tower->GetHit(c.hit);
    EXPECT_EQ(heard.towerHp.back(), std::make_pair(tower->hpPre, 100.0f));
    EXPECT_EQ(picture(), c.shows) << "at " << tower->hpPre;
    EXPECT_EQ(battle->ended(), c.ended) << "at " << tower->hpPre;
  }
  EXPECT_EQ(heard.loses, 1);

  // The archers came down with the tower: they stand on its rubble, not in the air where its top
  // was, and still on the tower.
  const float height = content.tower.sprite->worldSize().y;
  const float bottom = tower->node()->position().y - height * 0.5f;
  for (size_t i = 0; i < standing.size(); ++i) {
    const float y = battle->players[i]->node()->position().y;
    EXPECT_LT(y, standing[i] - height / 3.2f) << i;
    EXPECT_GT(y, bottom + height / 2) << i;
  }
}

}  // namespace
}  // namespace ak::test
