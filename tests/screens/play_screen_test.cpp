// The play screen as a player meets it: showing it loads the battle scene and starts the battle
// of the cell with the profile's archers; the field relays aim and hold; the kill text, coins and
// tower bar show what the battle reports, also for a tower with no hit points.
#include "screens/play_screen.h"

#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "screens_fixture.h"
#include "system/log_capture.h"
#include "ui/coin_element.h"

namespace ak::test {
namespace {

constexpr Color kHpFill{0.80f, 0.18f, 0.16f, 1};

using PlayScreenTest = ScreensTest;

TEST_F(PlayScreenTest, ShowingItLoadsTheBattleAndStartsTheCellWithTheProfilesArchers) {
  UserInfoService::Instance().PutUserInfo([](auto& info) { info->MoreArcher = 2; });
  ui->ShowElement<UI::CoinElement>();
  ASSERT_GE(Until([&] { return Shown("500") != nullptr; }), 0);  // the coin counter of the map

  Unlock* cell = Cell(7);
  ui->SwitchScreenImmediate<UI::PlayScreen>(ViewArgs{cell});
  EXPECT_TRUE(battle.empty());  // the scene is not there yet
  Frame();
  EXPECT_EQ(world.engine().scenes().activeScene(), "Gameplay");
  EXPECT_FALSE(Shown("500"));  // hidden at once, before the battle starts
  Frame();
  EXPECT_EQ(battle, (Calls{"Play:7:2"}));
  EXPECT_TRUE(Node::FindInScene("Battle"));
  EXPECT_TRUE(Node::FindInScene("Cell7"));  // the cell outlives the load
}

TEST_F(PlayScreenTest, TheFieldAimsOnPressAndDragAndHoldsUntilRelease) {
  StartBattle(Cell(1));
  battle.clear();
  world.PressPointer({300, 200});
  Frame();
  world.MovePointer({340, 260});
  Frame();
  world.MovePointer({400, 300});
  Frame();
  world.ReleasePointer({400, 300});
  Frame();
  EXPECT_EQ(battle, (Calls{"UpdateTouch:300,200", "SpeedUp", "UpdateTouch:340,260",
                           "UpdateTouch:400,300", "SlowDown"}));

  // A press on a control above the field is the control's, not an aim.
  battle.clear();
  TapAndWait("II");
  EXPECT_TRUE(battle.empty()) << battle.front();
}

TEST_F(PlayScreenTest, ShowsKillsCoinsAndTheTowerBar) {
  StartBattle(Cell(1));
  auto* screen = ui->GetScreen<UI::PlayScreen>();
  screen->UpdateKill(3, 20);
  screen->UpdateMoney(12345);
  Frame();
  EXPECT_TRUE(Shown("3/20"));
  EXPECT_TRUE(Shown("12,345"));

  struct Case {
    float hpPre, hpMax, fill;  // -1: no bar drawn
  } cases[] = {{100, 100, 1}, {50, 100, 0.5f}, {0, 100, -1}, {-30, 100, -1},
               {5, 0, -1},    {0, 0, -1},      {130, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hpPre) + "/" + std::to_string(c.hpMax));
    screen->updateHp(c.hpPre, c.hpMax);
    Frame();
    EXPECT_FLOAT_EQ(FillOf(kHpFill), c.fill);
  }
}

TEST_F(PlayScreenTest, WithoutACellNothingStarts) {
  LogCapture log;
  ui->SwitchScreenImmediate<UI::PlayScreen>();
  Run(0.1f);
  EXPECT_TRUE(battle.empty());
  EXPECT_NE(world.engine().scenes().activeScene(), "Gameplay");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("without a stage cell"), std::string::npos);
}

}  // namespace
}  // namespace ak::test
