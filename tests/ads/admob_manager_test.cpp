// The ad manager over the scripted network: the walk through the unit ids, the retry of a failed
// list and its cancelling, the rewarded show and its delayed callback, frozen game time, test
// units and the banner.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace ak::test {
namespace {

// Script gives a unit the results of its coming loads in order, and a unit without a script, here
// "c", takes the network's default result. The walk stops at the first unit that fills, so each id
// is asked once and no retry is left pending.
TEST_F(AdsTest, ThreeRewardedIdsWhereTheFirstTwoFailEndOnTheThird) {
  InfoLines lines("AdmobManager# ");
  network->Script("a", {false});
  network->Script("b", {false});
  AdmobManager* ads = Manager({.rewarded = {"a", "b", "c"}});
  EXPECT_EQ(network->loads, (Ids{"a", "b", "c"}));
  ASSERT_TRUE(ads->rewarded);
  EXPECT_EQ(ads->rewarded->unitId(), "c");
  EXPECT_TRUE(ads->IsRewardedAvailable());
  EXPECT_FALSE(ads->retryRewardedList);
  EXPECT_EQ(lines.lines(),
            (Calls{"AdmobManager# LoadRewarded,a,Error", "AdmobManager# LoadRewarded,b,Error",
                   "AdmobManager# LoadRewarded,c,Success"}));
}

// Two rewarded loads and one interstitial load make the three, and each failed list holds a retry
// of its own. A retry starts over at the first id, so the second load of "a" marks the restart.
TEST_F(AdsTest, AFullyFailedListIsWalkedAgainTenSecondsOfGameTimeLater) {
  network->defaultResult = false;
  AdmobManager* ads = Manager({.rewarded = {"a", "b"}, .interstitial = {"i"}});
  EXPECT_EQ(network->loads.size(), 3u);
  EXPECT_TRUE(ads->retryRewardedList);
  EXPECT_TRUE(ads->retryInterstitialList);
  EXPECT_FALSE(ads->IsRewardedAvailable());
  float restart = Until([&] { return Loads("a") == 2; }, 12);
  EXPECT_NEAR(restart, AdmobManager::RETRY_AD_DURATION, 0.1f);
  Run(0.1f);
  EXPECT_EQ(Loads("b"), 2u);
  EXPECT_EQ(Loads("i"), 2u);
  EXPECT_TRUE(ads->retryRewardedList);  // and so on, without limit
}

TEST_F(AdsTest, ANewWalkCancelsAPendingRetry) {
  network->defaultResult = false;
  AdmobManager* ads = Manager({.rewarded = {"a"}});
  ASSERT_TRUE(ads->retryRewardedList);
  network->defaultResult = true;
  ads->LoadRewardedList();
  EXPECT_FALSE(ads->retryRewardedList);
  EXPECT_EQ(Loads("a"), 2u);  // at once
  // Load 1 was the failed first walk and load 2 the direct call. A surviving retry would come due
  // within these 12 seconds and make a third.
  Run(12);
  EXPECT_EQ(Loads("a"), 2u);  // the cancelled retry never ran
  EXPECT_TRUE(ads->IsRewardedAvailable());
}

TEST_F(AdsTest, ShowRewardedWithNothingLoadedAnswersFalseBeforeItReturns) {
  struct Case {
    const char* name;
    bool installed;
  } cases[] = {{"every unit failing", true}, {"ads off", false}};
  network->defaultResult = false;
  AdmobManager* ads = Manager({.rewarded = {"a"}});
  // The order of the cases matters: taking the network out is not undone inside the loop, so the
  // uninstalled case has to come last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.installed) AdSdk::Install(nullptr);
    std::vector<bool> answers;
    ads->ShowRewarded([&](bool earned) { answers.push_back(earned); });
    // No frame runs between the call and this check, so an answer that came even one frame late
    // would fail.
    EXPECT_EQ(answers, std::vector<bool>{false});
    ads->ShowInterstitial();  // nothing to show: nothing happens
    EXPECT_EQ(network->shows, 0);
  }
}

TEST_F(AdsTest, TheRewardCallbackComesATenthOfASecondAfterTheCloseThenANewLoadStarts) {
  struct Case {
    bool earned;
  } cases[] = {{true}, {false}};
  AdmobManager* ads = RewardedReady();
  // Both cases share one manager, so the second has an ad to show only because the load that
  // follows the first callback fills.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earned ? "watched to the end" : "closed early");
    // A list rather than a flag, so that a callback called twice is noticed too.
    std::vector<bool> answers;
    size_t loads = network->loads.size();
    ads->ShowRewarded([&](bool earned) { answers.push_back(earned); });
    ASSERT_TRUE(network->open);
    EXPECT_FALSE(ads->IsRewardedAvailable());
    Frame();
    network->Finish(c.earned);
    float answered = Until([&] { return !answers.empty(); }, 1);
    EXPECT_NEAR(answered, 0.1f + kDt, 0.025f);
    EXPECT_EQ(answers, std::vector<bool>{c.earned});
    EXPECT_EQ(network->loads.size(), loads + 1);  // right after the callback
    Run(0.05f);
    EXPECT_TRUE(ads->IsRewardedAvailable());
  }
}

