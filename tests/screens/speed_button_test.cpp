// The play screen's speed button: 1x / 2x as the battle's time scale, remembered across battles;
// the pause stops time at either pace and its close brings back the chosen one; the end popups
// stop time and keep it stopped even when the button's pace is 2x; the held finger's faster fire
// stacks on the pace.
#include <gtest/gtest.h>

#include "battle/player_controller.h"
#include "foundation/setting_service.h"
#include "screens/map_screen.h"
#include "screens_fixture.h"

namespace ak::test {
namespace {

class SpeedButtonTest : public ScreensTest {
 protected:
  void BackToTheMap() {
    TapAndWait("OK");
    ASSERT_GE(Until([&] { return dynamic_cast<UI::MapScreen*>(ui->GetCurrentScreen()); }), 0);
    Run(0.6f);
  }
};

TEST_F(SpeedButtonTest, DoublesThePaceAndPauseAndResumeKeepTheChosenOne) {
  StartBattle(Cell(1));
  Run(0.1f);
  EXPECT_EQ(Time::timeScale(), 1);
  ASSERT_TRUE(Shown("1\u00d7"));
  TapAndWait("1\u00d7");
  EXPECT_EQ(Time::timeScale(), 2);
  EXPECT_TRUE(Shown("2\u00d7"));
  double before = Time::time();
  Run(1);
  EXPECT_NEAR(Time::time() - before, 2, 0.05);  // game time runs twice as fast as real time

  for (const char* close : {"button", "back key"}) {
    SCOPED_TRACE(close);
    TapAndWait("ui/pause");
    EXPECT_EQ(Time::timeScale(), 0);
    Run(0.5f);  // the popup's show transition, on real time
    EXPECT_EQ(Time::timeScale(), 0);
    if (std::string(close) == "button") {
      TapAndWait("OK");
    } else {
      world.PressBack();
    }
    Run(0.4f);
    EXPECT_EQ(Time::timeScale(), 2);
  }

  // The held finger's faster fire is the archers' own pace, on top of the battle's.
  Gameplay* battle = Battle();
  battle->SpeedUp();
  ASSERT_FALSE(battle->players.empty());
  PlayerController* archer = battle->players.front().get();
  EXPECT_FLOAT_EQ(archer->speed, archer->originalSpeed() * 1.35f);
  EXPECT_EQ(Time::timeScale(), 2);
  battle->SlowDown();
  EXPECT_FLOAT_EQ(archer->speed, archer->originalSpeed());

  TapAndWait("2\u00d7");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(SettingService::Instance().GameSpeed(), 1);
}

TEST_F(SpeedButtonTest, TheChosenPaceOutlivesTheBattleAndTheEndPopupsStillStopTime) {
  StartBattle(Cell(1, 3));
  TapAndWait("1\u00d7");
  for (int kill = 0; kill < 3; ++kill) Battle()->CheckWin();
  // The win popup half a second of real time later, game time stopped under it.
  ASSERT_GE(Until([&] { return Shown("Victory!") != nullptr; }), 0);
  EXPECT_EQ(Time::timeScale(), 0);
  Run(1.5f);
  EXPECT_EQ(Time::timeScale(), 0);
  BackToTheMap();
  EXPECT_EQ(Time::timeScale(), 1);  // the map runs at the normal pace
  EXPECT_EQ(SettingService::Instance().GameSpeed(), 2);

  StartBattle(Cell(2));
  Run(0.1f);
  EXPECT_EQ(Time::timeScale(), 2);
  EXPECT_TRUE(Shown("2\u00d7"));
  Battle()->GameOver();
  EXPECT_EQ(Time::timeScale(), 0);
  Run(1);
  EXPECT_EQ(Time::timeScale(), 0);
  // A tap on the button while the battle is stopped changes the choice, not the stop.
  ui->GetCurrentScreen()->node()->GetComponent<UI::PlayScreen>()->btSpeed();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(SettingService::Instance().GameSpeed(), 1);
}

}  // namespace
}  // namespace ak::test
