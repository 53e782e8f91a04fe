// The desktop build's house ads, drawn by the game: units that never fill are skipped, the
// interstitial card closes only after its countdown, the rewarded video pays when its countdown
// ran out and not when closed early, and a banner strip is drawn for a banner id.
#include <gtest/gtest.h>

#include "ads/house_ad_view.h"
#include "ads_fixture.h"

namespace ak::test {
namespace {

class HouseAdsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    DesktopAdConfig config;
    config.failingUnits = {"premium"};
    config.interstitialCloseAfter = 3;
    config.rewardedLength = 5;
    AdSdk::Install(
        std::make_shared<DesktopAdNetwork>(config, std::make_shared<HouseAdPresenterView>()));
    ads = Manager({.rewarded = {"premium", "standard"},
                   .interstitial = {"premium", "card"},
                   .banner = "strip"});
  }
  AdmobManager* ads = nullptr;
};

TEST_F(HouseAdsTest, UnitsThatNeverFillAreSkippedAndTheBannerIsDrawn) {
  ASSERT_TRUE(ads->rewarded && ads->interstitial);
  EXPECT_EQ(ads->rewarded->unitId(), "standard");
  EXPECT_EQ(ads->interstitial->unitId(), "card");
  EXPECT_TRUE(Shown("Archer Keep - house ad strip"));
  ads->HideBanner();
  Run(0.05f);
  EXPECT_FALSE(Shown("Archer Keep - house ad strip"));
}

TEST_F(HouseAdsTest, TheInterstitialCardClosesOnlyAfterItsCountdown) {
  ads->ShowInterstitial();
  Run(0.5f);
  EXPECT_TRUE(Shown("House ad card"));
  EXPECT_TRUE(Shown("Close in 3"));
  Tap("3");  // the close button still counts
  Run(0.3f);
  EXPECT_TRUE(Shown("House ad card"));
  Run(2.5f);
  TapAndWait("Close");
  EXPECT_FALSE(Shown("House ad card"));
}

TEST_F(HouseAdsTest, TheRewardedVideoPaysOnlyWhenItsCountdownRanOut) {
  struct Case {
    float closeAfter;  // 0: not closed by the player
    bool earned;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earned ? "watched" : "closed early");
    Run(0.2f);
    ASSERT_TRUE(ads->IsRewardedAvailable());
    std::vector<bool> answers;
    ads->ShowRewarded([&](bool earned) { answers.push_back(earned); });
    Run(0.5f);
    EXPECT_TRUE(Shown("Reward in 5"));
    if (c.closeAfter > 0) {
      Run(c.closeAfter);
      TapAndWait("Close");
    } else {
      Run(5);
    }
    Run(0.3f);
    EXPECT_FALSE(Shown("House ad standard"));
    EXPECT_EQ(answers, std::vector<bool>{c.earned});
  }
}

}  // namespace
}  // namespace ak::test
