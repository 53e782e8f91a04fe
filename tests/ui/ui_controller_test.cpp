// The UI controller through what the frame shows and what input gets through: the back stack
// and the quit question, the back key under the input lock, screen switches and their fades,
// the popup close order, nested loading requests, elements, the view registry and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "support/log_capture.h"
#include "ui/ui_util.h"
#include "ui_fixture.h"

namespace ak {
namespace {

using test::FirstPopup;
using test::HomeScreen;
using test::MapScreen;
using test::MissingPopup;
using test::RenamedPopup;
using test::SecondPopup;
using test::TopBar;

class UiControllerTest : public test::UiFixture {
 protected:
  // The drawn spinner (the only 72 x 72 quad), or null.
  const DrawCommand* Spinner() {
    for (const DrawCommand& c : world.drawList().commands())
      if (c.kind == DrawKind::Quad && c.size.x == 72 && c.size.y == 72) return &c;
    return nullptr;
  }
};

TEST_F(UiControllerTest, BacksCloseTheNewestPopupFirstThenAskToQuit) {
  Settle();
  ui->ShowPopup<FirstPopup>();
  ui->ShowPopup<SecondPopup>();
  Run(0.35f);
  const DrawList& list = world.drawList();
  ASSERT_TRUE(Shown("FirstPopup") && Shown("SecondPopup"));
  EXPECT_GT(list.IndexOf(Shown("SecondPopup")), list.IndexOf(Shown("FirstPopup")));

  world.PressBack();
  Run(0.4f);
  EXPECT_FALSE(Shown("SecondPopup"));
  EXPECT_TRUE(Shown("FirstPopup"));

  world.PressBack();
  Run(0.4f);
  EXPECT_FALSE(Shown("FirstPopup"));
  EXPECT_FALSE(Shown("Do you want to quit?"));

  world.PressBack();
  Run(0.4f);
  EXPECT_TRUE(Shown("Do you want to quit?"));

  // The question is on the stack itself: the back key closes it rather than quitting.
  world.PressBack();
  Run(0.4f);
  EXPECT_FALSE(Shown("Do you want to quit?"));
  EXPECT_FALSE(Application::quitRequested());

  world.PressBack();
  Run(0.4f);
  Tap("Yes");
  Run(0.6f);
  EXPECT_FALSE(Shown("Do you want to quit?"));
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(UiControllerTest, BackKeyIsIgnoredWhileInputIsLocked) {
  Settle();
  ui->ShowPopup<FirstPopup>();
  Frame();
  world.PressBack();  // during the show transition
  Run(0.5f);
  EXPECT_TRUE(Shown("FirstPopup"));
  EXPECT_FALSE(Has("FirstPopup:hide"));

  ui->Lock();
  ui->Lock();
  ui->Unlock();  // one lock still held
  world.PressBack();
  Run(0.5f);
  EXPECT_TRUE(Shown("FirstPopup"));
  EXPECT_FALSE(InputOpen());

  ui->Unlock();
  EXPECT_TRUE(InputOpen());
  world.PressBack();
  Run(0.5f);
  EXPECT_FALSE(Shown("FirstPopup"));
  EXPECT_TRUE(Has("FirstPopup:hide"));
}

TEST_F(UiControllerTest, PopupCloseRunsOneFrameAfterItsHideTransitionInOrder) {
  Settle();
  bool inputOpenAtCallback = false, inputOpenAtOnSuccess = false;
  ui->ShowPopup<FirstPopup>(
      [&](UI::Popup* popup) {
        events.push_back("closed:" + popup->name());
        inputOpenAtCallback = InputOpen();
      },
      {});
  EXPECT_FALSE(InputOpen());  // locked during the show transition
  EXPECT_NEAR(Until("FirstPopup:showFinish"), 0.3f, 0.005f);
  EXPECT_TRUE(InputOpen());

  PopupOf<FirstPopup>()->Close([&] {
    events.push_back("onSuccess");
    inputOpenAtOnSuccess = InputOpen();
  });
  EXPECT_FALSE(InputOpen());
  // The hide transition takes 0.3 s; the holder goes at its end, the rest a frame later.
  float hidden = 0;
  while (Shown("FirstPopup") && hidden < 1) {
    Frame();
    hidden += kDt;
  }
  EXPECT_NEAR(hidden, 0.3f, 0.005f);
  EXPECT_FALSE(Has("FirstPopup:hide"));
  EXPECT_FALSE(InputOpen());

  Frame();
  ASSERT_TRUE(Has("closed:FirstPopup"));
  EXPECT_LT(IndexOf("FirstPopup:hide"), IndexOf("onSuccess"));
  EXPECT_LT(IndexOf("onSuccess"), IndexOf("closed:FirstPopup"));
  EXPECT_TRUE(inputOpenAtOnSuccess);
  EXPECT_TRUE(inputOpenAtCallback);

  // onSuccess was one-shot: a later close by the back key does not run it again.
  ui->ShowPopup<FirstPopup>();
  Run(0.35f);
  world.PressBack();
  Run(0.4f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "onSuccess"), 1);
}

TEST_F(UiControllerTest, SwitchScreenFadesOutHidesShowsAndFadesIn) {
  Frame();  // the first frames come out of black
  EXPECT_NEAR(FadeAlpha(), 1 - kDt / 0.4f, 1e-3f);
  Settle();
  EXPECT_EQ(FadeAlpha(), -1);
  // No current screen: the switch happens at once and only the fade-in runs.
  ui->SwitchScreen<HomeScreen>();
  EXPECT_TRUE(Has("HomeScreen:show"));
  EXPECT_EQ(ui->GetCurrentScreen(), ui->GetScreen<HomeScreen>());
  Frame();
  EXPECT_GT(FadeAlpha(), 0.95f);
  Run(0.4f);
  EXPECT_EQ(FadeAlpha(), -1);
  EXPECT_TRUE(Shown("HomeScreen"));

  ui->SwitchScreen<MapScreen>();
  Run(0.2f);
  EXPECT_NEAR(FadeAlpha(), 0.5f, 0.03f);
  EXPECT_TRUE(Shown("HomeScreen"));
  EXPECT_FALSE(Has("HomeScreen:hide"));
  float rest = Until("HomeScreen:hide");
  EXPECT_NEAR(0.2f + rest, 0.4f, 0.005f);
  // The new screen is shown in the same frame, under the fully black layer.
  EXPECT_LT(IndexOf("HomeScreen:hide"), IndexOf("MapScreen:show"));
  EXPECT_FLOAT_EQ(FadeAlpha(), 1);
  EXPECT_FALSE(Shown("HomeScreen"));
  EXPECT_TRUE(Shown("MapScreen"));
  Run(0.2f);
  EXPECT_NEAR(FadeAlpha(), 0.5f, 0.03f);
  Run(0.2f);
  EXPECT_EQ(FadeAlpha(), -1);

  // Switching to the current screen hides and shows it again.
  events.clear();
  ui->SwitchScreenImmediate<MapScreen>();
  EXPECT_EQ(events, (test::Events{"MapScreen:hide", "MapScreen:show"}));
}

TEST_F(UiControllerTest, NestedLoadingShowsOnceAndHidesWithTheLastRelease) {
  Settle();
  ui->ShowLoading();
  ui->ShowLoading();
  Run(0.2f);
  ASSERT_NE(Spinner(), nullptr);
  EXPECT_FALSE(InputOpen());
  float before = Spinner()->rotation;
  Run(0.1f);
  EXPECT_NEAR(Spinner()->rotation - before, -60, 0.5f);  // -600 degrees a second

  ui->HideLoading();
  Run(0.2f);
  EXPECT_NE(Spinner(), nullptr);
  EXPECT_FALSE(InputOpen());

  ui->HideLoading();
  EXPECT_TRUE(InputOpen());
  Run(0.16f);
  EXPECT_EQ(Spinner(), nullptr);
}

TEST_F(UiControllerTest, UiTimingIgnoresAZeroTimeScale) {
  Settle();
  Time::SetTimeScale(0);
  ui->ShowPopup<FirstPopup>();
  EXPECT_NEAR(Until("FirstPopup:showFinish"), 0.3f, 0.005f);
  ui->SwitchScreen<HomeScreen>();
  Run(0.41f);
  EXPECT_EQ(FadeAlpha(), -1);
  ui->ShowLoading();
  Run(0.2f);
  ASSERT_NE(Spinner(), nullptr);
  // The spinner turns with game time, so it stands still in a paused game.
  float angle = Spinner()->rotation;
  Run(0.1f);
  EXPECT_FLOAT_EQ(Spinner()->rotation, angle);
  ui->HideLoading();
  Run(0.2f);
  EXPECT_EQ(Spinner(), nullptr);
}

TEST_F(UiControllerTest, ConfirmAndNotifyRunTheirCallbacksAfterClosing) {
  struct Case {
    const char* name;
    bool notify;
    const char* tap;  // a button label, or null for the back key
    bool noAction;    // a confirmation given no "no" action
    int yes, no, closed;
  } cases[] = {
      {"confirm yes", false, "Yes", false, 1, 0, 0},
      {"confirm no", false, "No", false, 0, 1, 0},
      {"confirm no without action", false, "No", true, 0, 0, 0},
      {"confirm back", false, nullptr, false, 0, 0, 0},
      {"notify ok", true, "OK", false, 0, 0, 1},
      {"notify back", true, nullptr, false, 0, 0, 1},
  };
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int yes = 0, no = 0, closed = 0;
    if (c.notify) {
      ui->Notify("Not enough coins", [&] { ++closed; });
    } else {
      ui->Confirm(
          "Buy it?", [&] { ++yes; }, c.noAction ? Action() : Action([&] { ++no; }));
    }
    Run(0.35f);
    ASSERT_TRUE(Shown(c.notify ? "Not enough coins" : "Buy it?"));
    if (c.tap) {
      Tap(c.tap);
      Run(0.2f);  // the button's pop and its frame
    } else {
      world.PressBack();
    }
    // Nothing runs before the popup has gone.
    EXPECT_EQ(yes + no + closed, 0);
    Run(0.4f);
    EXPECT_FALSE(Shown(c.notify ? "Not enough coins" : "Buy it?"));
    EXPECT_EQ(yes, c.yes);
    EXPECT_EQ(no, c.no);
    EXPECT_EQ(closed, c.closed);
    EXPECT_TRUE(InputOpen());
  }
}

TEST_F(UiControllerTest, ElementsShowAndHideWithoutTransitionOrBackStack) {
  Settle();
  ui->ShowElement<TopBar>();
  EXPECT_EQ(events, (test::Events{"TopBar:create", "TopBar:show"}));
  Frame();
  EXPECT_TRUE(Shown("TopBar"));
  EXPECT_TRUE(InputOpen());
  world.PressBack();  // nothing to close: the quit question, not the element
  Run(0.4f);
  EXPECT_TRUE(Shown("TopBar"));
  EXPECT_TRUE(Shown("Do you want to quit?"));
  ui->HideElement<TopBar>();
  Frame();
  EXPECT_FALSE(Shown("TopBar"));
  EXPECT_TRUE(Has("TopBar:hide"));
}

TEST_F(UiControllerTest, ViewsAreCreatedOnceAndAgainAfterTheirNodeIsDestroyed) {
  Settle();
  ui->LoadScreen<HomeScreen>();
  ui->LoadScreen<HomeScreen>();
  UI::Screen* home = ui->GetScreen<HomeScreen>();
  EXPECT_EQ(std::count(events.begin(), events.end(), "HomeScreen:create"), 1);
  Frame();
  EXPECT_FALSE(Shown("HomeScreen"));  // loaded hidden

  DestroyImmediate(home->node());
  ui->SwitchScreenImmediate<HomeScreen>();
  Frame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "HomeScreen:create"), 2);
  EXPECT_TRUE(Shown("HomeScreen"));

  // A view may name itself.
  ui->ShowPopup<RenamedPopup>();
  Run(0.35f);
  EXPECT_TRUE(Shown("ShopPopup"));

  // The parent counts only at creation: a popup made under the common parent stays there and
  // draws above the ordinary popups, whatever the order of showing.
  ui->LoadPopup<SecondPopup>(ui->commonPopupParent.get());
  ui->ShowPopup<SecondPopup>();
  ui->ShowPopup<FirstPopup>();
  Run(0.35f);
  const DrawList& list = world.drawList();
  EXPECT_GT(list.IndexOf(Shown("SecondPopup")), list.IndexOf(Shown("FirstPopup")));
}

