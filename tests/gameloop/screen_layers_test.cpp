// What is on top, through the game's real start-up with its house ads: the first battle's
// interstitial above the tutorial and the result popup (the result counted once the ad is gone,
// then the map with nothing left over), the back key closing only the ad over each kind of ad,
// the quit question answering above the tutorial's overlay, and the player told when a video or a
// link did not happen.
#include "ads/house_ad_view.h"
#include "battle/gameplay.h"
#include "battle/unlock.h"
#include "gameloop/gameloop_fixture.h"
#include "localisation/localize_keys.h"
#include "platform/system/url_opener.h"
#include "screens/map_screen.h"
#include "screens/win_popup.h"
#include "tutorial/tutorial_target.h"
#include "ui/ui_button.h"

namespace ak::test {
namespace {

class ScreenLayersTest : public GameLoopTest {
 protected:
  ScreenLayersTest() { runAds = true; }

  static HouseAdView* Ad() { return Open<HouseAdView>(); }
  static UI::WinPopup* Win() { return Open<UI::WinPopup>(); }
  static UI::MapScreen* Map() {
    return dynamic_cast<UI::MapScreen*>(UIController::Current()->GetCurrentScreen());
  }
  static bool OverlayUp() {
    TutorialController* t = TutorialController::Instance();
    return t && t->Content && t->Content->activeSelf();
  }
  static bool Lifted(const std::string& key) {
    TutorialTarget* target = TutorialTarget::Get(key);
    return target && target->node()->parent() == TutorialController::Instance()->ObjectParent.get();
  }
  static std::string Tr(const char* key) { return Localize::Instance().Get(key); }
  // The draw order of two texts on display: true when `top` is drawn after `below`.
  bool DrawnAbove(const std::string& top, const std::string& below) {
    const DrawList& list = world->drawList();
    const DrawCommand* a = list.FindText(top);
    const DrawCommand* b = list.FindText(below);
    return a && b && list.IndexOf(a) > list.IndexOf(b);
  }
  void Back() {
    world->PressBack();
    Run(0.6f);
  }
  // Home screen to the map through Play (whatever the tutorial does with the button).
  void OpenMap() {
    ASSERT_TRUE(PumpUntil([&] { return Shown("Play") && controller->started(); }));
    Run(0.6f);
    ASSERT_TRUE(Tap("Play"));
    ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
    Run(0.6f);
  }
  // Stage 1 from the map, played to a win.
  void WinStageOne() {
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    Unlock* cell = nullptr;
    for (const Ref<Unlock>& c : Map()->cells())
      if (c && c->numberlevel == 1) cell = c.get();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return UIController::Current()->lockLevel() == 0; }));
    cell->unLock->GetComponentInChildren<UIButton>()->OnPointerClick(PointerEventData{});
    ASSERT_TRUE(PumpUntil([&] { return Gameplay::Instance() && Gameplay::Instance()->Level(); }));
    Run(0.5f);
    Gameplay::Instance()->Win();
    ASSERT_TRUE(PumpUntil([&] { return Ad() && Win(); }, 120));
    Run(0.4f);  // the popup's show transition
  }
};

TEST_F(ScreenLayersTest, TheFirstBattlesAdCoversTheTutorialAndTheResultUntilClosed) {
  runTutorials = true;
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(WinStageOne());
  // The ad is drawn above the result, and the result waits for it: no count, no pointer.
  EXPECT_TRUE(DrawnAbove("Close in 3", "OK") || DrawnAbove("Close in 2", "OK"));
  Run(1.5f);
  EXPECT_FALSE(Lifted("WinOkButton")) << "the tutorial lifted the result above the ad";
  EXPECT_FALSE(OverlayUp());
  ASSERT_TRUE(Tap("OK"));  // the ad takes the tap
  Run(0.5f);
  EXPECT_TRUE(Win() && Win()->isActiveAndEnabled());
  EXPECT_TRUE(Ad());

  Run(1.5f);
  ASSERT_TRUE(Tap(Tr(LocalizeKeys::Close)));
  Run(0.2f);
  EXPECT_FALSE(Ad());
  // Uncovered, the result counts up and the tutorial points at its OK button.
  ASSERT_TRUE(PumpUntil([&] { return Lifted("WinOkButton"); }, 150));
  EXPECT_TRUE(OverlayUp());
  ASSERT_TRUE(Tap("OK"));
  ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
  Run(1.0f);
  EXPECT_FALSE(Ad());
  EXPECT_FALSE(OverlayUp());
  EXPECT_FALSE(Win() && Win()->isActiveAndEnabled());
  EXPECT_EQ(UIController::Current()->openPopupCount(), 0u);
  EXPECT_EQ(UIController::Current()->lockLevel(), 0);
  EXPECT_FALSE(TutorialController::Instance()->IsRunningTutorial());
}

