// UIButton through taps on a screen: the click lands after the pop and a frame with input locked
// meanwhile, one click at a time across the UI, the sound hook, the disabled state, the order of
// the two callback kinds, and the lock coming back when the button goes away mid-click.
#include "ui/ui_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "ui_fixture.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using test::HomeScreen;

class ShopScreen : public test::Probe<UI::Screen> {};

class UiButtonTest : public test::UiFixture {
 protected:
  UiButtonTest() {
    world.engine().resources().RegisterPrefab("Screen/ShopScreen", [](Node* parent) {
      Node* root = UIBuild::Stretched("ShopScreen", parent);
      root->AddComponent<ShopScreen>();
      UIBuild::Button("Buy", root, {160, 80}, {-200, 0}, "Buy", {0.2f, 0.5f, 0.2f, 1});
      UIBuild::Button("Sell", root, {160, 80}, {200, 0}, "Sell", {0.5f, 0.2f, 0.2f, 1});
      Image* cover = UIBuild::Panel("Cover", root->Find("Sell"), {160, 80}, {}, {0, 0, 0, 0.5f});
      cover->raycastTarget = false;
      UIBuild::Label("Greyed", cover->node(), {160, 80}, {}, "Greyed", 20);
      root->Find("Sell")->GetComponent<UIButton>()->DisableObject = cover->node();
      return root;
    });
    UIButton::OnClickSound() = [this](UIButton* b) { sounds.push_back(b->name()); };
    Settle();
    ui->SwitchScreenImmediate<ShopScreen>();
    Frame();
    for (const char* name : {"Buy", "Sell"}) {
      UIButton* b = Button(name);
      b->OnClick.AddListener([this, name] { events.push_back(std::string("click:") + name); });
    }
  }
  UIButton* Button(const std::string& name) {
    return ui->GetScreen<ShopScreen>()->node()->Find(name)->GetComponent<UIButton>();
  }
  float DrawnScale(const std::string& label) {
    const DrawCommand* c = Shown(label);
    return c ? c->scale.x : -1;
  }

  std::vector<std::string> sounds;
};

