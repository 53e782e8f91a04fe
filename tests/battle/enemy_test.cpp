// Enemies: the kill at exactly zero hit points and its one payment, a hit before the enemy's
// first frame, freezes that a second hit does not extend, the stage's speed factor on walk and
// animation, strikes on the tower by normal and magic attackers, none from a swing cut off by
// death, the health bar that shows the hit points left, and the roster of enemies in play.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_layout.h"
#include "battle/player_controller.h"
#include "platform/physics/collider_2d.h"

namespace ak::test {
namespace {

class EnemyTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Register();
    Listen();
    battle = LoadBattle();
    battle->Play(Cell({}), 0);
    // No shots: only the test hits.
    for (const auto& archer : battle->players) archer->node()->SetActive(false);
  }
  // Off the field on the left, where no arrow reaches.
  Vec3 OffField() const { return battle->GenPoint->position(); }

  Gameplay* battle = nullptr;
};

TEST_F(EnemyTest, DiesAtZeroHitPointsAndPaysOnce) {
  struct Case {
    float damage;
    bool dies;
  };
  int kills = 0, coin = battle->coin();
  for (Case c : {Case{9.99f, false}, Case{10, true}, Case{15, true}}) {
    EnemyController* enemy = Spawn("dummy", OffField());
    Step();
    Ref<Node> node = enemy->node();
    enemy->takeHit(c.damage, 0.2f);
    EXPECT_EQ(enemy->isDie, c.dies) << c.damage;
    EXPECT_EQ(enemy->GetComponent<Collider2D>()->enabled(), !c.dies) << c.damage;
    if (!c.dies) {
      EXPECT_FLOAT_EQ(enemy->hp, 10 - c.damage);
      Destroy(node.get());
      Step();
      continue;
    }
    enemy->takeHit(5, 0.2f);  // a second blow in the same step changes nothing of the death
    ASSERT_TRUE(Until([&] { return !node; }, 3)) << c.damage;
    Advance(1);
    kills += 1;
    coin += 5;
    EXPECT_EQ(battle->CurrentEnemy(), kills) << c.damage;
    EXPECT_EQ(battle->coin(), coin) << c.damage;
  }
}

TEST_F(EnemyTest, AHitBeforeTheFirstFrameCountsAgainstTheFullHitPoints) {
  // A fixed step runs before the frame's Start, so a skill area can hit a fresh spawn first.
  EnemyController* enemy = Spawn("dummy", OffField());
  enemy->hpMaxFactor = 2;
  enemy->takeHit(5, 0.2f);
  EXPECT_FALSE(enemy->isDie);
  EXPECT_FLOAT_EQ(enemy->hp, 15);
  Step();
  EXPECT_FLOAT_EQ(enemy->hp, 15);
}

TEST_F(EnemyTest, TheHealthBarShowsTheHitPointsLeft) {
  // The drawn width of the enemy's bar, 0 when none is drawn.
  auto barWidth = [&] {
    auto quads = world.drawList().QuadsOf(BattleLayout::HpBarArt);
    return quads.empty() ? 0.0f : quads.front()->Bounds().width;
  };
  EnemyController* probe = Spawn("dummy", OffField());
  Step();
  const float full = barWidth();
  ASSERT_GT(full, 0);
  Destroy(probe->node());
  Step();

  struct Case {
    bool hitBeforeFirstFrame;
    float damage;  // of 110 hit points (a giant's)
  };
  for (Case c : {Case{false, 30}, Case{true, 30}, Case{false, 0}, Case{false, 109}}) {
    SCOPED_TRACE(testing::Message() << c.damage << (c.hitBeforeFirstFrame ? " early" : ""));
    EnemyController* enemy = Spawn("dummy", OffField());
    enemy->hpMaxFactor = 11;
    if (!c.hitBeforeFirstFrame) Step();
    enemy->takeHit(c.damage, 0);
    Step();
    EXPECT_NEAR(barWidth(), full * (110 - c.damage) / 110, 1);
    Destroy(enemy->node());
    Step();
  }
  EnemyController* enemy = Spawn("dummy", OffField());
  Step();
  enemy->takeHit(25, 0);
  Step();
  EXPECT_LT(barWidth(), 0.5f) << "a killed enemy's bar is empty";
}

TEST_F(EnemyTest, AHitDuringAFreezeNeitherExtendsNorRestartsIt) {
  EnemyController* enemy = Spawn("dummy", OffField());
  Step();
  const double start = Time::time();
  enemy->takeHit(1, 0.2f);
  EXPECT_FALSE(enemy->canMove);
  EXPECT_EQ(enemy->SpriteRenderer->color, enemy->colorGetHit);
  EXPECT_EQ(enemy->ani->speed, 0);
  Advance(0.1f);
  enemy->takeHit(1, 0.2f);
  ASSERT_TRUE(Until([&] { return enemy->canMove; }, 1));
  const double frozen = Time::time() - start;
  EXPECT_GE(frozen, 0.2 - 1e-6);
  EXPECT_LE(frozen, 0.2 + kStep);
  EXPECT_FLOAT_EQ(enemy->hp, 8);  // both blows count
  EXPECT_EQ(enemy->SpriteRenderer->color, enemy->colorNormal);
}

