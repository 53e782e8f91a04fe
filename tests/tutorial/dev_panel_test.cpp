// The developer panel through the real start-up (as with --dev): its seven buttons in order, the
// game speed, coins through the profile service, auto-hide, and log lines collected only while
// the panel is enabled.
#include "devpanel/dev_element.h"
#include "gameloop/gameloop_fixture.h"
#include "platform/core/time.h"
#include "platform/system/log.h"
#include "ui/ui_button.h"

namespace ak::test {
namespace {

class DevPanelTest : public GameLoopTest {
 protected:
  void SetUp() override {
    DevElement::Enable(true);
    ASSERT_TRUE(Start());
    // The views preloaded after the home screen log as they are built; the log tests want quiet.
    ASSERT_TRUE(PumpUntil([&] { return controller->preloaded(); }));
    Node* root = Node::FindInScene("DevPanel");
    ASSERT_NE(root, nullptr);
    panel = root->GetComponentInChildren<DevElement>();
    ASSERT_NE(panel, nullptr);
    Run(kDt);  // the panel's start adds the buttons
  }
  void TearDown() override {
    GameLoopTest::TearDown();
    DevElement::Enable(false);
  }
  // Opens the list and presses the button labelled `label` the way a tap does.
  void Press(const std::string& label) {
    if (!panel->ScrollView->activeSelf()) panel->Toggle();
    Node* node = panel->ButtonParent->Find(label);
    ASSERT_NE(node, nullptr) << label;
    node->GetComponent<UIButton>()->OnPointerClick(PointerEventData{});
    Run(0.3f);
    Settle();
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (int i = 0; i < panel->ButtonParent->childCount(); ++i)
      labels.push_back(panel->ButtonParent->GetChild(i)->GetComponent<DevButton>()->Text->text);
    return labels;
  }

  DevElement* panel = nullptr;
};

TEST_F(DevPanelTest, ListsItsSevenButtonsInOrderBehindAClosedList) {
  EXPECT_EQ(Labels(),
            (std::vector<std::string>{"ShowLog", "ClearLog", "UnlockAllStage", "AddGold10000",
                                      "ResetGold", "IncreaseTimescale", "ResetTimescale"}));
  EXPECT_FALSE(panel->ScrollView->activeSelf());
  panel->Toggle();
  EXPECT_TRUE(panel->ScrollView->activeSelf());
  panel->Toggle();
  EXPECT_FALSE(panel->ScrollView->activeSelf());
}

TEST_F(DevPanelTest, TimescaleStepsByHalvesAndResetsAndEachPressHidesTheList) {
  for (int i = 0; i < 3; ++i) {
    Press("IncreaseTimescale");
    EXPECT_FALSE(panel->ScrollView->activeSelf());
  }
  EXPECT_FLOAT_EQ(Time::timeScale(), 2.5f);
  Press("ResetTimescale");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DevPanelTest, CoinsMoveThroughTheProfileServiceAndStay) {
  Press("ResetGold");
  EXPECT_EQ(Profile()->Coin, 0);
  Press("AddGold10000");
  EXPECT_EQ(Profile()->Coin, 10000);
  Press("UnlockAllStage");
  EXPECT_EQ(Profile()->MaxStage, UserDataService::TotalStage);
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Profile()->Coin, 10000);
}

TEST_F(DevPanelTest, CollectsLogLinesOnlyWhileEnabled) {
  Press("ClearLog");
  Log::SetConsole(false);
  Log::Info("while enabled");
  panel->SetEnabled(false);
  Log::Info("while disabled");
  panel->SetEnabled(true);
  Log::Info("enabled again");
  Log::SetConsole(true);
  EXPECT_EQ(panel->log(), "while enabled\nenabled again\n");
  Press("ClearLog");
  EXPECT_EQ(panel->log(), "");
}

}  // namespace
}  // namespace ak::test
