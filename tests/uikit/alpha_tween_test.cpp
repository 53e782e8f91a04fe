// Alpha fades of an image, a text and a group, seen in the draw list: progress, the start value
// read after the delay, real time under a paused game, overshoot kept in range, and targets that
// go away mid-fade.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/alpha_tween.h"
#include "platform/ui/canvas_group.h"
#include "support/log_capture.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using test::UiTestWorld;

class AlphaTweenTest : public ::testing::Test {
 protected:
  AlphaTweenTest() {
    image = ui.AddImage("image", {0, 0}, {100, 100});
    image->sprite = Sprite::Create("coin", 32, 32);
    text = ui.AddRect("text", {0, 100}, {200, 50})->AddComponent<Text>();
    text->text = "+5";
  }
  // The alpha the player sees, or -1 when it is not drawn at all.
  float CoinAlpha() {
    auto quads = ui.drawList().QuadsOf("coin");
    return quads.empty() ? -1 : quads[0]->color.a;
  }
  float TextAlpha() {
    const DrawCommand* run = ui.drawList().FindText("+5");
    return run ? run->color.a : -1;
  }

  UiTestWorld ui;
  Image* image = nullptr;
  Text* text = nullptr;
};

TEST_F(AlphaTweenTest, ImageFadesOutAndDisappears) {
  int completes = 0;
  AlphaTween::To(image, 0, 0.5f, {.onComplete = [&] { ++completes; }});
  ui.world.StepFrames(15);  // 0.25 s
  EXPECT_NEAR(CoinAlpha(), 0.5f, 1e-4);
  ui.world.StepFrames(15);
  EXPECT_EQ(CoinAlpha(), -1);
  EXPECT_EQ(image->color.a, 0);
  EXPECT_EQ(completes, 1);
}

TEST_F(AlphaTweenTest, StartIsReadAfterTheDelay) {
  AlphaTween::To(text, 1, 0.5f, {.delay = 0.5f});
  text->color.a = 0.2f;  // changed while the tween waits
  ui.world.StepFrames(30);
  EXPECT_NEAR(TextAlpha(), 0.2f, 1e-4);
  ui.world.StepFrames(15);
  EXPECT_NEAR(TextAlpha(), 0.6f, 1e-3);
  ui.world.StepFrames(15);
  EXPECT_EQ(TextAlpha(), 1);
}

TEST_F(AlphaTweenTest, GroupFadeOnRealTimeWhilePausedReachesTheSubtree) {
  CanvasGroup* group = ui.canvasNode->AddComponent<CanvasGroup>();
  group->alpha = 0;
  Time::SetTimeScale(0);
  AlphaTween::To(group, 1, 0.4f, {.unscaled = true});
  AlphaTween::To(image, 0, 0.4f);  // scaled: stands still while paused
  ui.world.StepFrames(12);         // 0.2 s
  EXPECT_NEAR(CoinAlpha(), 0.5f, 1e-4);
  EXPECT_NEAR(TextAlpha(), 0.5f, 1e-4);
  ui.world.StepFrames(12);
  EXPECT_EQ(CoinAlpha(), 1);
}

TEST_F(AlphaTweenTest, OvershootingEaseStaysWithinRange) {
  image->color.a = 0.5f;
  AlphaTween::To(image, 1, 0.5f, {.ease = [](float t) { return t * 3; }});
  ui.world.StepFrames(20);
  EXPECT_EQ(CoinAlpha(), 1);
  EXPECT_EQ(image->color.a, 1);
}

TEST_F(AlphaTweenTest, TargetsThatGoAwayEndTheFade) {
  int completes = 0;
  TweenHandle onImage = AlphaTween::To(image, 0, 0.5f, {.onComplete = [&] { ++completes; }});
  TweenHandle onText = AlphaTween::To(text, 0, 0.5f, {.onComplete = [&] { ++completes; }});
  ui.world.Step();
  DestroyImmediate(image);  // the component alone
  Destroy(text->node());    // its node
  ui.world.StepFrames(2);
  EXPECT_FALSE(onText.IsActive());
  EXPECT_FALSE(onImage.IsActive());
  ui.world.StepFrames(40);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(CoinAlpha(), -1);

  test::LogCapture log;
  EXPECT_FALSE(AlphaTween::To(static_cast<CanvasGroup*>(nullptr), 0, 1).IsActive());
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace ak
