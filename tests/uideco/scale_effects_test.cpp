// The tweened pulses, seen in the draw list: ScaleAndFade's bursts with and without repeat, and
// ScaleOnEnable's pop, restarted by a quick disable and enable; both on scaled time.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "ui/scale_and_fade.h"
#include "ui/scale_on_enable.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using test::UiTestWorld;

class ScaleEffectsTest : public ::testing::Test {
 protected:
  ScaleEffectsTest() {
    glow = ui.AddImage("Glow", {0, 0}, {100, 100});
    glow->sprite = Sprite::Create("glow", 32, 32);
  }
  // The glow as drawn; null when it is not drawn (fully transparent).
  const DrawCommand* Drawn() {
    auto quads = ui.drawList().QuadsOf("glow");
    return quads.empty() ? nullptr : quads[0];
  }

  UiTestWorld ui;
  Image* glow = nullptr;
};

TEST_F(ScaleEffectsTest, ScaleAndFadeRepeatsEveryThreeQuartersOfASecond) {
  glow->node()->SetLocalScale({0.5f, 0.5f, 1});
  glow->node()->AddComponent<ScaleAndFade>();

  struct Sample {
    int frames;  // 60 per second, counted from the start
    float scale, alpha;
  };
  // A 0.5 s burst from 0.5 to 1.1 while fading out, 0.25 s invisible at full size, again.
  const Sample samples[] = {{15, 0.8f, 0.5f}, {29, 1.08f, 1 / 30.0f}, {30, 1.1f, 0},
                            {44, 1.1f, 0},    {45, 0.5f, 1},          {60, 0.8f, 0.5f},
                            {90, 0.5f, 1},    {105, 0.8f, 0.5f}};
  int at = 0;
  for (const Sample& s : samples) {
    ui.world.StepFrames(s.frames - at);
    at = s.frames;
    const DrawCommand* quad = Drawn();
    if (s.alpha == 0) {
      EXPECT_EQ(quad, nullptr) << "frame " << at;
      EXPECT_NEAR(glow->node()->localScale().x, s.scale, 1e-4) << "frame " << at;
      continue;
    }
    ASSERT_NE(quad, nullptr) << "frame " << at;
    EXPECT_NEAR(quad->scale.x, s.scale, 1e-4) << "frame " << at;
    EXPECT_NEAR(quad->scale.y, s.scale, 1e-4) << "frame " << at;
    EXPECT_NEAR(quad->color.a, s.alpha, 1e-4) << "frame " << at;
  }
}

TEST_F(ScaleEffectsTest, ScaleAndFadeWithoutRepeatEndsTransparentAtFullSize) {
  ScaleAndFade* effect = glow->node()->AddComponent<ScaleAndFade>();
  effect->repeat = false;
  ui.world.Advance(3);
  EXPECT_EQ(Drawn(), nullptr);
  EXPECT_EQ(glow->color.a, 0);
  EXPECT_NEAR(glow->node()->localScale().x, 2.2f, 1e-5);
  EXPECT_NEAR(glow->node()->localScale().y, 2.2f, 1e-5);

  effect->Play();  // by hand: once more from the recorded size, not from 2.2
  ui.world.StepFrames(15);
  ASSERT_NE(Drawn(), nullptr);
  EXPECT_NEAR(Drawn()->scale.x, 1.6f, 1e-4);
  EXPECT_NEAR(Drawn()->color.a, 0.5f, 1e-4);
}

TEST_F(ScaleEffectsTest, ScaleAndFadeWaitsForPlayWhenNotPlayingOnStart) {
  glow->node()->SetLocalScale({2, 2, 1});
  ScaleAndFade* effect = glow->node()->AddComponent<ScaleAndFade>();
  effect->playOnStart = false;
  ui.world.StepFrames(30);
  ASSERT_NE(Drawn(), nullptr);
  EXPECT_EQ(Drawn()->scale.x, 2);
  EXPECT_EQ(Drawn()->color.a, 1);
  EXPECT_EQ(effect->image, glow);
  EXPECT_EQ(effect->originalScale, (Vec3{2, 2, 1}));
}

TEST_F(ScaleEffectsTest, ScaleAndFadePausesWithTheGame) {
  glow->node()->AddComponent<ScaleAndFade>();
  ui.world.StepFrames(15);
  Time::SetTimeScale(0);
  ui.world.StepFrames(60);
  ASSERT_NE(Drawn(), nullptr);
  EXPECT_NEAR(Drawn()->scale.x, 1.6f, 1e-4);
  EXPECT_NEAR(Drawn()->color.a, 0.5f, 1e-4);
}

TEST_F(ScaleEffectsTest, ScaleAndFadeDestroyedAloneStopsCallingBack) {
  ScaleAndFade* effect = glow->node()->AddComponent<ScaleAndFade>();
  ui.world.StepFrames(10);
  Destroy(effect);
  ui.world.Advance(2);  // the fade's end would have called into the destroyed component
  EXPECT_NE(Drawn(), nullptr);
}

TEST_F(ScaleEffectsTest, ScaleOnEnablePopsOnEveryEnable) {
  Node* button = glow->node();
  button->SetLocalScale({2, 2, 1});
  button->AddComponent<ScaleOnEnable>();  // enabled at once: the first pop

  // Up to 1.2× over 0.2 s with ease-in-sine, back over 0.2 s with ease-out-sine; the halfway
  // points of both curves are 1 - cos(π/4) and sin(π/4) of the way.
  const float mid = 2 + 0.4f * 0.29289322f;
  const float back = 2.4f - 0.4f * 0.70710678f;
  struct Sample {
    int frames;
    float scale;
  };
  const Sample samples[] = {{6, mid}, {12, 2.4f}, {18, back}, {24, 2}, {60, 2}};
  int at = 0;
  for (const Sample& s : samples) {
    ui.world.StepFrames(s.frames - at);
    at = s.frames;
    ASSERT_NE(Drawn(), nullptr);
    EXPECT_NEAR(Drawn()->scale.x, s.scale, 1e-4) << "frame " << at;
  }

  // Cut short: a disable and enable starts over from the recorded size, not from the middle.
  button->SetActive(false);
  button->SetActive(true);
  ui.world.StepFrames(9);
  button->SetActive(false);
  button->SetActive(true);
  EXPECT_EQ(button->localScale(), (Vec3{2, 2, 1}));
  ui.world.StepFrames(12);
  EXPECT_NEAR(Drawn()->scale.x, 2.4f, 1e-4);
  ui.world.StepFrames(12);
  EXPECT_NEAR(Drawn()->scale.x, 2, 1e-4);

  // Paused game: no pop.
  Time::SetTimeScale(0);
  button->SetActive(false);
  button->SetActive(true);
  ui.world.StepFrames(12);
  EXPECT_EQ(Drawn()->scale.x, 2);
}

}  // namespace
}  // namespace ak
