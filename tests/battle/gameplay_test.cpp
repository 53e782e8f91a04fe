// The battle's flow: scheduled spawns and the win on the last death, a stage without enemies,
// the end handler's one run and what it writes and shows, the hint of the first battles, the ice
// skill's lower field and the arrow pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "battle/arrow_controller.h"
#include "battle/battle_fixture.h"
#include "battle/player_controller.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

namespace ak::test {
namespace {

class GameplayTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Register();
    Listen();
  }
  bool Heard(const std::string& event) const {
    return std::count(heard.events.begin(), heard.events.end(), event) > 0;
  }
};

TEST_F(GameplayTest, SchedulesEverySpawnAndWinsOnTheLastDeath) {
  Gameplay* battle = LoadBattle();
  ASSERT_NE(battle, nullptr);
  battle->Play(Cell({{"dummy", 2}, {"mage", 1}}), 0);
  EXPECT_EQ(battle->TotalEnemy(), 3);
  ASSERT_FALSE(heard.kills.empty());
  EXPECT_EQ(heard.kills.front(), std::make_pair(0, 3));

  // Three spawns a quarter second apart, each on one of the five lanes, and no more.
  ASSERT_TRUE(Until([&] { return Enemies().size() == 3; }, 2));
  Advance(2);
  std::vector<EnemyController*> enemies = Enemies();
  ASSERT_EQ(enemies.size(), 3u);
  const float laneY = battle->GenPoint->position().y;
  for (EnemyController* enemy : enemies) {
    float offset = enemy->node()->position().y - laneY;
    EXPECT_TRUE(std::any_of(battle->enemyPositions.begin(), battle->enemyPositions.end(),
                            [&](float lane) { return std::abs(lane - offset) < 1e-4f; }))
        << offset;
  }

  enemies[0]->takeHit(100, 0);
  enemies[1]->takeHit(100, 0);
  ASSERT_TRUE(Until([&] { return battle->CurrentEnemy() == 2; }, 3));
  EXPECT_FALSE(battle->ended());
  enemies[2]->takeHit(100, 0);
  ASSERT_TRUE(Until([&] { return battle->ended(); }, 3));
  EXPECT_TRUE(battle->won());
  EXPECT_EQ(heard.kills.back(), std::make_pair(3, 3));
  EXPECT_EQ(battle->coin(), 500 + 3 * 5);
}

TEST_F(GameplayTest, AStageWithoutEnemiesNeverWinsOnlyTheTowerEndsIt) {
  Gameplay* battle = LoadBattle();
  battle->Play(Cell({}), 0);
  EXPECT_EQ(heard.kills.front(), std::make_pair(0, 0));
  Advance(20);
  EXPECT_FALSE(battle->ended());
  Tower::Instance()->GetHit(Tower::Instance()->hpMax + 1);
  EXPECT_TRUE(battle->ended());
  EXPECT_FALSE(battle->won());
}

TEST_F(GameplayTest, TheEndHandlerRunsOnceWritesTheProfileAndShowsTheWinLater) {
  Gameplay* battle = LoadBattle();
  battle->Play(Cell({}, 4), 0);
  EXPECT_EQ(Profile()->PlayCount, 1);
  battle->UpdateMoney(40);
  EXPECT_EQ(heard.money.back(), 540);
  EXPECT_EQ(Profile()->Coin, 500);  // nothing is stored before the end

  battle->Win();
  EXPECT_EQ(Profile()->Coin, 540);
  EXPECT_EQ(Profile()->MaxStage, 4);
  EXPECT_EQ(Profile()->InterstitialCounter, 0);
  EXPECT_EQ(heard.rated, std::vector<int>{4});
  EXPECT_TRUE(Heard("Win"));
  // The popup and the advert wait half a second of real time, even with game time stopped.
  Time::SetTimeScale(0);
  Advance(0.45f);
  EXPECT_EQ(heard.wins, 0);
  EXPECT_EQ(heard.interstitials, 0);
  Advance(0.1f);
  EXPECT_EQ(heard.wins, 1);
  EXPECT_EQ(heard.interstitials, 1);
  Time::SetTimeScale(1);

  // Later ends, a fall of the tower included, change nothing.
  battle->UpdateMoney(100);
  battle->GameOver();
  Tower::Instance()->GetHit(1000);
  battle->Win();
  battle->CheckWin();
  Advance(1);
  EXPECT_EQ(heard.wins, 1);
  EXPECT_EQ(heard.loses, 0);
  EXPECT_EQ(heard.interstitials, 1);
  EXPECT_EQ(Profile()->Coin, 540);
  EXPECT_FALSE(Heard("Lose"));

  // Closing the popup goes home: the map is shown and the home scene loaded.
  ASSERT_TRUE(heard.closeWin);
  heard.closeWin();
  Step();
  EXPECT_EQ(heard.maps, 1);
  EXPECT_EQ(world.engine().scenes().activeScene(), BattleTemplates::HomeScene);
}

