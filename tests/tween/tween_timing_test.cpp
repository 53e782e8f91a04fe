// Tween timing: when a tween first moves, its values step by step, easing, delays, durations of
// zero, the time scale, and the node tweens' start values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "support/log_capture.h"
#include "tween/tween_probe.h"

namespace ak {
namespace {

using test::FrameHook;
using test::TweenProbe;

// Half-way this gives 0.25, so a 0 → 8 tween stands at 2 there.
float Square(float t) {
  return t * t;
}
// Ends at 1.25 instead of 1: the final value must still be exactly `to`.
float Overshoot(float t) {
  // Half-way this gives 0.625, or 5 on a 0 → 8 tween. At the end it would give 10, so reaching
  // exactly 8 proves that the last step does not go through the ease.
  return t * 1.25f;
}

// Each test gets a world of its own, but the time scale is set through static Time calls, so the
// tests that change it put it back to 1.
class TweenTiming : public ::testing::Test {
 protected:
  HeadlessWorld world;
};

TEST_F(TweenTiming, ValuesFollowTheClockAndTheLastStepIsExactlyToWithOneCompletion) {
  TweenProbe probe;
  TweenHandle h = Tween::Float(0, 10, 1, probe.Setter(), probe.Def());
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(probe.values.empty()) << "nothing happens before the tween phase";

  world.StepFrames(3, 0.25f);
  ASSERT_EQ(probe.values.size(), 3u);
  EXPECT_FLOAT_EQ(probe.values[0], 2.5f);
  EXPECT_FLOAT_EQ(probe.values[1], 5.0f);
  EXPECT_FLOAT_EQ(probe.values[2], 7.5f);
  EXPECT_EQ(probe.completes, 0);

  // The fourth quarter second completes the duration. The value is compared exactly here, while
  // the steps before it allow float rounding.
  world.Step(0.25f);
  EXPECT_EQ(probe.last(), 10.0f);
  EXPECT_EQ(probe.completes, 1);
  EXPECT_FALSE(h.IsActive());
  // The last frame must report in this order, with completion after the final value and update.
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::vector<std::string>{probe.events.end() - 3, probe.events.end()}),
            (std::vector<std::string>{"set", "update", "complete"}));

  world.StepFrames(5, 0.25f);
  EXPECT_EQ(probe.values.size(), 4u) << "no call after completion";
  EXPECT_EQ(probe.updates, 4);
  EXPECT_EQ(probe.completes, 1);
}

// Frame times that are a little short in float (0.1f sums to less than 0.3f, 0.02f to less than
// 1) must not push the end one frame late.
TEST_F(TweenTiming, SummedFrameTimesEndATweenOnItsFrame) {
  // In each case frames times step equals the duration on paper, while the float sum may fall a
  // little short.
  struct Case {
    float duration;
    float step;
    int frames;
  };
  const Case cases[] = {{1, 1.0f / 60, 60}, {0.3f, 0.1f, 3}, {1, 0.02f, 50}, {0.09f, 0.03f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.duration) + " s at " + std::to_string(c.step));
    TweenProbe probe;
    Tween::Float(-3, 0.7f, c.duration, probe.Setter(), probe.Def({.unscaled = true}));
    // Stops one frame before the end, so the checks catch a tween that ends early as well as one
    // that ends late. With 0.3 s at 0.1 s, two frames leave the value near -0.53, well below 0.7.
    world.StepFrames(c.frames - 1, c.step);
    EXPECT_EQ(probe.completes, 0);
    EXPECT_LT(probe.last(), 0.7f);
    world.Step(c.step);
    EXPECT_EQ(probe.completes, 1);
    EXPECT_EQ(probe.last(), 0.7f) << "the last value is exactly `to`";
  }
}

