// Tween lifetime: killing (from outside and from callbacks), tweens started by callbacks, tweens
// that die with their node, throwing callbacks, bad arguments, the engine going away, and many
// tweens at once without allocation on the frame path.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "support/log_capture.h"
#include "tween/tween_probe.h"

namespace ak {
namespace {

using test::FrameHook;
using test::TweenProbe;

class TweenLifetime : public ::testing::Test {
 protected:
  TweenSystem& system() { return world.engine().GetSystem<TweenSystem>(); }
  HeadlessWorld world;
};

TEST_F(TweenLifetime, KillStopsSilentlyAndKillCompleteJumpsToTheEndOnce) {
  TweenProbe plain, completed, delayed;
  int calls = 0;
  TweenHandle a = Tween::Float(0, 1, 1, plain.Setter(), plain.Def());
  TweenHandle b = Tween::Float(0, 5, 1, completed.Setter(), completed.Def());
  TweenHandle c = Tween::Float(0, 5, 1, delayed.Setter(), delayed.Def({.delay = 10}));
  TweenHandle d = Tween::DelayedCall(10, [&] { ++calls; });
  world.Step(0.25f);

  a.Kill();
  b.Kill(true);
  c.Kill(true);  // still in its delay: it jumps to the end all the same
  d.Kill(true);  // a delayed call killed with completion runs its callback now
  EXPECT_EQ(completed.last(), 5.0f);
  EXPECT_EQ(completed.completes, 1);
  EXPECT_EQ(delayed.values, std::vector<float>{5});
  EXPECT_EQ(delayed.completes, 1);
  EXPECT_EQ(calls, 1);
  for (TweenHandle* h : {&a, &b, &c, &d}) EXPECT_FALSE(h->IsActive());

  // Killing an ended tween again, or an empty handle, does nothing.
  a.Kill(true);
  b.Kill(true);
  d.Kill(true);
  TweenHandle().Kill(true);
  EXPECT_FALSE(TweenHandle().IsActive());
  world.StepFrames(8, 0.25f);
  EXPECT_EQ(plain.values.size(), 1u);
  EXPECT_EQ(plain.completes, 0);
  EXPECT_EQ(completed.completes, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(system().activeCount(), 0u);
}

TEST_F(TweenLifetime, ATweenKilledFromItsOwnCallbacksStopsWhereItWasTold) {
  struct Case {
    const char* name;
    int onUpdate;   // kill from this onUpdate (4 is the last step's), 0: from onComplete
    bool complete;  // Kill(true)
    float lastValue;
    int steps;  // setter calls, each followed by onUpdate
    int completes;
  };
  const Case cases[] = {
      {"Kill in onUpdate", 2, false, 0.5f, 2, 0},
      {"Kill(true) in onUpdate", 2, true, 1.0f, 3, 1},
      {"Kill in the last onUpdate", 4, false, 1.0f, 4, 0},
      {"Kill(true) in the last onUpdate", 4, true, 1.0f, 4, 1},
      {"Kill in onComplete", 0, false, 1.0f, 4, 1},
      {"Kill(true) in onComplete", 0, true, 1.0f, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenProbe probe;
    TweenHandle self;
    bool activeInComplete = true;
    TweenDef def = probe.Def();
    def.onUpdate = [&] {
      ++probe.updates;
      if (probe.updates == c.onUpdate) self.Kill(c.complete);
    };
    def.onComplete = [&] {
      ++probe.completes;
      activeInComplete = self.IsActive();
      if (c.onUpdate == 0) self.Kill(c.complete);
    };
    self = Tween::Float(0, 1, 1, probe.Setter(), std::move(def));
    world.StepFrames(8, 0.25f);
    EXPECT_EQ(probe.last(), c.lastValue);
    EXPECT_EQ(static_cast<int>(probe.values.size()), c.steps);
    EXPECT_EQ(probe.updates, c.steps);
    EXPECT_EQ(probe.completes, c.completes);
    if (c.completes) {
      EXPECT_FALSE(activeInComplete) << "a tween has ended in its onComplete";
    }
    EXPECT_FALSE(self.IsActive());
  }
}

TEST_F(TweenLifetime, ACallbackMayKillOtherTweensBeforeOrAfterItInTheSameFrame) {
  TweenProbe earlier, later;
  TweenHandle first = Tween::Float(0, 1, 1, earlier.Setter());
  TweenHandle killer;
  TweenHandle last;
  killer = Tween::DelayedCall(0.5f, [&] {
    first.Kill();
    last.Kill();
  });
  last = Tween::Float(0, 1, 1, later.Setter());
  world.StepFrames(2, 0.25f);
  EXPECT_EQ(earlier.values.size(), 2u) << "moved before the killer ran this frame";
  EXPECT_EQ(later.values.size(), 1u) << "killed before its turn this frame";
  world.StepFrames(4, 0.25f);
  EXPECT_EQ(earlier.values.size(), 2u);
  EXPECT_EQ(later.values.size(), 1u);
}

// The shape of a button press: scale up, then back down from the completion callback.
TEST_F(TweenLifetime, ATweenStartedInACompletionCallbackRunsFromTheNextFrame) {
  Node* button = Node::Create("Button");
  int pressed = 0;
  Tween::LocalScale(button, {1.2f, 1.2f, 1.2f}, 0.5f,
                    {.unscaled = true, .onComplete = [&] {
                       Tween::LocalScale(button, Vec3::One(), 0.5f,
                                         {.unscaled = true, .onComplete = [&] { ++pressed; }});
                     }});
  world.StepFrames(2, 0.25f);
  EXPECT_EQ(button->localScale(), Vec3(1.2f, 1.2f, 1.2f));
  world.Step(0.25f);
  EXPECT_NEAR(button->localScale().x, 1.1f, 1e-5f) << "down by one frame, not two";
  world.Step(0.25f);
  EXPECT_EQ(button->localScale(), Vec3::One());
  EXPECT_EQ(pressed, 1);
}

TEST_F(TweenLifetime, ManyTweensStartedFromOneCallbackAllRunFromTheNextFrame) {
  std::vector<TweenProbe> probes(300);
  Tween::DelayedCall(0, [&] {
    for (TweenProbe& p : probes) Tween::Float(0, 1, 1, p.Setter(), p.Def());
  });
  world.Step(0.25f);
  for (TweenProbe& p : probes) ASSERT_TRUE(p.values.empty());
  world.StepFrames(4, 0.25f);
  for (TweenProbe& p : probes) {
    ASSERT_EQ(p.values.size(), 4u);
    ASSERT_EQ(p.completes, 1);
  }
}

// A tween on a node, or bound to one, ends silently with it: the alpha of a fading image is the
// usual case (its setter would write into a dead component).
TEST_F(TweenLifetime, ATweenDiesSilentlyWithItsNode) {
  struct FakeImage : Component {
    float alpha = 1;
  };
  enum class How { DestroyBetweenFrames, DestroyInUpdate, DestroyedBySetter, KillCompleteAfter };
  struct Case {
    const char* name;
    How how;
    size_t valuesAfterDeath;  // setter calls once the node is gone
  };
  const Case cases[] = {
      {"destroyed at once between frames", How::DestroyBetweenFrames, 1},
      {"destroyed in Update (at the end of the frame)", How::DestroyInUpdate, 2},
      {"destroyed by its own setter", How::DestroyedBySetter, 2},
      {"Kill(true) after the node is gone", How::KillCompleteAfter, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = Node::Create("Image");
    auto* image = node->AddComponent<FakeImage>();
    auto* hook = node->AddComponent<FrameHook>();
    TweenProbe fade, scale;
    int calls = 0;
    TweenHandle fading = Tween::Float(
        1, 0, 1,
        [&, image](float a) {
          image->alpha = a;
          fade.values.push_back(a);
          if (c.how == How::DestroyedBySetter && fade.values.size() == 2) DestroyImmediate(node);
        },
        fade.Def({.node = node}));
    TweenHandle scaling = Tween::LocalScale(node, Vec3::Zero(), 1, scale.Def());
    TweenHandle call = Tween::DelayedCall(
        0.6f, [&] { ++calls; }, false, node);
    world.Step(0.25f);
    ASSERT_EQ(fade.values.size(), 1u);

    if (c.how == How::DestroyBetweenFrames || c.how == How::KillCompleteAfter) {
      DestroyImmediate(node);
    } else if (c.how == How::DestroyInUpdate) {
      hook->onUpdate = [node] { Destroy(node); };
    }
    world.Step(0.25f);
    if (c.how == How::KillCompleteAfter) {
      fading.Kill(true);
      scaling.Kill(true);
      call.Kill(true);
    }
    world.StepFrames(6, 0.25f);
    EXPECT_EQ(fade.values.size(), c.valuesAfterDeath);
    EXPECT_EQ(fade.completes + scale.completes, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fading.IsActive());
    EXPECT_FALSE(scaling.IsActive());
    EXPECT_FALSE(call.IsActive());
  }
  EXPECT_EQ(system().activeCount(), 0u);
}

TEST_F(TweenLifetime, AnInactiveNodeKeepsItsTweenRunning) {
  Node* node = Node::Create("Hidden");
  node->SetActive(false);
  TweenProbe probe;
  Tween::LocalPosition(node, {4, 0, 0}, 1, probe.Def());
  world.StepFrames(4, 0.25f);
  EXPECT_EQ(node->localPosition(), Vec3(4, 0, 0));
  EXPECT_EQ(probe.completes, 1);
}

TEST_F(TweenLifetime, AThrowingCallbackIsLoggedAndEndsOnlyItsTween) {
  test::LogCapture log;
  TweenProbe thrower, bystander;
  Tween::Float(
      0, 1, 1,
      [&](float v) {
        thrower.values.push_back(v);
        if (thrower.values.size() == 2) throw std::runtime_error("bad alpha");
      },
      thrower.Def());
  TweenHandle throwsOnUpdate = Tween::Float(0, 1, 1, [](float) {}, {.onUpdate = [] { throw 7; }});
  Tween::DelayedCall(0.25f, [] { throw std::logic_error("late"); });
  Tween::Float(0, 1, 1, bystander.Setter(), bystander.Def());
  world.StepFrames(6, 0.25f);

  EXPECT_EQ(thrower.values.size(), 2u);
  EXPECT_EQ(thrower.completes, 0);
  EXPECT_FALSE(throwsOnUpdate.IsActive());
  EXPECT_EQ(bystander.completes, 1);
  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 3u);
  // Frame one: the onUpdate throw, then the delayed call's; frame two: the setter's.
  EXPECT_NE(errors[0].find("tween was stopped"), std::string::npos);
  EXPECT_NE(errors[1].find("late"), std::string::npos);
  EXPECT_NE(errors[2].find("bad alpha"), std::string::npos);
}

TEST_F(TweenLifetime, MissingSetterOrNodeIsAnErrorAndStartsNothing) {
  test::LogCapture log;
  Node* gone = Node::Create("Gone");
  DestroyImmediate(gone);
  TweenHandle handles[] = {
      Tween::Float(0, 1, 1, nullptr),
      Tween::LocalScale(nullptr, Vec3::One(), 1),
      Tween::LocalPosition(gone, Vec3::One(), 1),
  };
  for (TweenHandle& h : handles) EXPECT_FALSE(h.IsActive());
  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Tween::Float"), std::string::npos);
  EXPECT_NE(errors[1].find("Tween::LocalScale"), std::string::npos);
  EXPECT_NE(errors[2].find("Tween::LocalPosition"), std::string::npos);
  EXPECT_EQ(system().activeCount(), 0u);

  int calls = 0;
  TweenHandle empty = Tween::DelayedCall(0.1f, nullptr);  // a delay with nothing to call is fine
  Tween::DelayedCall(0.1f, [&] { ++calls; });
  world.Step(0.1f);
  EXPECT_FALSE(empty.IsActive());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Errors().size() == 3u);
}

TEST(TweenEngine, TweensEndWithTheirEngineWithoutCallbacksAndStaleHandlesStayInactive) {
  auto captured = std::make_shared<int>(0);
  int completes = 0;
  TweenHandle stale;
  {
    HeadlessWorld world;
    stale = Tween::Float(0, 1, 1, [captured](float) {}, {.onComplete = [&] { ++completes; }});
    world.Step(0.25f);
    EXPECT_EQ(captured.use_count(), 2);
  }
  EXPECT_EQ(completes, 0) << "tearing the engine down completes nothing";
  EXPECT_EQ(captured.use_count(), 1) << "the setter's captures were released";
  EXPECT_FALSE(stale.IsActive());
  stale.Kill(true);

  HeadlessWorld
      next;  // a fresh engine hands out the same first id: the old handle must not reach it
  TweenProbe probe;
  TweenHandle fresh = Tween::Float(0, 1, 1, probe.Setter(), probe.Def());
  stale.Kill();
  EXPECT_FALSE(stale.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  next.StepFrames(4, 0.25f);
  EXPECT_EQ(probe.completes, 1);
}

// Thousands of tweens ending at different frames, half of them on the last one, and some killed
// half-way: each ends on its own frame, handles of the survivors still find their tweens after
// compactions, and once they are started no frame allocates.
TEST_F(TweenLifetime, ManyTweensEndOnTheirOwnFramesAndTheFramePathDoesNotAllocate) {
  constexpr int kCount = 3000;
  constexpr int kLastFrame = 17;
  constexpr int kKillAfter = 8;
  constexpr float kStep = 0.125f;  // exact in binary, so frame counts are exact
  auto endsOn = [](int i) { return i % 2 == 0 ? kLastFrame : 1 + i % 16; };
  auto killed = [](int i) { return i % 7 == 0; };
  std::vector<int> completedOnFrame(kCount, -1);
  std::vector<float> values(kCount, 0);
  std::vector<TweenHandle> handles;
  int frame = 0;
  Node* holder = Node::Create("Holder");
  for (int i = 0; i < kCount; ++i) {
    float duration = kStep * static_cast<float>(endsOn(i));
    auto done = [&completedOnFrame, &frame, i] { completedOnFrame[i] = frame; };
    if (i % 3 == 0) {
      handles.push_back(Tween::LocalPosition(holder, {1, 1, 1}, duration, {.onComplete = done}));
    } else {
      handles.push_back(Tween::Float(0, 1, duration, [&values, i](float v) { values[i] = v; },
                                     {.unscaled = i % 4 == 1, .onComplete = done}));
    }
  }
  frame = 1;
  world.Step(kStep);  // warms up whatever the engine's own frame grows once

  long allocations = 0;
  for (frame = 2; frame <= kLastFrame; ++frame) {
    {
      test::AllocationCounter counter;
      world.Step(kStep);
      allocations += counter.count();
    }
    for (int i = 0; i < kCount; ++i) {
      bool gone = killed(i) && frame > kKillAfter;
      ASSERT_EQ(handles[i].IsActive(), !gone && endsOn(i) > frame) << i << " on frame " << frame;
    }
    if (frame == kKillAfter) {
      for (int i = 0; i < kCount; ++i)
        if (killed(i)) handles[i].Kill();
    }
  }
  EXPECT_EQ(allocations, 0);
  for (int i = 0; i < kCount; ++i) {
    bool killedFirst = killed(i) && endsOn(i) > kKillAfter;
    EXPECT_EQ(completedOnFrame[i], killedFirst ? -1 : endsOn(i)) << i;
    if (!killedFirst && i % 3 != 0) {
      EXPECT_EQ(values[i], 1.0f) << i;
    }
  }
  EXPECT_EQ(system().activeCount(), 0u);
}

}  // namespace
}  // namespace ak