TEST_F(UiControllerTest, MissingTemplatesLogAndChangeNothing) {
  Settle();
  ui->SwitchScreenImmediate<HomeScreen>();
  test::LogCapture capture;
  ui->ShowPopup<MissingPopup>();
  ui->SwitchScreenImmediate(ViewType{"NoSuchScreen", ViewKind::Screen}, {});
  ui->QueueAction(ViewType{"NoSuchScreen", ViewKind::Screen}, [](Action done) { done(); });
  Run(0.4f);
  EXPECT_TRUE(InputOpen());
  EXPECT_TRUE(Shown("HomeScreen"));
  EXPECT_EQ(ui->GetCurrentScreen(), ui->GetScreen<HomeScreen>());
  auto errors = capture.Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Prefab not found: Popup/MissingPopup"),
            errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Prefab not found: Screen/NoSuchScreen"),
            errors.end());

  // A template whose root carries no view of the asked kind.
  world.engine().resources().RegisterPrefab(
      "Screen/Bare", [](Node* parent) { return UIBuild::Stretched("Bare", parent); });
  ui->SwitchScreenImmediate(ViewType{"Bare", ViewKind::Screen}, {});
  EXPECT_EQ(ui->GetCurrentScreen(), ui->GetScreen<HomeScreen>());
  EXPECT_EQ(capture.Errors().size(), errors.size() + 1);
}