TEST_F(UiButtonTest, ClickArrivesAfterBothHalvesOfThePopAndOneFrame) {
  Tap("Buy");
  float peak = 0;
  bool lockedThroughout = true;
  for (int frame = 1; frame <= 18; ++frame) {
    Frame();
    peak = std::max(peak, DrawnScale("Buy"));
    lockedThroughout = lockedThroughout && !InputOpen();
    ASSERT_FALSE(Has("click:Buy")) << "frame " << frame;
  }
  EXPECT_TRUE(lockedThroughout);
  EXPECT_NEAR(peak, 1.25f, 1e-4f);        // the top of the pop, at 0.09 s
  EXPECT_FLOAT_EQ(DrawnScale("Buy"), 1);  // back at rest at 0.18 s
  EXPECT_EQ(sounds, (std::vector<std::string>{"Buy"}));
  Frame();  // 0.19 s: the frame after the pop
  EXPECT_EQ(events.back(), "click:Buy");
  EXPECT_TRUE(InputOpen());
  EXPECT_FALSE(UIButton::IsProcessing());
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(UiButtonTest, OnlyTheFirstOfTwoTapsWithinAClickCounts) {
  // With the controller's lock and, in a bare canvas, through the buttons' own debounce.
  struct Case {
    const char* name;
    int secondTapFrame;  // frames after the first tap
  } cases[] = {{"same frame", 0}, {"during the pop", 5}, {"in the last frame", 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    sounds.clear();
    Tap("Buy");
    Run(c.secondTapFrame * kDt);
    float sellScale = DrawnScale("Sell");
    Tap("Sell");
    Run(0.3f);
    EXPECT_EQ(events, (test::Events{"click:Buy"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Buy"}));
    EXPECT_FLOAT_EQ(sellScale, 1);
  }
}

TEST(UiButtonDebounce, ASecondButtonIsIgnoredUntilTheFirstClickRan) {
  test::UiTestWorld bare;  // no controller: nothing locks input
  std::vector<std::string> log;
  UIButton::OnClickSound() = [&](UIButton* b) { log.push_back("sound:" + b->name()); };
  UIButton* buttons[2] = {};
  const char* names[2] = {"A", "B"};
  for (int i = 0; i < 2; ++i) {
    Image* face = bare.AddImage(names[i], {i == 0 ? -200.f : 200.f, 0}, {100, 100});
    buttons[i] = face->node()->AddComponent<UIButton>();
    std::string name = names[i];
    buttons[i]->OnClick.AddListener([&log, name] { log.push_back("click:" + name); });
  }
  bare.world.Step(0.01f);
  bare.Tap({-200, 0});  // A; then B 0.05 s later, inside A's 0.18 s
  bare.world.StepFrames(4, 0.01f);
  bare.Tap({200, 0});
  EXPECT_FLOAT_EQ(buttons[1]->node()->localScale().x, 1);  // no pop for B
  bare.world.StepFrames(20, 0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"sound:A", "click:A"}));
  bare.Tap({200, 0});  // free again
  bare.world.StepFrames(20, 0.01f);
  EXPECT_EQ(log.back(), "click:B");
}

TEST_F(UiButtonTest, SoundCanBeSwitchedOffPerButton) {
  Button("Buy")->DisableSound = true;
  Tap("Buy");
  Run(0.2f);
  EXPECT_EQ(events.back(), "click:Buy");
  EXPECT_TRUE(sounds.empty());
}

TEST_F(UiButtonTest, ANonInteractableButtonShowsItsCoverAndDropsClicks) {
  UIButton* sell = Button("Sell");
  EXPECT_FALSE(Shown("Greyed"));  // interactable from the start
  sell->Interactable.SetValue(false);
  Frame();
  EXPECT_TRUE(Shown("Greyed"));
  Tap("Sell");
  Frame();
  EXPECT_FLOAT_EQ(DrawnScale("Sell"), 1);
  Run(0.3f);
  EXPECT_FALSE(Has("click:Sell"));
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(InputOpen());

  sell->Interactable.SetValue(true);
  Frame();
  EXPECT_FALSE(Shown("Greyed"));
  Tap("Sell");
  Run(0.3f);
  EXPECT_TRUE(Has("click:Sell"));
}

TEST_F(UiButtonTest, CodeActionRunsBeforeTemplateListenersOnceInputIsBack) {
  UIButton* buy = Button("Buy");
  bool openAtAction = false;
  buy->OnClickAction = [&] {
    openAtAction = InputOpen();
    events.push_back("action:Buy");
  };
  Tap("Buy");
  Run(0.3f);
  EXPECT_LT(IndexOf("action:Buy"), IndexOf("click:Buy"));
  EXPECT_TRUE(openAtAction);
}

TEST_F(UiButtonTest, WithoutTheAnimationTheClickTakesOneFrame) {
  Button("Buy")->TweenType = ButtonTweenType::None;
  Tap("Buy");
  Frame();
  EXPECT_FALSE(Has("click:Buy"));
  EXPECT_FALSE(InputOpen());
  Frame();
  EXPECT_TRUE(Has("click:Buy"));
  EXPECT_TRUE(InputOpen());
}

TEST_F(UiButtonTest, AButtonThatGoesAwayMidClickGivesTheLockBack) {
  // Switched away during its frame of waiting, or destroyed during its pop.
  Button("Buy")->TweenType = ButtonTweenType::None;
  Tap("Buy");
  Frame();
  ui->SwitchScreenImmediate<HomeScreen>();
  Run(0.1f);
  EXPECT_FALSE(Has("click:Buy"));
  EXPECT_TRUE(InputOpen());
  EXPECT_FALSE(UIButton::IsProcessing());

  ui->SwitchScreenImmediate<ShopScreen>();
  Frame();
  Tap("Sell");
  Run(0.05f);
  DestroyImmediate(Button("Sell")->node());
  Run(0.3f);
  EXPECT_FALSE(Has("click:Sell"));
  EXPECT_TRUE(InputOpen());
  Tap("Buy");
  Run(0.1f);
  EXPECT_TRUE(Has("click:Buy"));
}

}  // namespace
}  // namespace ak
