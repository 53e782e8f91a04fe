// The end of a battle through the UI: a won battle's popup half a second after the last kill, with
// game time stopped, the kill count-up after its transition and the tutorial's two events; a lost
// battle's popup at once; OK on either fading back to the map in the home scene with game time
// running again, and no popup of the battle left over it; the profile, the interstitial request and
// the rating flag the end hands on. And the coin popup's count-up.
#include <gtest/gtest.h>

#include "screens/increase_coin_popup.h"
#include "screens/map_screen.h"
#include "screens/win_popup.h"
#include "screens_fixture.h"

namespace ak::test {
namespace {

class EndPopupsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ListenTutorial();
  }
  // Taps OK and waits for the fade back to the map to have finished.
  void BackToTheMap() {
    TapAndWait("OK");
    ASSERT_GE(Until([&] { return dynamic_cast<UI::MapScreen*>(ui->GetCurrentScreen()); }), 0);
    Run(0.6f);
  }
};

TEST_F(EndPopupsTest, AWinShowsItsPopupHalfASecondLaterCountsTheKillsAndReturnsToTheMap) {
  InfoLines ads("AdmobManager# ");
  StartBattle(Cell(5, 20));
  for (int kill = 1; kill < 20; ++kill) Battle()->CheckWin();
  Frame();
  EXPECT_FALSE(Battle()->ended());
  Battle()->CheckWin();  // the 20th: won
  EXPECT_NEAR(Until([&] { return Shown("Victory!") != nullptr; }), 0.5f + kDt, 0.015f);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(audio().PlayCount("win"), 1);
  EXPECT_EQ(heard, (Calls{"ShowEndGamePopup"}));
  EXPECT_EQ(world.drawList().QuadsOf("ui/stars_3").size(), 1u);
  EXPECT_EQ(ads.lines(), (Calls{"AdmobManager# ShowInterstitial,NotLoaded"}));

  // The count waits for the 0.3 s transition, then runs a second of real time.
  Run(0.25f);
  EXPECT_TRUE(Shown("0"));
  float finished = Until([&] { return heard.size() == 2; });
  EXPECT_NEAR(finished, 0.05f + 1.0f, 0.03f);
  EXPECT_EQ(heard.back(), "ShowEndGamePopupFinish:true");
  EXPECT_TRUE(Shown("20"));

  // What the end handed on: coins, cleared stage, the interstitial counter and the rating flag.
  std::shared_ptr<UserInfo> info = UserInfoService::Instance().GetUserInfo();
  EXPECT_EQ(info->MaxStage, 5);
  EXPECT_EQ(info->InterstitialCounter, 0);
  EXPECT_TRUE(info->ShowRatePopup);

  BackToTheMap();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(world.engine().scenes().activeScene(), "Home");
  EXPECT_FALSE(Shown("Victory!"));
  EXPECT_EQ(heard.back(), "ShowMapScreen");
  EXPECT_TRUE(Shown("Buy archer"));  // the map on display
  EXPECT_TRUE(Shown("500"));         // the coin counter is back
  bool homeMusic = false;
  for (const auto& voice : audio().Audible()) homeMusic |= voice.clip == "home";
  EXPECT_TRUE(homeMusic);
}

TEST_F(EndPopupsTest, ALossShowsItsPopupAtOnceAndReturnsToTheMap) {
  InfoLines events("Analytics# ");
  StartBattle(Cell(1));
  Battle()->GameOver();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(heard, (Calls{"ShowEndGamePopup"}));
  Frame();
  EXPECT_TRUE(Shown("Defeat"));
  EXPECT_EQ(audio().PlayCount("lose"), 1);
  float finished = Until([&] { return heard.size() == 2; });
  EXPECT_NEAR(finished, 0.3f, 0.02f);  // right after the show transition
  EXPECT_EQ(heard.back(), "ShowEndGamePopupFinish:false");
  EXPECT_EQ(events.lines(), (Calls{"Analytics# Play", "Analytics# Lose", "Analytics# LoseStage1"}));

  Battle()->Win();  // too late: the battle ended once
  Run(1);
  EXPECT_FALSE(Shown("Victory!"));
  EXPECT_EQ(UserInfoService::Instance().GetUserInfo()->MaxStage, 0);

  BackToTheMap();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(world.engine().scenes().activeScene(), "Home");
  EXPECT_EQ(heard.back(), "ShowMapScreen");
}

TEST_F(EndPopupsTest, AClosedWinPopupAnnouncesNothingMore) {
  StartBattle(Cell(2, 3));
  Battle()->Win();
  ASSERT_GE(Until([&] { return Shown("Victory!") != nullptr; }), 0);
  Run(0.5f);  // counting
  ui->Back();
  Run(2);
  EXPECT_EQ(heard, (Calls{"ShowEndGamePopup", "ShowMapScreen"}));
}

TEST_F(EndPopupsTest, APauseJustBeforeTheWinPopupDoesNotFollowThePlayerHome) {
  StartBattle(Cell(2, 1));
  Battle()->CheckWin();  // the only kill: the win popup comes half a second later
  Run(0.1f);
  TapAndWait("ui/pause");
  ASSERT_TRUE(Shown("Settings"));
  ASSERT_GE(Until([&] { return Shown("Victory!") != nullptr; }), 0);
  Run(1.5f);  // the kill count
  // OK on the win popup, the topmost of the two OK buttons.
  const DrawCommand* ok = nullptr;
  for (const DrawCommand* run : world.drawList().TextRuns())
    if (run->text == "OK") ok = run;
  ASSERT_TRUE(ok);
  world.PressPointer(ok->position);
  world.ReleasePointer(ok->position);
  ASSERT_GE(Until([&] { return dynamic_cast<UI::MapScreen*>(ui->GetCurrentScreen()); }), 0);
  Run(1);
  EXPECT_FALSE(Shown("Settings"));
  EXPECT_EQ(ui->openPopupCount(), 0u);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(Shown("Buy archer"));  // the map, and nothing over it takes the taps
}

TEST_F(EndPopupsTest, TheCoinPopupCountsUpToTheWholeGain) {
  struct Case {
    int32_t gain;
    const char* last;
  } cases[] = {{1000, "+ 1,000"}, {0, "+ 0"}, {16777217, "+ 16,777,217"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    Calls shown;
    ui->ShowPopup<UI::IncreaseCoinPopup>(ViewArgs{c.gain});
    for (int frame = 0; frame < 90; ++frame) {
      Frame();
      for (const DrawCommand* run : world.drawList().TextRuns())
        if (run->text.rfind("+ ", 0) == 0 && (shown.empty() || shown.back() != run->text))
          shown.push_back(run->text);
      if (frame == 39 && c.gain == 1000) {
        ASSERT_FALSE(shown.empty());
        std::string digits = shown.back().substr(2);
        std::erase(digits, ',');
        EXPECT_NEAR(std::stoi(digits), 500, 15) << shown.back();  // halfway through 0.8 s
      }
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.last);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
    ui->Back();
    Run(0.5f);
  }
}

}  // namespace
}  // namespace ak::test