TEST_F(UiControllerTest, ASecondControllerDestroysItself) {
  Settle();
  const Prefab* prefab = world.engine().resources().LoadPrefab("UIController");
  ASSERT_NE(prefab, nullptr);
  Node* second = Resources::Instantiate(*prefab, nullptr);
  EXPECT_FALSE(Ref<Node>(second));
  EXPECT_EQ(UIController::Current(), ui);
  UIController::CreateInstanceIfNot();  // one is there: nothing is built
  ui->ShowPopup<FirstPopup>();
  Run(0.35f);
  EXPECT_TRUE(Shown("FirstPopup"));
}

TEST_F(UiControllerTest, NoticesFadeInPlaceOrRiseAndRemoveThemselves) {
  Settle();
  Node* notices = ui->errorTextPrefab->parent();
  const int idle = notices->childCount();  // the template itself
  Time::SetTimeScale(0);                   // notices move on real time

  ui->NotifyText("Not enough coins");
  ui->NotifyTextUp("HOLD DOWN TO FIGHT FASTER");
  Frame();
  EXPECT_EQ(notices->childCount(), idle + 2);
  Run(0.25f);
  ASSERT_TRUE(Shown("Not enough coins"));
  const DrawCommand* up = Shown("HOLD DOWN TO FIGHT FASTER");
  ASSERT_NE(up, nullptr);
  float restY = up->position.y;
  EXPECT_FLOAT_EQ(up->color.a, 1);
  // Each notice on its backing, which grows, rises and fades with its text.
  auto backings = [&] { return world.drawList().QuadsOf("ui/notice"); };
  ASSERT_EQ(backings().size(), 2u);
  EXPECT_FLOAT_EQ(backings()[1]->color.a, 1);
  float backRestY = backings()[1]->position.y;

  // Both stay fully shown 2 s, the least time to read a notice.
  Run(1.8f);  // 2.05 s
  EXPECT_FLOAT_EQ(Shown("Not enough coins")->color.a, 1);
  EXPECT_FLOAT_EQ(Shown("HOLD DOWN TO FIGHT FASTER")->color.a, 1);
  Run(0.23f);  // 2.29 s
  EXPECT_TRUE(Shown("Not enough coins"));
  Run(0.02f);  // 2.31 s: the in-place notice is gone
  EXPECT_FALSE(Shown("Not enough coins"));
  EXPECT_EQ(notices->childCount(), idle + 1);

  Run(0.5f);  // 2.81 s: rising and fading
  up = Shown("HOLD DOWN TO FIGHT FASTER");
  ASSERT_NE(up, nullptr);
  EXPECT_GT(up->position.y, restY + 50);
  EXPECT_LT(up->color.a, 1);
  ASSERT_EQ(backings().size(), 1u);
  EXPECT_FLOAT_EQ(backings()[0]->color.a, up->color.a);
  EXPECT_FLOAT_EQ(backings()[0]->position.y - backRestY, up->position.y - restY);
  Run(0.4f);  // 3.21 s
  EXPECT_FALSE(Shown("HOLD DOWN TO FIGHT FASTER"));
  EXPECT_TRUE(backings().empty());
  EXPECT_EQ(notices->childCount(), idle + 1);
  Run(1.97f);  // 5.18 s
  EXPECT_EQ(notices->childCount(), idle + 1);
  Run(0.04f);  // 5.22 s
  EXPECT_EQ(notices->childCount(), idle);
}

}  // namespace
}  // namespace ak
