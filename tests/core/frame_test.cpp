// One frame's order as a caller sees it (systems, components, every kind of routine, hand-offs,
// destroys, scene loads), the fixed steps a frame gets, and the clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace ak::test {
namespace {

using test::PrintTo;

// Writes each system phase into the journal it is given.
struct Recorder : EngineSystem {
  // Stays null unless a test sets it; the fixed-step test leaves it null and reads only the
  // counters below.
  Journal* journal = nullptr;
  // Adds up over the life of the world, so one frame's count is the difference across a Step.
  int fixedSteps = 0;
  float fixedDelta = 0;
  void Note(const char* what) {
    if (journal) journal->Add(what);
  }
  void OnInput() override { Note("input"); }
  void OnFixedStep() override {
    ++fixedSteps;
    // Has to be read here: inside a fixed step deltaTime gives the fixed length, while after a
    // frame it gives the scaled frame time.
    fixedDelta = Time::deltaTime();
    Note("fixed");
  }
  void OnAnimate() override { Note("animate"); }
  void OnTweens() override { Note("tweens"); }
  void OnRender() override { Note("render"); }
};

// The wait comes before the note, so starting the routine writes nothing and each line marks a
// resume. The loop has no end of its own, and the journal is held by pointer, so it has to outlive
// the routine.
Routine EveryNextFrame(Journal* journal) {
  for (;;) {
    co_await NextFrame{};
    journal->Add("routine:next-frame");
  }
}
Routine EveryFixedStep(Journal* journal) {
  for (;;) {
    co_await WaitFixedStep{};
    journal->Add("routine:fixed-step");
  }
}
Routine EveryEndOfFrame(Journal* journal) {
  for (;;) {
    co_await WaitEndOfFrame{};
    journal->Add("routine:end-of-frame");
  }
}
Routine OnceAfterSeconds(Journal* journal, float seconds) {
  co_await WaitSeconds(seconds);
  journal->Add("routine:seconds");
}
Routine OnceAfterRealSeconds(Journal* journal, float seconds) {
  co_await WaitRealSeconds(seconds);
  journal->Add("routine:real-seconds");
}
Routine OnceWhen(Journal* journal) {
  // False in frame 1, where the routine is started, and true in frame 2, so the line is expected
  // there.
  co_await WaitUntil([] { return Time::frameCount() >= 2; });
  journal->Add("routine:until");
}

class FrameOrder : public CoreTest {};

TEST_F(FrameOrder, OneTickRunsItsPhasesInTheDocumentedOrder) {
  // Nothing else brings a Recorder into the engine, so this call has to come before the first
  // Step.
  Recorder& recorder = world.engine().GetSystem<Recorder>();
  recorder.journal = &journal;
  world.engine().scenes().Register("Next", [] {});
  world.engine().scenes().OnLoaded([this](const std::string&) { journal.Add("scene-loaded"); });

  Probe* probe = AddProbe(Node::Create("C"), "component");
  // Frame 2 loads another scene. Without this the probe's node would go with the old one and frame
  // 3 would show no component lines.
  probe->node()->DontDestroyOnLoad();
  // The routines start inside Start, after frame 1's fixed steps have run but before its end. So
  // frame 1 shows only the end-of-frame routine, and the others first report in frame 2.
  probe->onStart = [this](Probe& self) {
    self.StartRoutine(EveryNextFrame(&journal));
    self.StartRoutine(OnceAfterSeconds(&journal, 0.05f));
    self.StartRoutine(OnceAfterRealSeconds(&journal, 0.05f));
    self.StartRoutine(OnceWhen(&journal));
    self.StartRoutine(EveryFixedStep(&journal));
    self.StartRoutine(EveryEndOfFrame(&journal));
  };
  Probe* doomed = AddProbe(Node::Create("D"), "doomed");
  doomed->SetEnabled(false);  // only its OnDestroy is of interest
  journal.Take();

  // Frame 1: 0.05 s holds two fixed steps of 0.02 s and carries 0.01 s over.
  world.Step(0.05f);
  EXPECT_EQ(journal.Take(),
            (Lines{"input", "fixed", "fixed", "component:Start", "component:Update", "animate",
                   "tweens", "component:LateUpdate", "render", "routine:end-of-frame"}));

  // Joining before the Step guarantees that the hand-off is already queued when frame 2 begins. It
  // then runs within that frame, between LateUpdate and render.
  std::thread worker([&] { world.engine().dispatcher().Run([this] { journal.Add("hand-off"); }); });
  worker.join();
  // Both requests are made in LateUpdate but take effect after the end-of-frame routines, the
  // destroy first and the load second. The callback has to be cleared before frame 3, because
  // doomed is gone by then.
  probe->onLateUpdate = [doomed](Probe&) {
    Destroy(doomed->node());
    LoadScene("Next");
  };
  // Frame 2: 0.05 s plus the 0.01 s carried over makes 0.06 s, which is three fixed steps with
  // nothing left. The fixed-step routine resumes after each of them.
  world.Step(0.05f);
  EXPECT_EQ(journal.Take(), (Lines{"input",
                                   "fixed",
                                   "routine:fixed-step",
                                   "fixed",
                                   "routine:fixed-step",
                                   "fixed",
                                   "routine:fixed-step",
                                   "component:Update",
                                   "routine:next-frame",
                                   "routine:seconds",
                                   "routine:real-seconds",
                                   "routine:until",
                                   "animate",
                                   "tweens",
                                   "component:LateUpdate",
                                   "hand-off",
                                   "render",
                                   "routine:end-of-frame",
                                   "doomed:OnDestroy",
                                   "scene-loaded"}));
  // Nothing left over: the hand-off, the destroy and the load happened once.
  probe->onLateUpdate = nullptr;
  // With no remainder from frame 2, 0.02 s gives exactly one fixed step.
  world.Step(0.02f);
  EXPECT_EQ(journal.Take(),
            (Lines{"input", "fixed", "routine:fixed-step", "component:Update", "routine:next-frame",
                   "animate", "tweens", "component:LateUpdate", "render", "routine:end-of-frame"}));
}

struct FixedCase {
  const char* name;
  float timeScale;
  std::vector<int> stepsPerFrame;  // for consecutive 0.05 s frames
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

// At scale 1 each frame adds 0.05 s: two steps leave 0.01 s, then 0.06 s gives three, and the
// pattern repeats. At scale 2 a frame adds 0.1 s, which is five steps. At scale 0 nothing adds up.
TEST_P(FixedSteps, AFrameGetsTheFixedStepsItsScaledTimeCovers) {
  HeadlessWorld world;
  Recorder& recorder = world.engine().GetSystem<Recorder>();
  Time::SetTimeScale(GetParam().timeScale);
  std::vector<int> steps;
  for (size_t i = 0; i < GetParam().stepsPerFrame.size(); ++i) {
    int before = recorder.fixedSteps;
    world.Step(0.05f);
    steps.push_back(recorder.fixedSteps - before);
  }
  EXPECT_EQ(steps, GetParam().stepsPerFrame);
  // The paused case runs no fixed step, so fixedDelta would still hold its initial 0.
  if (recorder.fixedSteps > 0) {
    EXPECT_FLOAT_EQ(recorder.fixedDelta, 0.02f);  // Time::deltaTime inside a fixed step
  }
}

INSTANTIATE_TEST_SUITE_P(Core, FixedSteps,
                         ::testing::Values(FixedCase{"normal_speed", 1, {2, 3, 2, 3, 2, 3}},
                                           FixedCase{"double_speed", 2, {5, 5, 5}},
                                           FixedCase{"paused", 0, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, ScaledAndUnscaledTimeFrameCountAndRealTime) {
  struct Case {
    float timeScale;
    float dt;
  };
  for (Case c : {Case{1, 0.05f}, Case{0.5f, 0.1f}, Case{0, 0.02f}, Case{3, 1.0f / 60}}) {
    // A new world for each case starts the totals from zero, and the last one has to be gone first
    // because only one engine may exist.
    HeadlessWorld world;
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Time::SetTimeScale(c.timeScale);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
    // For scale 3 and 1/60 s, deltaTime is 0.05 and time reaches 0.2, while the unscaled and real
    // times reach about 0.067. Real time here follows the given frame lengths, not the wall clock.
    world.StepFrames(4, c.dt);
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " dt " << c.dt);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.dt * c.timeScale);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.dt);
    EXPECT_NEAR(Time::time(), 4 * c.dt * c.timeScale, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 4 * c.dt, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 4 * c.dt, 1e-6);
    EXPECT_EQ(Time::frameCount(), 4);
  }
}

TEST(Clock, NegativeScalesAndFrameTimesCountAsZero) {
  HeadlessWorld world;
  Time::SetTimeScale(-2);
  EXPECT_EQ(Time::timeScale(), 0);
  // Back to 1, so that the zero deltaTime below can come only from the negative frame time. The
  // frame itself still counts.
  Time::SetTimeScale(1);
  world.Step(-1);
  EXPECT_EQ(Time::deltaTime(), 0);
  EXPECT_EQ(Time::realtimeSinceStartup(), 0);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST(Clock, TheHeadlessWorldStepsWholeFramesOfTheGivenLength) {
  HeadlessWorld world;
  world.Advance(0.1f, 0.02f);
  EXPECT_EQ(Time::frameCount(), 5);
  EXPECT_TRUE(world.PumpUntil([] { return Time::frameCount() == 8; }, 1.0f, 0.02f));
  EXPECT_EQ(Time::frameCount(), 8);
  EXPECT_TRUE(world.PumpUntil([] { return true; }, 1.0f));  // holds already: no frame
  EXPECT_EQ(Time::frameCount(), 8);
  // The condition fails throughout, so the limit decides: 0.1 s in frames of 0.02 s is five
  // frames, from 8 to 13.
  EXPECT_FALSE(world.PumpUntil([] { return false; }, 0.1f, 0.02f));
  EXPECT_EQ(Time::frameCount(), 13);
  world.Advance(0.03f, 0.02f);  // whole frames until the time has passed
  EXPECT_EQ(Time::frameCount(), 15);
  world.Advance(1, 0);  // no time would pass: no frame, no hang
  EXPECT_FALSE(world.PumpUntil([] { return false; }, 1, 0));
  EXPECT_EQ(Time::frameCount(), 15);
}

TEST(Engine, OneEngineAtATime) {
  {
    HeadlessWorld first;
    // The failed constructor must leave the first engine registered as current, which the next
    // line checks.
    EXPECT_THROW(HeadlessWorld second, std::logic_error);
    EXPECT_EQ(&Engine::Current(), &first.engine());
  }
  // With no engine alive, TryCurrent returns null where Current throws. A later world starts again
  // at frame 0.
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
  EXPECT_THROW(Engine::Current(), std::logic_error);
  HeadlessWorld again;
  EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace ak::test