TEST_F(EnemyTest, TheStageSpeedFactorWalksThroughoutButAnimatesOnlyUntilTheFirstHit) {
  EnemyController* enemy = Spawn("dummy", OffField());
  enemy->speedMove = 1;
  enemy->speedFactor = 1.5f;
  Step();
  EXPECT_FLOAT_EQ(enemy->ani->speed, 1.5f);
  auto walked = [&](float seconds) {
    float x = enemy->node()->position().x;
    Advance(seconds);
    return enemy->node()->position().x - x;
  };
  EXPECT_NEAR(walked(1), 1.5f, 1e-3f);
  enemy->takeHit(1, 0.25f);
  EXPECT_NEAR(walked(0.25f), 0, 1e-4f);  // frozen: no walk
  Step();
  EXPECT_FLOAT_EQ(enemy->ani->speed, 1.0f);
  EXPECT_NEAR(walked(1), 1.5f, 1e-3f);
}

TEST_F(EnemyTest, NormalAttackersStrikeTheTowerAndMagicOnesNever) {
  Tower* tower = Tower::Instance();
  const float front = content.field.towerX;
  struct Case {
    const char* kind;
    bool hurts;
  };
  for (Case c : {Case{"mage", false}, Case{"dummy", true}}) {
    tower->hpPre = tower->hpMax;
    EnemyController* enemy = Spawn(c.kind, {front - 0.2f, battle->GenPoint->position().y, 0});
    ASSERT_TRUE(Until([&] { return enemy->isAttack; }, 1)) << c.kind;
    const float x = enemy->node()->position().x;
    Advance(2.1f);  // four completed attack animations of 0.5 s
    EXPECT_EQ(enemy->node()->position().x, x) << c.kind;  // it stands at the tower
    const float lost = tower->hpMax - tower->hpPre;
    if (c.hurts) {
      EXPECT_GE(lost, 30) << c.kind;
      EXPECT_FLOAT_EQ(std::fmod(lost, enemy->dame), 0) << c.kind;
    } else {
      EXPECT_EQ(lost, 0) << c.kind;
    }
    Destroy(enemy->node());
    Step();
  }
}

TEST_F(EnemyTest, AnAttackerKilledMidSwingDoesNotStrikeAgain) {
  Tower* tower = Tower::Instance();
  EnemyController* enemy =
      Spawn("dummy", {content.field.towerX - 0.2f, battle->GenPoint->position().y, 0});
  ASSERT_TRUE(Until([&] { return enemy->isAttack; }, 1));
  ASSERT_TRUE(Until([&] { return tower->hpPre < tower->hpMax; }, 1));  // the first strike
  // A third into the next swing: the blow that kills lands long before the swing would end.
  ASSERT_TRUE(Until([&] { return enemy->ani->normalizedTime() >= 0.33f; }, 1));
  ASSERT_LT(enemy->ani->normalizedTime(), 0.5f);
  const float before = tower->hpPre, dame = enemy->dame;
  Ref<Node> node = enemy->node();
  enemy->takeHit(enemy->hp, 0.2f);
  ASSERT_TRUE(Until([&] { return !node; }, 3));
  EXPECT_EQ(tower->hpPre, before);
  EXPECT_EQ(tower->hpMax - before, dame);  // the one completed strike
}

// The roster the autoplay bot reads holds exactly the enemies in play, in the order they came on:
// a hidden enemy leaves it and comes back last, a destroyed one leaves it for good.
TEST_F(EnemyTest, TheRosterHoldsTheEnemiesInPlayInTheOrderTheyCameOn) {
  auto roster = [] {
    std::vector<EnemyController*> live;
    if (auto* r = Engine::Current().FindSystem<EnemyRoster>()) live = r->live();
    return live;
  };
  EnemyController* a = Spawn("dummy", OffField());
  EnemyController* b = Spawn("dummy", OffField());
  EnemyController* c = Spawn("dummy", OffField());
  Step();
  EXPECT_EQ(roster(), (std::vector<EnemyController*>{a, b, c}));
  a->node()->SetActive(false);
  EXPECT_EQ(roster(), (std::vector<EnemyController*>{b, c}));
  a->node()->SetActive(true);
  EXPECT_EQ(roster(), (std::vector<EnemyController*>{b, c, a}));
  Destroy(b->node());
  Step();
  EXPECT_EQ(roster(), (std::vector<EnemyController*>{c, a}));
}

}  // namespace
}  // namespace ak::test
