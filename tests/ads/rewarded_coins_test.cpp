// What the player sees of advertising: the free-coin action and popups paying 1000 coins with
// the count-up popup (or nothing when the video was closed early), the top bar's coin button, the
// interstitial asked for half a second after every battle, the ads file and the off switch.
#include <gtest/gtest.h>

#include "ads/ads_config.h"
#include "ads_fixture.h"
#include "foundation/formatter.h"
#include "platform/system/application.h"
#include "platform/system/preference_store.h"
#include "progression/level_up_arrow.h"
#include "progression/watch_video.h"
#include "screens/home_screen_templates.h"
#include "screens/map_screen.h"
#include "screens/not_enough_coin_popup.h"

namespace ak::test {
namespace {

// Built with the game's own formatter, so the digit grouping is not fixed here. The popup after a
// payment shows this text, and so does the offer in VideoRewardPopup.
const std::string kPaid = "+ " + Formatter::FormatNumber(1000);

// Reads the balance afresh on each call, so a test can compare before and after without knowing
// the starting amount.
int Coin() {
  return UserInfoService::Instance().GetUserInfo()->Coin;
}

TEST_F(AdsTest, WatchVideoPaysAThousandCoinsOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    bool earned;
    int paid;
  } cases[] = {{true, 1000}, {false, 0}};
  RewardedReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earned ? "watched to the end" : "closed early");
    // Gives the reload that follows the first case's callback time to fill, so the second case has
    // a video to open.
    Run(0.1f);
    int before = Coin();
    int successes = 0;
    // The temporary pointer is gone when Execute returns, long before the video ends, so the
    // success callback must not depend on the caller keeping the action.
    std::make_shared<WatchVideo>()->Execute([&] { ++successes; });
    ASSERT_TRUE(network->open);
    Frame();
    network->Finish(c.earned);
    // Covers the 0.1 s between the close of the video and the reward callback.
    Run(0.2f);
    EXPECT_EQ(Coin(), before + c.paid);
    EXPECT_EQ(successes, 1);  // success in every case
    Run(1);
    EXPECT_EQ(Shown(kPaid) != nullptr, c.earned);
    if (c.earned) {
      // The popup has to be dismissed here, or the closed-early case that follows would still find
      // its text on display.
      ASSERT_TRUE(Shown("OK"));
      TapAndWait("OK");
      Run(0.5f);
    }
  }
}

// With nothing loaded the manager answers false before ShowRewarded returns, which is why the
// success count is already 1 with no frame run.
TEST_F(AdsTest, WatchVideoWithNoVideoPaysNothingAndStillSucceeds) {
  network->defaultResult = false;
  Manager({.rewarded = {"a"}});
  int before = Coin();
  int successes = 0;
  std::make_shared<WatchVideo>()->Execute([&] { ++successes; });
  EXPECT_EQ(successes, 1);  // at once
  Run(0.5f);
  EXPECT_EQ(Coin(), before);
  EXPECT_FALSE(Shown(kPaid));
}

TEST_F(AdsTest, TheFreeCoinPopupsOfferTheVideoAndPay) {
  struct Case {
    const char* name;
    // ShowPopup takes the popup class as a template argument, so each case carries a function that
    // names its own class.
    std::function<void(UIController*)> open;
    std::string text;
  } cases[] = {
      {"video reward", [](UIController* ui) { ui->ShowPopup<UI::VideoRewardPopup>(); }, kPaid},
      {"not enough coin", [](UIController* ui) { ui->ShowPopup<UI::NotEnoughCoinPopup>(); },
       "Not enough coin\nWatch video to get\n" + Formatter::FormatNumber(1000) + " free coin"},
  };
  RewardedReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = Coin();
    c.open(ui);
    Run(0.5f);
    EXPECT_TRUE(Shown(c.text));
    TapAndWait("Watch video");
    ASSERT_TRUE(network->open);
    network->Finish(true);
    // Long enough for the delayed reward callback, the coin popup's appearance and the reload that
    // the next case needs.
    Run(1.2f);
    EXPECT_EQ(Coin(), before + 1000);
    EXPECT_TRUE(Shown(kPaid));
    // The coin popup opened over the offer, so it is closed first. Both must be gone before the
    // next case looks for its own text.
    TapAndWait("OK");     // the coin popup
    TapAndWait("Close");  // the offer
    Run(0.5f);
  }
}

TEST_F(AdsTest, APurchaseShortOfCoinsOffersTheVideoAndChangesNothing) {
  UserInfoService::Instance().PutUserInfo([](const std::shared_ptr<UserInfo>& info) {
    info->Coin = 0;
    info->MaxStage = 69;
  });
  Run(0.1f);
  int successes = 0;
  std::make_shared<LevelUpArrow>()->Execute([&] { ++successes; });
  Run(0.5f);
  EXPECT_TRUE(Shown("Not enough coin\nWatch video to get\n" + Formatter::FormatNumber(1000) +
                    " free coin"));
  // Unlike WatchVideo, which succeeds even without a payment, a purchase that ends in the offer
  // does not report success.
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(Coin(), 0);
  EXPECT_EQ(UserInfoService::Instance().GetUserInfo()->ArrowLevel, 0);
}