TEST_F(ScreenLayersTest, TheBackKeyDuringAnAdClosesOnlyTheAd) {
  ASSERT_TRUE(Start());

  // An interstitial over the win popup: swallowed while it counts down, then it closes the ad.
  ASSERT_NO_FATAL_FAILURE(WinStageOne());
  Back();
  EXPECT_TRUE(Ad());
  EXPECT_TRUE(Win() && Win()->isActiveAndEnabled());
  EXPECT_FALSE(Shown("Do you want to quit?"));
  Run(3);
  Back();
  EXPECT_FALSE(Ad());
  EXPECT_TRUE(Win() && Win()->isActiveAndEnabled());
  EXPECT_FALSE(Shown("Do you want to quit?"));
  Run(1.5f);
  ASSERT_TRUE(Tap("OK"));
  ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
  Run(0.6f);

  // A rewarded video over the free-coin popup: closed early, it pays nothing and says so.
  ASSERT_TRUE(Tap(Tr(LocalizeKeys::FreeCoins)));
  Run(0.6f);
  int coin = Profile()->Coin;
  ASSERT_TRUE(Tap("Watch video"));
  ASSERT_TRUE(PumpUntil([&] { return Ad() != nullptr; }, 60));
  Run(0.5f);
  world->PressBack();
  Run(0.3f);
  EXPECT_FALSE(Ad());
  EXPECT_TRUE(Shown("Watch video")) << "the free-coin popup beneath was closed";
  EXPECT_TRUE(Shown(Tr(LocalizeKeys::RewardNotPaid)));
  EXPECT_EQ(Profile()->Coin, coin);
  EXPECT_EQ(UIController::Current()->lockLevel(), 0);
}

TEST_F(ScreenLayersTest, TheQuitQuestionDuringTheTutorialAnswersAboveItsOverlay) {
  runTutorials = true;
  ASSERT_TRUE(Start());
  ASSERT_TRUE(PumpUntil([&] { return Lifted("PlayButton") && OverlayUp(); }));
  ASSERT_TRUE(PumpUntil([&] { return UIController::Current()->lockLevel() == 0; }));
  Back();
  ASSERT_TRUE(Shown("Do you want to quit?"));
  EXPECT_TRUE(DrawnAbove("Do you want to quit?", "Play"));
  // Laid out as it is anywhere else: in the middle of the screen.
  Vec2 at = world->drawList().FindText("Do you want to quit?")->position;
  EXPECT_NEAR(at.x, world->screenSize().x / 2, 40);
  EXPECT_NEAR(at.y, world->screenSize().y / 2, 120);
  ASSERT_TRUE(Tap("No"));
  Run(0.5f);
  EXPECT_FALSE(Shown("Do you want to quit?"));
  EXPECT_FALSE(Application::quitRequested());
  // The tutorial goes on: its Play button still opens the map, with no question following.
  ASSERT_TRUE(Tap("Play"));
  ASSERT_TRUE(PumpUntil([&] { return Map() != nullptr; }));
  Run(0.6f);
  EXPECT_FALSE(Shown("Do you want to quit?"));
  EXPECT_EQ(UIController::Current()->openPopupCount(), 0u);
}

TEST_F(ScreenLayersTest, ThePlayerIsToldWhatDidNotHappen) {
  struct Case {
    const char* name;
    bool ads;
    const char* button;  // on the map, or on the home screen for a link
    const char* notice;
  } cases[] = {
      {"free coins with ads off", false, nullptr, LocalizeKeys::VideoAdsOff},
      {"more games with no opener", true, "More games", LocalizeKeys::LinkFailed},
      {"privacy policy with no opener", true, "Privacy policy", LocalizeKeys::LinkFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runAds = c.ads;
    ASSERT_TRUE(Restart());
    Application::urlOpener().SetCommand({"/nonexistent/url-opener"});
    if (c.button) {
      ASSERT_TRUE(PumpUntil([&] { return Shown(c.button) && controller->started(); }));
      Run(0.6f);
      ASSERT_TRUE(Tap(c.button));
    } else {
      ASSERT_NO_FATAL_FAILURE(OpenMap());
      ASSERT_TRUE(Tap(Tr(LocalizeKeys::FreeCoins)));
      Run(0.6f);
      ASSERT_TRUE(Tap("Watch video"));
    }
    Run(0.3f);
    EXPECT_TRUE(Shown(Tr(c.notice)));
    Application::urlOpener().SetCommand({});
  }
}

}  // namespace
}  // namespace ak::test
