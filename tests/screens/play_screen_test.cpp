// The play screen over the real battle: showing it loads the battle scene and starts the cell's
// battle with the profile's archers; the field aims and holds the archers; the kill text, coins
// and tower bar show what the battle reports, also for a tower with no hit points; the hold hint
// comes in a profile's first three battles only, its text clear of the notice's badge.
#include "screens/play_screen.h"

#include <gtest/gtest.h>

#include "battle/player_controller.h"
#include "battle/tower.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"
#include "platform/core/scene_manager.h"
#include "platform/render/camera.h"
#include "screens/coin_element.h"
#include "screens_fixture.h"
#include "support/log_capture.h"
#include "ui/ui_art.h"

namespace ak::test {
namespace {

using PlayScreenTest = ScreensTest;

TEST_F(PlayScreenTest, ShowingItLoadsTheBattleAndStartsTheCellWithTheProfilesArchers) {
  UserInfoService::Instance().PutUserInfo([](auto& info) { info->MoreArcher = 2; });
  ui->ShowElement<UI::CoinElement>();
  ASSERT_GE(Until([&] { return Shown("500") != nullptr; }), 0);  // the coin counter of the map

  Unlock* cell = Cell(7, 12);
  ui->SwitchScreenImmediate<UI::PlayScreen>(ViewArgs{cell});
  Frame();
  EXPECT_EQ(world.engine().scenes().activeScene(), "Gameplay");
  ASSERT_TRUE(Battle());
  EXPECT_FALSE(Battle()->Level());  // loaded, not started yet
  EXPECT_FALSE(Shown("500"));       // hidden at once, before the battle starts
  Frame();
  ASSERT_EQ(Battle()->Level(), cell);
  EXPECT_TRUE(Node::FindInScene("Cell7"));  // the cell outlives the load
  int archers = 0;
  for (const auto& archer : Battle()->players) archers += archer->node()->activeInHierarchy();
  EXPECT_EQ(archers, 3);
  EXPECT_TRUE(Shown("0/12"));  // the battle's first report reached the screen
}

TEST_F(PlayScreenTest, TheFieldAimsOnPressAndDragAndHoldsUntilRelease) {
  StartBattle(Cell(1));
  PlayerController* archer = Battle()->players.front().get();
  const float pace = archer->speed;
  auto aimedAt = [&](Vec2 screen) {
    Vec3 world = Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
    Vec3 aim = Battle()->currentTouchPosition;
    return std::abs(aim.x - world.x) < 1e-4f && std::abs(aim.y - world.y) < 1e-4f;
  };

  world.PressPointer({300, 200});
  Frame();
  EXPECT_TRUE(aimedAt({300, 200}));
  EXPECT_FLOAT_EQ(archer->speed, pace * PlayerController::HoldSpeedFactor);
  world.MovePointer({340, 260});
  Frame();
  world.MovePointer({400, 300});
  Frame();
  EXPECT_TRUE(aimedAt({400, 300}));
  EXPECT_FLOAT_EQ(archer->speed, pace * PlayerController::HoldSpeedFactor);
  world.ReleasePointer({400, 300});
  Frame();
  EXPECT_FLOAT_EQ(archer->speed, pace);

  // A press on a control above the field is the control's, not an aim.
  TapAndWait("ui/pause");
  EXPECT_TRUE(aimedAt({400, 300}));
  EXPECT_FLOAT_EQ(archer->speed, pace);
}

TEST_F(PlayScreenTest, ShowsKillsCoinsAndTheTowerBar) {
  StartBattle(Cell(1, 20));
  EXPECT_TRUE(Shown("0/20"));
  EXPECT_TRUE(Shown("500"));  // the battle starts with the profile's coins
  Battle()->UpdateMoney(11845);
  for (int i = 0; i < 3; ++i) Battle()->CheckWin();
  Frame();
  EXPECT_TRUE(Shown("3/20"));
  EXPECT_TRUE(Shown("12,345"));

  // The tower reports itself: full at the start, then each strike.
  EXPECT_FLOAT_EQ(FillOver("ui/hp_bar_fill"), 1);
  Tower* tower = Tower::Instance();
  ASSERT_TRUE(tower);
  tower->GetHit(tower->hpMax * 0.25f);
  Frame();
  EXPECT_FLOAT_EQ(FillOver("ui/hp_bar_fill"), 0.75f);

  auto* screen = ui->GetScreen<UI::PlayScreen>();
  struct Case {
    float hpPre, hpMax, fill;  // -1: no bar drawn
  } cases[] = {{100, 100, 1}, {50, 100, 0.5f}, {0, 100, -1}, {-30, 100, -1},
               {5, 0, -1},    {0, 0, -1},      {130, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hpPre) + "/" + std::to_string(c.hpMax));
    screen->updateHp(c.hpPre, c.hpMax);
    Frame();
    EXPECT_FLOAT_EQ(FillOver("ui/hp_bar_fill"), c.fill);
  }
}

TEST_F(PlayScreenTest, TheHoldHintComesInTheFirstThreeBattlesOnly) {
  const std::string hint = "HOLD DOWN TO FIGHT FASTER";
  for (int battle = 1; battle <= 4; ++battle) {
    SCOPED_TRACE("battle " + std::to_string(battle));
    ASSERT_GE(Until([&] { return Shown(hint) == nullptr; }), 0);  // the last one has risen away
    StartBattle(Cell(battle));
    EXPECT_EQ(UserInfoService::Instance().GetUserInfo()->PlayCount, battle);
    Run(0.9f);
    EXPECT_FALSE(Shown(hint));  // a second of game time after the start
    float seen = Until([&] { return Shown(hint) != nullptr; }, 0.5f);
    EXPECT_EQ(seen >= 0, battle <= 3) << seen;
  }
}

// The hint lies on the notice's picture right of its "!" badge, which spans x 20 to 64 of the
// picture's 900 (ui/notice.svg), and inside its rounded ends, in every language.
TEST_F(PlayScreenTest, TheHoldHintStandsClearOfTheNoticesBadge) {
  constexpr float kBadgeRight = 64.0f / 900, kRoundEnd = 35.0f / 900;
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    Localize::Instance().SwitchLanguage(language);
    const std::string hint = Localize::Text(LocalizeKeys::HoldToFightFaster);
    UserInfoService::Instance().PutUserInfo([](auto& info) { info->PlayCount = 0; });
    auto backs = [&] { return world.drawList().QuadsOf(UIArt::Notice.name); };
    ASSERT_GE(Until([&] { return backs().empty(); }), 0);  // the last one has risen away
    StartBattle(Cell(1));
    ASSERT_GE(Until([&] { return Shown(hint) != nullptr; }, 1.5f), 0);
    Run(0.3f);  // grown to its full size
    ASSERT_EQ(backs().size(), 1u);
    const Rect back = backs().front()->Bounds();
    const Rect text = Shown(hint)->Bounds();
    EXPECT_GE(text.x, back.x + back.width * kBadgeRight);
    EXPECT_LE(text.x + text.width, back.x + back.width * (1 - kRoundEnd));
    EXPECT_GE(text.y, back.y);
    EXPECT_LE(text.y + text.height, back.y + back.height);
  }
}

TEST_F(PlayScreenTest, WithoutACellNothingStarts) {
  LogCapture log;
  ui->SwitchScreenImmediate<UI::PlayScreen>();
  Run(0.1f);
  EXPECT_NE(world.engine().scenes().activeScene(), "Gameplay");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("without a stage cell"), std::string::npos);
}

}  // namespace
}  // namespace ak::test
