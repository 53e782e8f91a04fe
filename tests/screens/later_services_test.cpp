// The first forms of the services the battle hands its end to, and of the map screen: the rating
// flag raised on the chosen stages while the player has accepted fewer than two prompts and
// stored with the profile; the one ad manager answering that nothing is loaded; the event log
// lines; the map's way back to a home screen, when there is one.
#include <gtest/gtest.h>

#include "ads/admob_manager.h"
#include "ads/analytics.h"
#include "screens/map_screen.h"
#include "screens_fixture.h"
#include "support/log_capture.h"
#include "ui/ui_framework_templates.h"

namespace ak::test {
namespace {

using LaterServicesTest = ScreensTest;

TEST_F(LaterServicesTest, AWinOnAChosenStageFlagsTheRatingPromptUntilTwoWereAccepted) {
  struct Case {
    int stage, clickRateCount;
    bool flagged;
  } cases[] = {{5, 0, true},  {15, 1, true},  {25, 0, true}, {15, 2, false},
               {6, 0, false}, {24, 0, false}, {5, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", accepted " +
                 std::to_string(c.clickRateCount));
    UserInfoService::Instance().PutUserInfo([&](const std::shared_ptr<UserInfo>& info) {
      info->ShowRatePopup = false;
      info->ClickRateCount = c.clickRateCount;
    });
    Settle();
    RateService::Instance().OnWin(c.stage);
    EXPECT_EQ(UserInfoService::Instance().GetUserInfo()->ShowRatePopup, c.flagged);
    Settle();
    std::vector<std::string> stored = StoredValues("UserInfo");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].find("\"ShowRatePopup\":true") != std::string::npos, c.flagged)
        << stored[0];
  }
}

TEST_F(LaterServicesTest, TheAdManagerIsOneObjectThatHasNothingLoaded) {
  InfoLines lines("AdmobManager# ");
  AdmobManager* ads = AdmobManager::CreateInstanceIfNot();
  ASSERT_TRUE(ads);
  EXPECT_EQ(AdmobManager::CreateInstanceIfNot(), ads);
  Node* duplicate = Node::Create("AnotherAdmobManager");
  duplicate->AddComponent<AdmobManager>();
  EXPECT_EQ(AdmobManager::Instance(), ads);
  EXPECT_FALSE(Node::FindInScene("AnotherAdmobManager"));

  std::vector<bool> answers;
  ads->ShowRewarded([&](bool earned) { answers.push_back(earned); });
  EXPECT_EQ(answers, std::vector<bool>{false});  // before ShowRewarded returned
  ads->ShowInterstitial();
  EXPECT_EQ(lines.lines(), (Calls{"AdmobManager# ShowRewarded,NotLoaded",
                                  "AdmobManager# ShowInterstitial,NotLoaded"}));
  // It stays across scene loads, as the battle's end may ask for an ad on the way home.
  StartBattle(Cell(1));
  EXPECT_EQ(AdmobManager::Instance(), ads);
}

TEST_F(LaterServicesTest, EventsAreLoggedByName) {
  InfoLines lines("Analytics# ");
  Analytics::Instance().LogEvent(EventLog::LoseStage1);
  Analytics::Instance().LogEvent(CommonEventLog::ClickRate);
  Analytics::Instance().LogEvent("Execute MainTutorial");
  EXPECT_EQ(lines.lines(), (Calls{"Analytics# LoseStage1", "Analytics# ClickRate",
                                  "Analytics# Execute MainTutorial"}));
}

class HomeScreen : public UI::Screen {};

TEST_F(LaterServicesTest, TheMapGoesBackHomeWhenThereIsAHomeScreen) {
  ui->SwitchScreenImmediate<UI::MapScreen>();
  Frame();
  {
    LogCapture log;
    TapAndWait("Back");
    Run(1);
    EXPECT_TRUE(dynamic_cast<UI::MapScreen*>(ui->GetCurrentScreen()));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no home screen"), std::string::npos);
  }
  world.engine().resources().RegisterPrefab("Screen/HomeScreen", [](Node* parent) {
    Node* root = UIBuild::Stretched("HomeScreen", parent);
    root->AddComponent<HomeScreen>();
    UIBuild::Label("Title", root, {400, 80}, {}, "Home", 40);
    return root;
  });
  TapAndWait("Back");
  Run(1);
  EXPECT_TRUE(dynamic_cast<HomeScreen*>(ui->GetCurrentScreen()));
  EXPECT_TRUE(Shown("Home"));
  EXPECT_FALSE(Shown("Buy archer"));  // the map has gone
}

}  // namespace
}  // namespace ak::test