TEST_F(AdsTest, AFailedShowCallsNothingAndStartsNoLoad) {
  AdmobManager* ads = RewardedReady();
  network->failShow = true;
  bool called = false;
  ads->ShowRewarded([&](bool) { called = true; });
  // One second is ten times the usual callback delay, long enough for a late answer or a reload to
  // show up. The single load counted below is the one made by RewardedReady.
  Run(1);
  EXPECT_FALSE(called);
  EXPECT_EQ(network->loads.size(), 1u);
}

TEST_F(AdsTest, FrozenGameTimeHoldsTheRetriesTheReloadAndTheRewardCallback) {
  // Each unit fills once and then falls back to the default result, a failure. Both ads can
  // therefore be shown, and the later reload of "r" fails and sets up the retry.
  network->Script("i", {true});
  network->Script("r", {true});
  network->defaultResult = false;
  AdmobManager* ads = Manager({.rewarded = {"r"}, .interstitial = {"i"}});
  ASSERT_EQ(network->loads.size(), 2u);
  Time::SetTimeScale(0);
  ads->ShowInterstitial();
  Frame();
  network->Finish(false);
  Frame();
  bool answered = false;
  ads->ShowRewarded([&](bool) { answered = true; });
  Frame();
  network->Finish(true);
  // Forty seconds of frames would cover both the 0.1 s callback delay and the 30 s interstitial
  // reload if either ignored the time scale.
  Run(40);
  EXPECT_FALSE(answered);
  EXPECT_EQ(network->loads.size(), 2u);  // neither reload has started
  Time::SetTimeScale(1);
  Run(0.15f);
  EXPECT_TRUE(answered);
  EXPECT_EQ(network->loads.size(), 3u);  // "r" again, failing: a retry is pending
  ASSERT_TRUE(ads->retryRewardedList);
  Time::SetTimeScale(0);
  Run(40);
  EXPECT_EQ(network->loads.size(), 3u);
  Time::SetTimeScale(1);
  // The retry was set during the 0.15 s run, so ten more seconds of game time reach it, while the
  // interstitial has had only about 10.15 of its 30 seconds.
  Run(10);
  EXPECT_EQ(Loads("r"), 3u);
  EXPECT_EQ(Loads("i"), 1u);  // its 30 s are not up yet
}

TEST_F(AdsTest, AClosedInterstitialIsReloadedThirtySecondsLaterOutsideTheRetryField) {
  AdmobManager* ads = Manager({.interstitial = {"i"}});
  ASSERT_TRUE(ads->IsInterstitialAvailable());
  ads->ShowInterstitial();
  EXPECT_EQ(network->shows, 1);
  Frame();
  network->Finish(false);
  Frame();
  // The reload after a close is timed apart from the retry of a failed list, so this field stays
  // empty while that reload is pending.
  EXPECT_FALSE(ads->retryInterstitialList);
  float reload = Until([&] { return Loads("i") == 2; }, 31);
  EXPECT_NEAR(reload, AdmobManager::DELAY_LOAD_INTERSTITIAL, 0.05f);
}

TEST_F(AdsTest, TestUnitsReplaceEveryAttemptOfAWalk) {
  // The three configured ids still set the number of attempts, though none of them is requested.
  // The interstitial load comes second because both walks start before the first rewarded failure
  // moves its walk on.
  network->Script("test-rewarded", {false, false, false});
  Manager({.rewarded = {"a", "b", "c"}, .interstitial = {"i"}, .usingTestUnit = true});
  EXPECT_EQ(network->loads,
            (Ids{"test-rewarded", "test-interstitial", "test-rewarded", "test-rewarded"}));
}

TEST_F(AdsTest, ABannerIsCreatedOnlyForABannerId) {
  struct Case {
    std::string id;
    bool banner;
  } cases[] = {{"", false}, {"strip", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("banner id '" + c.id + "'");
    // The manager of the round before is removed at once, so that the next one does not start
    // beside it.
    if (AdmobManager* old = AdmobManager::Instance()) DestroyImmediate(old->node());
    AdmobManager* ads = Manager({.banner = c.id});
    EXPECT_EQ(static_cast<bool>(ads->bannerView), c.banner);
    if (c.banner) {
      EXPECT_EQ(ads->bannerView->unitId(), c.id);
      EXPECT_TRUE(ads->bannerView->visible());
      // Hiding keeps the banner view, which can still be asked whether it is visible.
      ads->HideBanner();
      EXPECT_FALSE(ads->bannerView->visible());
    }
  }
}

}  // namespace
}  // namespace ak::test