TEST_F(TweenTiming, TheEaseShapesTheValuesButNeverTheFinalOne) {
  struct Case {
    const char* name;
    EaseFunction ease;
    float atHalf;  // value of a 0 → 8 tween half-way
  };
  const Case cases[] = {
      {"default", nullptr, 4.0f},  // TweenDef's default: linear
      {"square", &Square, 2.0f},
      {"overshoot", &Overshoot, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenProbe probe;
    TweenDef def;
    // A null in the table means that the field is left alone, so this case tests TweenDef's own
    // default. Passing a null ease on purpose is tested after the loop.
    if (c.ease) def.ease = c.ease;
    Tween::Float(0, 8, 1, probe.Setter(), probe.Def(def));
    // Two frames of 0.25 s are half of the one-second duration, where the three eases differ most
    // visibly: 4, 2 and 5.
    world.StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(probe.last(), c.atHalf);
    world.StepFrames(2, 0.25f);
    EXPECT_EQ(probe.last(), 8.0f);
    EXPECT_EQ(probe.completes, 1);
  }
  TweenProbe nullEase;
  Tween::Float(0, 8, 1, nullEase.Setter(), {.ease = nullptr});
  world.StepFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(nullEase.last(), 4.0f) << "a null ease counts as linear";
}

// Where a tween is started decides whether the frame it was started in already moves it.
TEST_F(TweenTiming, ATweenFirstMovesInTheFirstTweenPhaseAfterItWasStarted) {
  enum class Where { BetweenFrames, Update, LateUpdate, TweenCallback };
  struct Case {
    const char* name;
    Where where;
    bool movesInFirstFrame;
  };
  const Case cases[] = {
      {"between frames", Where::BetweenFrames, true},
      {"in Update", Where::Update, true},
      {"in LateUpdate", Where::LateUpdate, false},
      {"in another tween's callback", Where::TweenCallback, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenProbe probe;
    bool started = false;
    Node* node = Node::Create("Hook");
    auto start = [&] {
      // The hooks call this on every frame, so without the guard the second step would start
      // another tween on the same probe.
      if (started) return;
      started = true;
      Tween::Float(0, 1, 1, probe.Setter(), {.node = node});  // ends with this case's node
    };
    // Added in every case, but it does nothing unless one of its callbacks is set below.
    auto* hook = node->AddComponent<FrameHook>();
    switch (c.where) {
      case Where::BetweenFrames:
        start();
        break;
      case Where::Update:
        hook->onUpdate = start;
        break;
      case Where::LateUpdate:
        hook->onLateUpdate = start;
        break;
      case Where::TweenCallback:
        // With no delay the callback runs in the first frame's tween phase, so the tween it starts
        // is born while that phase is under way and has to wait for the next one.
        Tween::DelayedCall(0, start);
        break;
    }
    world.Step(0.25f);
    ASSERT_TRUE(started);
    if (c.movesInFirstFrame) {
      EXPECT_EQ(probe.values, std::vector<float>{0.25f});
    } else {
      EXPECT_TRUE(probe.values.empty());
    }
    world.Step(0.25f);
    // The late starters are exactly one frame behind: 0.25 when the others are at 0.5. They do not
    // catch up on the time they missed.
    EXPECT_FLOAT_EQ(probe.last(), c.movesInFirstFrame ? 0.5f : 0.25f);
    // The tween is bound to this node and the hook sits on it, so both end here. They refer to
    // locals of this pass of the loop and must not outlive it.
    DestroyImmediate(node);
  }
}

TEST_F(TweenTiming, ZeroAndBadDurationsCompleteAtTheNextTweenPhase) {
  struct Case {
    const char* name;
    float duration;
    float timeScale;
    bool logsError;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"zero", 0, 1, false},
      {"zero while paused", 0, 0, false},
      {"negative", -2, 1, false},
      {"not a number", nan, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    Time::SetTimeScale(c.timeScale);
    TweenProbe probe;
    int calls = 0;
    TweenHandle tween = Tween::Float(3, 9, c.duration, probe.Setter(), probe.Def());
    TweenHandle call = Tween::DelayedCall(c.duration, [&] { ++calls; });
    // Even a zero duration calls nothing from inside the start call, so a caller can store the
    // handle before any callback runs.
    EXPECT_TRUE(probe.values.empty());
    EXPECT_EQ(calls, 0);
    world.Step();
    // Exactly one setter call, straight to the end value; the start value 3 is never reported. At
    // time scale 0 this holds too, since no time has to pass.
    EXPECT_EQ(probe.values, std::vector<float>{9});
    EXPECT_EQ(probe.completes, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(call.IsActive());
    // The case that logs expects two errors, one from Float and one from DelayedCall, as both are
    // given the bad duration. The tween and the call still complete.
    EXPECT_EQ(log.Errors().size(), c.logsError ? 2u : 0u);
    // Keeps a paused case from leaking its scale into whatever runs after the loop.
    Time::SetTimeScale(1);
  }
}

TEST_F(TweenTiming, TheDelayComesFirstAndItsLeftoverCountsInTheStartingFrame) {
  TweenProbe probe;
  Tween::Float(0, 1, 1, probe.Setter(), probe.Def({.delay = 0.4f}));
  world.Step(0.25f);
  EXPECT_TRUE(probe.values.empty()) << "still waiting";
  EXPECT_EQ(probe.updates, 0);
  world.Step(0.25f);  // 0.5 s: 0.1 s past the delay
  ASSERT_EQ(probe.values.size(), 1u);
  EXPECT_NEAR(probe.values[0], 0.1f, 1e-5f);
  // Three frames, up to 1.25 s. That is 0.85 s past the delay, so the tween must still be running;
  // counted from the start call it would already have ended.
  world.Advance(0.75f, 0.25f);
  EXPECT_EQ(probe.completes, 0);
  world.Step(0.25f);  // 1.5 s: 1.1 s past the delay
  EXPECT_EQ(probe.last(), 1.0f);
  EXPECT_EQ(probe.completes, 1);
}

TEST_F(TweenTiming, NodeTweensStartFromTheNodesValueWhenTheyStart) {
  Node* node = Node::Create("Popup");
  node->SetLocalScale({0.8f, 0.8f, 1});
  node->SetLocalPosition({0, 500, 0});
  TweenProbe scaleProbe, moveProbe;
  Tween::LocalScale(node, Vec3::One(), 1, scaleProbe.Def());
  Tween::LocalPosition(node, {0, 0, 0}, 2, moveProbe.Def({.delay = 0.5f}));
  // Changed after the start call but before the first tween phase: this is the start value.
  node->SetLocalScale({0.6f, 0.6f, 1});

  world.Step(0.25f);
  // From 0.6 a quarter of the way to 1 is 0.7. Had the start value been taken in the start call,
  // from 0.8, this would read 0.85.
  EXPECT_NEAR(node->localScale().x, 0.7f, 1e-5f);
  EXPECT_NEAR(node->localScale().y, 0.7f, 1e-5f);
  EXPECT_EQ(node->localScale().z, 1.0f);
  EXPECT_EQ(node->localPosition(), Vec3(0, 500, 0)) << "still in its delay";
  node->SetLocalPosition({0, 400, 0});  // moved during the delay: the move starts from here

  // At 0.5 s the delay is used up with nothing left over, so the first step writes the start value
  // itself, 400 and not 500.
  world.Step(0.25f);  // the move starts, 0 s into its run
  EXPECT_EQ(node->localPosition(), Vec3(0, 400, 0));
  // The scale tween is now past its one second and rests on its end value, while the move is 1 s
  // into its 2 s: half-way from 400 to 0.
  world.Step(1.0f);
  EXPECT_EQ(node->localScale(), Vec3::One());
  EXPECT_EQ(scaleProbe.completes, 1);
  EXPECT_NEAR(node->localPosition().y, 200.0f, 1e-3f);
  world.Step(1.0f);
  EXPECT_EQ(node->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(moveProbe.completes, 1);
}

TEST_F(TweenTiming, ScaledTweensFollowTheTimeScaleAndUnscaledOnesRunOnRealTime) {
  struct Case {
    float timeScale;
    // For example, at scale 0.5 the four frames add up to 0.4 s of real time and 0.2 s of scaled
    // time.
    float scaledAfterFourFrames;  // of a 0 → 1 tween over 1 s, four frames of 0.1 s
  };
  const Case cases[] = {{0, 0}, {0.5f, 0.2f}, {2, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    Time::SetTimeScale(c.timeScale);
    TweenProbe scaled, unscaled;
    int scaledCalls = 0, unscaledCalls = 0;
    Tween::Float(0, 1, 1, scaled.Setter());
    Tween::Float(0, 1, 1, unscaled.Setter(), {.unscaled = true});
    Tween::DelayedCall(0.35f, [&] { ++scaledCalls; });
    Tween::DelayedCall(
        0.35f, [&] { ++unscaledCalls; }, /*unscaled=*/true);
    world.StepFrames(4, 0.1f);
    // last() returns -1000 for an empty probe, so at scale 0 this also demands that the setter was
    // called with the start value. Together with the check below, that means exactly one call.
    EXPECT_NEAR(scaled.last(), c.scaledAfterFourFrames, 1e-5f);
    EXPECT_NEAR(unscaled.last(), 0.4f, 1e-5f);
    // The scaled tween's value equals its elapsed seconds, so it also tells whether the 0.35 s
    // delay has passed: not at 0.2, but at 0.8.
    EXPECT_EQ(scaledCalls, c.scaledAfterFourFrames >= 0.35f ? 1 : 0);
    EXPECT_EQ(unscaledCalls, 1);
    if (c.timeScale == 0) {
      EXPECT_LE(scaled.values.size(), 1u) << "a paused tween does not keep calling its setter";
      // The paused frames must not count: after four more frames of 0.1 s the value is 0.4, as if
      // the tween had only just started.
      Time::SetTimeScale(1);
      world.StepFrames(4, 0.1f);
      EXPECT_NEAR(scaled.last(), 0.4f, 1e-5f) << "it goes on where it stood";
    }
    // The one-second tweens may still be under way, and their setters write into probes that die
    // with this pass of the loop, so they have to be ended before the next case steps the world.
    Engine::Current().GetSystem<TweenSystem>().KillAll();
  }
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace ak
