// The desktop build's house ads, drawn by the game: units that never fill are skipped, the
// cards and the banner show the game's own tips and offer in the player's language, the
// interstitial card closes only after its countdown, and the rewarded video pays when its
// countdown ran out and not when closed early.
#include <gtest/gtest.h>

#include "ads/house_ad_view.h"
#include "ads_fixture.h"
#include "foundation/formatter.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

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
  // The tip the latest frame shows, title and line, or -1.
  int ShownTip() {
    Localize& table = Localize::Instance();
    for (int i = 0; i < HouseAdTipCount(); ++i) {
      const HouseAdContent& tip = HouseAdTip(i);
      if (Shown(table.Get(tip.titleKey)) && Shown(table.Get(tip.bodyKey))) return i;
    }
    return -1;
  }
  AdmobManager* ads = nullptr;
};

// Every text on display, for looking for words that are not the game's own content.
std::string AllText(const DrawList& list) {
  std::string all;
  for (const DrawCommand& c : list.commands())
    if (!c.text.empty()) all += c.text + "\n";
  return all;
}

TEST_F(HouseAdsTest, UnitsThatNeverFillAreSkippedAndTheBannerShowsATip) {
  ASSERT_TRUE(ads->rewarded && ads->interstitial);
  EXPECT_EQ(ads->rewarded->unitId(), "standard");
  EXPECT_EQ(ads->interstitial->unitId(), "card");
  const HouseAdContent& tip = HouseAdTip(0);
  Localize& table = Localize::Instance();
  EXPECT_TRUE(Shown(table.Get(tip.bodyKey)));
  EXPECT_EQ(AllText(world.drawList()).find("strip"), std::string::npos);
  ads->HideBanner();
  Run(0.05f);
  EXPECT_FALSE(Shown(table.Get(tip.bodyKey)));
}

// The cards show the game's own tips and offer, in the player's language, and never the
// network's unit names or placeholder words.
TEST_F(HouseAdsTest, TheCardsShowTheGamesOwnContentInEachLanguage) {
  ads->HideBanner();
  Localize& table = Localize::Instance();
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    table.SwitchLanguage(language);
    ads->ShowInterstitial();
    Run(0.5f);
    EXPECT_GE(ShownTip(), 0);
    std::string shown = AllText(world.drawList());
    for (const char* placeholder : {"card", "House ad", "house"})
      EXPECT_EQ(shown.find(placeholder), std::string::npos) << placeholder << " in\n" << shown;
    Run(3);
    TapAndWait(table.Get(LocalizeKeys::Close));
    Run(31);  // the next interstitial's load

    ads->ShowRewarded(nullptr);
    Run(0.5f);
    EXPECT_TRUE(Shown(table.Get(LocalizeKeys::FreeCoins)));
    std::string offer = table.Get(LocalizeKeys::HouseRewarded);
    offer.replace(offer.find("{0}"), 3, Formatter::FormatNumber(1000));
    EXPECT_TRUE(Shown(offer));
    Run(5.5f);
  }
  table.SwitchLanguage("English");
}

TEST_F(HouseAdsTest, TheInterstitialCardClosesOnlyAfterItsCountdown) {
  ads->ShowInterstitial();
  Run(0.5f);
  int tip = ShownTip();
  ASSERT_GE(tip, 0);
  const std::string title = Localize::Instance().Get(HouseAdTip(tip).titleKey);
  EXPECT_TRUE(Shown("Close in 3"));
  Tap("3");  // the close button still counts
  Run(0.3f);
  EXPECT_TRUE(Shown(title));
  Run(2.5f);
  TapAndWait("Close");
  EXPECT_FALSE(Shown(title));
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
    EXPECT_FALSE(Shown("Reward earned"));
    EXPECT_EQ(answers, std::vector<bool>{c.earned});
  }
}

}  // namespace
}  // namespace ak::test