TEST_F(AdsTest, TheTopBarsCoinButtonOpensTheVideoRewardPopup) {
  RegisterHomeScreens();
  ui->SwitchScreenImmediate<UI::MapScreen>();
  Run(0.5f);
  ASSERT_TRUE(Shown("Free coins"));
  // The text must be absent first, so that finding it after the tap proves the popup opened and
  // not that the top bar shows it.
  EXPECT_FALSE(Shown(kPaid));
  TapAndWait("Free coins");
  Run(0.3f);
  EXPECT_TRUE(Shown(kPaid));
  EXPECT_TRUE(Shown("Watch video"));
}

TEST_F(AdsTest, AnInterstitialIsAskedForHalfASecondOfRealTimeAfterEveryBattle) {
  AdmobManager* ads = Manager({.interstitial = {"i"}});
  ASSERT_TRUE(ads->IsInterstitialAvailable());
  StartBattle(Cell(5, 20));
  // Twenty calls match the 20 given to Cell, and the win comes with the last one. The second
  // battle below ends in a defeat, so both outcomes are covered.
  for (int kill = 0; kill < 20; ++kill) Battle()->CheckWin();
  EXPECT_NEAR(Until([&] { return network->shows == 1; }), 0.5f + kDt, 0.015f);
  network->Finish(false);
  Run(1.5f);  // the win popup's transition and count
  TapAndWait("OK");
  // Until gives a negative result when the condition never comes true, so any value from 0 up
  // means the map was reached.
  ASSERT_GE(Until([&] { return dynamic_cast<UI::MapScreen*>(ui->GetCurrentScreen()); }), 0);
  Run(31);  // the reload after the close, on the map's running game time
  ASSERT_TRUE(ads->IsInterstitialAvailable());
  StartBattle(Cell(1));
  Battle()->GameOver();
  EXPECT_NEAR(Until([&] { return network->shows == 2; }), 0.5f, 0.015f);
}

// Keys may be left out: this text has no usingTestUnit and no interstitial test unit and still
// parses. The test units, failing units and video length sit at the top level of the file but end
// up in the nested network settings.
TEST(AdsConfig, TheShippedFileAndBadFiles) {
  std::string why;
  std::optional<AdsConfig> shipped = AdsConfig::Parse(
      R"({"bannerId":"b","rewardedList":["x","y"],"interstitialList":["i"],
          "testUnits":{"rewarded":"t"},"failingUnits":["x"],"rewardedLength":2})",
      &why);
  ASSERT_TRUE(shipped) << why;
  EXPECT_EQ(shipped->rewardedList, (Ids{"x", "y"}));
  EXPECT_EQ(shipped->network.testRewarded, "t");
  EXPECT_EQ(shipped->network.failingUnits.count("x"), 1u);
  EXPECT_EQ(shipped->network.rewardedLength, 2);
  // Wrong types, an empty id inside a list and a negative length are all refused, and the message
  // has to name the offending key.
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {{"[", "not valid JSON"},
               {"[1]", "not a JSON object"},
               {R"({"rewardedList":"x"})", "rewardedList"},
               {R"({"rewardedList":[""]})", "rewardedList"},
               {R"({"bannerId":3})", "bannerId"},
               {R"({"usingTestUnit":"yes"})", "usingTestUnit"},
               {R"({"rewardedLength":-1})", "rewardedLength"},
               {R"({"testUnits":[]})", "testUnits"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared so that the message of an earlier case cannot satisfy the search below.
    why.clear();
    EXPECT_FALSE(AdsConfig::Parse(c.text, &why));
    EXPECT_NE(why.find(c.field), std::string::npos) << why;
  }
}

// Without a command line value the stored key decides, 0 meaning on and 1 meaning off. A command
// line value overrides it both ways: false with 0 stored is off, true with 1 stored is on.
TEST_F(AdsTest, AdsOffInstallsNoNetworkAndTheCommandLineWins) {
  struct Case {
    std::optional<bool> commandLine;
    int stored;
    bool enabled;
  } cases[] = {
      {std::nullopt, 0, true}, {std::nullopt, 1, false}, {false, 0, false}, {true, 1, true}};
  for (const Case& c : cases) {
    Application::Preferences().SetInt(AdsConfig::AdsOffKey, c.stored);
    AdsConfig::SetCommandLine(c.commandLine);
    EXPECT_EQ(AdsConfig::Enabled(), c.enabled);
  }
  AdsConfig::SetCommandLine(false);
  // SetUp has already installed the scripted network, so the null checked next shows that StartAds
  // takes an installed network out when ads are off.
  StartAds(world.engine().resources());
  EXPECT_EQ(AdSdk::Current(), nullptr);
  // The command line value and the stored key, still 1 from the last case, would outlive this test
  // and switch ads off for later ones.
  AdsConfig::SetCommandLine(std::nullopt);
  Application::Preferences().DeleteKey(AdsConfig::AdsOffKey);
  Application::Preferences().Flush();  // written before the data directory goes
  Run(0.2f);
  std::vector<bool> answers;
  // No test helper built this manager; it exists even with ads off, so callers still get their
  // answer, a single false.
  AdmobManager::Instance()->ShowRewarded([&](bool earned) { answers.push_back(earned); });
  EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace ak::test