TEST_F(GameplayTest, ALossKeepsTheCoinsAndShowsItsPopupAtOnce) {
  Profile()->InterstitialCounter = 7;  // whatever it was, a finished battle resets it
  Gameplay* battle = LoadBattle();
  battle->Play(Cell({}, 1), 0);
  battle->UpdateMoney(25);
  battle->GameOver();
  EXPECT_EQ(heard.loses, 1);
  EXPECT_EQ(Profile()->Coin, 525);
  EXPECT_EQ(Profile()->MaxStage, 0);
  EXPECT_EQ(Profile()->InterstitialCounter, 0);
  EXPECT_TRUE(heard.rated.empty());
  EXPECT_TRUE(Heard("Lose"));
  EXPECT_TRUE(Heard("LoseStage1"));
  Advance(0.6f);
  EXPECT_EQ(heard.interstitials, 1);
  EXPECT_EQ(heard.wins, 0);
}

TEST_F(GameplayTest, CoinsAndCountersStopAtTheirLimitInsteadOfWrapping) {
  constexpr int32_t top = std::numeric_limits<int32_t>::max();
  Profile()->Coin = top - 47;
  Profile()->PlayCount = top;
  Profile()->InterstitialCounter = top;
  Gameplay* battle = LoadBattle();
  battle->Play(Cell({}, 1), 0);
  EXPECT_EQ(Profile()->PlayCount, top);
  battle->UpdateMoney(100);
  EXPECT_EQ(battle->coin(), top);
  battle->GameOver();
  EXPECT_EQ(Profile()->Coin, top);
  EXPECT_EQ(Profile()->InterstitialCounter, 0);  // past the target: the advert is due
}

TEST_F(GameplayTest, TheHintShowsInTheFirstThreeBattlesOnly) {
  std::vector<size_t> hintsAfter;
  for (int battle = 1; battle <= 4; ++battle) {
    Gameplay* gameplay = LoadBattle();
    gameplay->Play(Cell({}, battle), 0);
    Advance(0.9f);
    EXPECT_EQ(heard.hints.size(), std::min(battle - 1, 3)) << "battle " << battle;
    Advance(0.2f);
    hintsAfter.push_back(heard.hints.size());
  }
  EXPECT_EQ(hintsAfter, (std::vector<size_t>{1, 2, 3, 3}));
  EXPECT_EQ(heard.hints.front(), Localize::Text(LocalizeKeys::HoldToFightFaster));
  EXPECT_EQ(Profile()->PlayCount, 4);
}

TEST_F(GameplayTest, IceLandsOnlyOnTheLowerField) {
  Gameplay* battle = LoadBattle();
  battle->Play(Cell({}), 0);
  struct Case {
    Skill skill;
    float y;
    bool fires;
    const char* area;
  };
  for (Case c :
       {Case{Skill::ice, -0.2f, true, "Skill_ice"}, Case{Skill::ice, -0.19f, false, "Skill_ice"},
        Case{Skill::boom, 2.0f, true, "Skill_boom"}}) {
    Advance(4);  // earlier areas are gone
    ASSERT_EQ(Node::FindInScene(c.area), nullptr);
    battle->currentTouchPosition = {1, c.y, 0};
    EXPECT_EQ(battle->PlaySkill(c.skill), c.fires) << c.area << " at " << c.y;
    Node* area = Node::FindInScene(c.area);
    EXPECT_EQ(area != nullptr, c.fires) << c.area << " at " << c.y;
    if (area) {
      EXPECT_EQ(area->position(), battle->currentTouchPosition);
    }
  }
}

TEST_F(GameplayTest, ThePoolHandsOutAnArrowAgainOnceItIsBack) {
  Gameplay* battle = LoadBattle();
  battle->Play(Cell({}), 0);
  // The archer's own shots go through the same pool; stop it so only this test takes arrows.
  battle->players.front()->node()->SetActive(false);
  ASSERT_TRUE(battle->ArrowList.empty());

  ArrowController* first = battle->GetArrow();
  ASSERT_NE(first, nullptr);
  first->node()->SetActive(true);  // in flight
  ArrowController* second = battle->GetArrow();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->node()->activeSelf());
  EXPECT_EQ(battle->ArrowList.size(), 2u);

  first->node()->SetActive(false);  // back in the pool
  second->node()->SetActive(true);
  EXPECT_EQ(battle->GetArrow(), first);
  EXPECT_EQ(battle->ArrowList.size(), 2u);  // the pool grows only when every arrow flies
}

TEST_F(GameplayTest, ExtraArchersJoinAndOnlyTheFirstPlaysTheShotSound) {
  Gameplay* battle = LoadBattle();
  ASSERT_EQ(battle->players.size(), 3u);
  for (const auto& archer : battle->players) EXPECT_FALSE(archer->node()->activeSelf());
  battle->Play(Cell({}), 5);  // more than the tower holds: every archer, and no further
  for (size_t i = 0; i < battle->players.size(); ++i) {
    EXPECT_TRUE(battle->players[i]->node()->activeSelf()) << i;
    EXPECT_EQ(battle->players[i]->ShootSound, i == 0) << i;
  }
}

}  // namespace
}  // namespace ak::test
