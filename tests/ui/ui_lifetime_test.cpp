// The UI framework when views go away or are asked for at awkward moments: the input lock always
// comes back (a popup destroyed mid-transition, a button's separate scaled node destroyed
// mid-click), a click never lands on a popup that is already closing, and the back stack holds
// only what is on screen, with each close callback run once.
#include <gtest/gtest.h>

#include <string>

#include "ui/ui_button.h"
#include "ui_fixture.h"

namespace ak {
namespace {

using test::FirstPopup;
using test::SecondPopup;

// A popup with a Close button of its own.
class ClosablePopup : public test::Probe<UI::Popup> {};

class UiLifetimeTest : public test::UiFixture {
 protected:
  UiLifetimeTest() {
    test::Events* log = &events;
    world.engine().resources().RegisterPrefab("Popup/ClosablePopup", [log](Node* parent) {
      Node* root =
          UIBuild::Panel("ClosablePopup", parent, {500, 300}, {}, {0.3f, 0.3f, 0.4f, 1})->node();
      auto* popup = root->AddComponent<ClosablePopup>();
      popup->events = log;
      UIButton* close =
          UIBuild::Button("Close", root, {160, 70}, {0, -80}, "Shut", {0.5f, 0.2f, 0.2f, 1});
      Ref<ClosablePopup> ref(popup);
      close->OnClick.AddListener([ref] {
        if (ref) ref->Close();
      });
      return root;
    });
    Settle();
  }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  void ExpectUnlocked() {
    EXPECT_EQ(ui->lockLevel(), 0);
    EXPECT_TRUE(InputOpen());
    EXPECT_FALSE(UIButton::IsProcessing());
  }
};

TEST_F(UiLifetimeTest, APopupDestroyedDuringItsShowOrHideGivesTheLockBack) {
  for (bool duringHide : {false, true}) {
    SCOPED_TRACE(duringHide ? "during its hide" : "during its show");
    ui->ShowPopup<FirstPopup>();
    if (duringHide) {
      Run(0.35f);
      ui->Back();
    }
    Frame();
    ASSERT_FALSE(InputOpen());
    DestroyImmediate(PopupOf<FirstPopup>()->node());
    Run(0.5f);
    ExpectUnlocked();
    // Nothing of it is left to close: the back key asks to quit.
    world.PressBack();
    Run(0.4f);
    EXPECT_TRUE(Shown("Do you want to quit?"));
    world.PressBack();
    Run(0.4f);
  }
}

TEST_F(UiLifetimeTest, AButtonWhoseScaledNodeDiesMidClickLeavesTheOthersWorking) {
  ui->ShowPopup<ClosablePopup>();
  Run(0.35f);
  UIButton* close = PopupOf<ClosablePopup>()->node()->Find("Close")->GetComponent<UIButton>();
  Node* label = close->node()->Find("Label");
  ASSERT_NE(label, nullptr);
  close->ScaleTarget = Ref<Node>(label);
  close->UpdateOriginalScale();
  Tap("Shut");
  Run(0.05f);
  ASSERT_TRUE(UIButton::IsProcessing());
  DestroyImmediate(label);
  Run(0.3f);
  ExpectUnlocked();
  // The back key and the other buttons answer again.
  world.PressBack();
  Run(0.4f);
  EXPECT_EQ(Count("ClosablePopup:hide"), 1);
}

TEST_F(UiLifetimeTest, AClickOnAPopupClosedFromCodeMeanwhileIsDropped) {
  ui->ShowPopup<FirstPopup>();
  ui->ShowPopup<ClosablePopup>();
  Run(0.35f);
  Tap("Shut");
  Run(0.05f);  // the button is popping
  ui->Back();  // the game closes the popup itself
  Run(0.6f);
  EXPECT_EQ(Count("ClosablePopup:hide"), 1);
  EXPECT_FALSE(Has("FirstPopup:hide")) << "the late tap closed the popup beneath";
  EXPECT_TRUE(Shown("FirstPopup"));
  EXPECT_EQ(ui->openPopupCount(), 1u);
  ExpectUnlocked();
}

TEST_F(UiLifetimeTest, TheBackStackHoldsOnlyWhatIsOnScreen) {
  struct Case {
    const char* name;
    bool reshowDuringHide;
  } cases[] = {{"shown twice", false}, {"shown again during its hide", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    int closed = 0;
    auto onClose = [&](UI::Popup*) { ++closed; };
    ui->ShowPopup<FirstPopup>(onClose, {});
    if (c.reshowDuringHide) {
      Run(0.35f);
      ui->Back();
      Frame();
    }
    ui->ShowPopup<FirstPopup>(onClose, {});
    Run(1.0f);
    // One showing on screen at a time, and exactly one entry for it.
    EXPECT_TRUE(Shown("FirstPopup"));
    EXPECT_EQ(ui->openPopupCount(), 1u);
    EXPECT_EQ(closed, c.reshowDuringHide ? 1 : 0);
    while (ui->openPopupCount() > 0) {
      world.PressBack();
      Run(1.0f);
    }
    EXPECT_FALSE(Shown("FirstPopup"));
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Count("FirstPopup:show"), 2);
    EXPECT_EQ(Count("FirstPopup:hide"), 2);
    EXPECT_FALSE(Shown("Do you want to quit?"));
    ExpectUnlocked();
  }
}

TEST_F(UiLifetimeTest, ASecondConfirmationWaitsAndKeepsItsOwnAnswers) {
  std::vector<std::string> answers;
  ui->Confirm(
      "Buy the bow?", [&] { answers.push_back("yes:bow"); }, [&] { answers.push_back("no:bow"); });
  ui->Confirm(
      "Buy the axe?", [&] { answers.push_back("yes:axe"); }, [&] { answers.push_back("no:axe"); });
  Run(0.35f);
  EXPECT_TRUE(Shown("Buy the bow?"));
  EXPECT_FALSE(Shown("Buy the axe?"));
  Tap("Yes");
  Run(1.0f);
  EXPECT_TRUE(Shown("Buy the axe?"));
  Tap("No");
  Run(1.0f);
  EXPECT_EQ(answers, (std::vector<std::string>{"yes:bow", "no:axe"}));
  EXPECT_EQ(ui->openPopupCount(), 0u);
  ExpectUnlocked();
}

}  // namespace
}  // namespace ak
