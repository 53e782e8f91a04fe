// Routines: the first step inside StartRoutine, every kind of wait against the clock and the
// time scale, stopping by handle (also from inside), ending with the host, failing steps.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

using test::PrintTo;

// With this frame length, a 0.1 second wait spans two frames at full speed. At half speed each
// frame adds 0.025 scaled seconds, so the same wait spans four.
constexpr float kFrame = 0.05f;

// Keeps the handle where both sides can reach it: the test reads it from outside, and StopsItself
// goes through it to stop the routine it is running in.
struct Host : Component {
  RoutineHandle handle;
};

// Brackets one wait with two journal lines, so "begin" without "resumed" means the routine is
// still waiting. The wait and the journal pointer are by-value parameters, so the coroutine frame
// holds its own copies across the suspension. The journal itself must outlive the routine, which
// is why the tests declare it before the world.
template <class Wait>
Routine NoteAround(Journal* journal, Wait wait) {
  journal->Add("begin");
  co_await wait;
  journal->Add("resumed");
}

// Never finishes by itself, so its ticks stop only when something ends it. It waits before it
// writes: StartRoutine adds no line, and each frame that resumes it adds exactly one.
Routine Ticker(Journal* journal, std::string label) {
  for (;;) {
    co_await NextFrame{};
    journal->Add(label);
  }
}

struct WaitCase {
  const char* name;
  float timeScale;
  // Takes the journal as an argument because the table is built before any test body, and so
  // before the journal the routine writes to exists.
  std::function<Routine(Journal*)> start;
  int resumesInFrame;  // 0: not within the test's 40 frames
};

class Waits : public ::testing::TestWithParam<WaitCase> {};

// Steps until "resumed" first appears and compares that frame number with the row. NoteAround
// returns right after writing it, so the handle must still be running exactly when no frame
// resumed the wait.
TEST_P(Waits, ResumeInTheExpectedFrame) {
  Journal journal;
  HeadlessWorld world;
  Time::SetTimeScale(GetParam().timeScale);
  Host* host = Node::Create("Host")->AddComponent<Host>();
  host->handle = host->StartRoutine(GetParam().start(&journal));
  EXPECT_EQ(journal.lines, (Lines{"begin"}));  // the first step ran inside StartRoutine
  EXPECT_TRUE(host->handle.IsRunning());

  int resumedIn = 0;
  for (int frame = 1; frame <= 40 && !resumedIn; ++frame) {
    world.Step(kFrame);
    if (journal.Count("resumed")) resumedIn = frame;
  }
  EXPECT_EQ(resumedIn, GetParam().resumesInFrame);
  EXPECT_EQ(host->handle.IsRunning(), resumedIn == 0);
}

// The rows with time scale 0 separate the clocks: NextFrame and WaitRealSeconds still resume,
// while WaitSeconds and WaitFixedStep do not within 40 frames. A wait of zero seconds, or on a
// condition that already holds, still costs one frame instead of continuing inside StartRoutine.
// The last argument turns the row name into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Core, Waits,
    ::testing::Values(
        WaitCase{"next_frame", 1, [](Journal* j) { return NoteAround(j, NextFrame{}); }, 1},
        WaitCase{"next_frame_paused", 0, [](Journal* j) { return NoteAround(j, NextFrame{}); }, 1},
        WaitCase{"seconds", 1, [](Journal* j) { return NoteAround(j, WaitSeconds(0.1f)); }, 2},
        WaitCase{"seconds_at_half_speed", 0.5f,
                 [](Journal* j) { return NoteAround(j, WaitSeconds(0.1f)); }, 4},
        WaitCase{"seconds_paused", 0, [](Journal* j) { return NoteAround(j, WaitSeconds(0.1f)); },
                 0},
        WaitCase{"zero_seconds", 1, [](Journal* j) { return NoteAround(j, WaitSeconds(0)); }, 1},
        WaitCase{"real_seconds", 1, [](Journal* j) { return NoteAround(j, WaitRealSeconds(0.1f)); },
                 2},
        WaitCase{"real_seconds_paused", 0,
                 [](Journal* j) { return NoteAround(j, WaitRealSeconds(0.1f)); }, 2},
        WaitCase{"until_already_true", 1,
                 [](Journal* j) { return NoteAround(j, WaitUntil([] { return true; })); }, 1},
        WaitCase{"end_of_frame_from_outside_a_frame", 1,
                 [](Journal* j) { return NoteAround(j, WaitEndOfFrame{}); }, 1},
        WaitCase{"fixed_step", 1, [](Journal* j) { return NoteAround(j, WaitFixedStep{}); }, 1},
        WaitCase{"fixed_step_paused", 0, [](Journal* j) { return NoteAround(j, WaitFixedStep{}); },
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// After the first step both waits have 0.05 of their 0.1 seconds. The ten paused frames finish the
// real wait and add nothing to the scaled one.
TEST(Routines, ScaledWaitsStandStillWhilePausedAndRealWaitsGoOn) {
  Journal scaled, real;
  HeadlessWorld world;
  Host* host = Node::Create("Host")->AddComponent<Host>();
  host->StartRoutine(NoteAround(&scaled, WaitSeconds(0.1f)));
  host->StartRoutine(NoteAround(&real, WaitRealSeconds(0.1f)));
  world.Step(kFrame);
  Time::SetTimeScale(0);
  world.StepFrames(10, kFrame);
  EXPECT_EQ(real.Count("resumed"), 1);
  EXPECT_EQ(scaled.Count("resumed"), 0);
  Time::SetTimeScale(1);
  // One frame is enough because the 0.05 seconds gathered before the pause still count. A wait
  // that began again after a pause would need two.
  world.Step(kFrame);
  EXPECT_EQ(scaled.Count("resumed"), 1);
}

// Three frames give three failed checks. Once ready is set, the next frame makes the fourth check
// and resumes the routine, and the two frames after it must not call the condition again.
TEST(Routines, AConditionIsFirstCheckedInTheNextFrameThenOncePerFrame) {
  int checks = 0;
  bool ready = false;
  Journal journal;
  HeadlessWorld world;
  Host* host = Node::Create("Host")->AddComponent<Host>();
  host->StartRoutine(NoteAround(&journal, WaitUntil([&] {
    ++checks;
    return ready;
  })));
  EXPECT_EQ(checks, 0);
  world.StepFrames(3);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(journal.Count("resumed"), 0);
  ready = true;
  world.StepFrames(3);
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(journal.Count("resumed"), 1);
}

TEST(Routines, StopByHandleEndsTheRoutineAndIsSafeToRepeat) {
  Journal journal;
  HeadlessWorld world;
  Host* host = Node::Create("Host")->AddComponent<Host>();
  RoutineHandle a = host->StartRoutine(Ticker(&journal, "a"));
  RoutineHandle b = host->StartRoutine(Ticker(&journal, "b"));
  RoutineHandle c = host->StartRoutine(Ticker(&journal, "c"));
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"a", "b", "c"}));

  // Stopping through the handle and through the host must have the same effect, visible in
  // IsRunning at once and without another frame.
  a.Stop();
  host->StopRoutine(b);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_FALSE(b.IsRunning());
  EXPECT_TRUE(c.IsRunning());
  world.StepFrames(2);
  EXPECT_EQ(journal.Take(), (Lines{"c", "c"}));

  // Stopping a routine that has already ended, or a default-constructed handle that never had one,
  // must do nothing.
  a.Stop();
  RoutineHandle().Stop();
  host->StopAllRoutines();
  world.Step();
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(journal.lines.empty());
}

// The wait before Stop matters: the first step runs inside StartRoutine, before the test has
// stored the returned handle in the host, so stopping there would reach only an empty handle.
Routine StopsItself(Journal* journal, Ref<Host> host) {
  journal->Add("first");
  co_await NextFrame{};
  host->handle.Stop();
  journal->Add("after stop");  // the step runs to its next wait
  co_await NextFrame{};
  journal->Add("never");
}

TEST(Routines, ARoutineCanStopItselfThroughItsHandle) {
  Journal journal;
  HeadlessWorld world;
  Host* host = Node::Create("Host")->AddComponent<Host>();
  host->handle = host->StartRoutine(StopsItself(&journal, host));
  world.Step();
  EXPECT_FALSE(host->handle.IsRunning());
  // These extra frames would resume the second wait and write "never" if the stopped routine were
  // still scheduled.
  world.StepFrames(2);
  EXPECT_EQ(journal.lines, (Lines{"first", "after stop"}));
}

struct HostEndCase {
  const char* name;
  std::function<void(Host*)> act;
  int ticksAfter;  // a deferred destroy lets the frame it was asked in run
};

class HostEnds : public ::testing::TestWithParam<HostEndCase> {};

// Ends the host in one of several ways, then reactivates whatever is left of it, since a routine
// that was merely suspended would tick again at that point.
TEST_P(HostEnds, TheRoutineEndsForGood) {
  Journal journal;
  HeadlessWorld world;
  Node* parent = Node::Create("Parent");
  Host* host = Node::Create("Host", parent)->AddComponent<Host>();
  RoutineHandle handle = host->StartRoutine(Ticker(&journal, "tick"));
  world.Step();
  journal.Take();

  // Some rows destroy the host, after which the raw pointer must not be used. The Ref tests false
  // then, so only a surviving host has its node reactivated.
  Ref<Host> ref = host;
  GetParam().act(host);
  world.StepFrames(2);
  parent->SetActive(true);
  if (ref) ref->node()->SetActive(true);
  world.StepFrames(2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(journal.Count("tick"), GetParam().ticksAfter);
}

// The destroy rows come in pairs. Destroy lets the current frame finish, so the first of the
// following steps still ticks once; DestroyImmediate and deactivation leave no further tick.
INSTANTIATE_TEST_SUITE_P(
    Core, HostEnds,
    ::testing::Values(
        HostEndCase{"host_node_deactivated", [](Host* h) { h->node()->SetActive(false); }, 0},
        HostEndCase{"parent_deactivated", [](Host* h) { h->node()->parent()->SetActive(false); },
                    0},
        HostEndCase{"host_node_destroyed", [](Host* h) { Destroy(h->node()); }, 1},
        HostEndCase{"host_node_destroyed_at_once", [](Host* h) { DestroyImmediate(h->node()); }, 0},
        HostEndCase{"host_component_destroyed", [](Host* h) { Destroy(h); }, 1},
        HostEndCase{"host_component_destroyed_at_once", [](Host* h) { DestroyImmediate(h); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// After DestroyImmediate the body still reads its parameters, so the coroutine frame must stay
// alive until the step reaches its next wait, even though the host is gone.
Routine DestroysItsOwnNode(Journal* journal, Ref<Host> host) {
  co_await NextFrame{};
  DestroyImmediate(host->node());
  journal->Add(host ? "host alive" : "host gone");
  co_await NextFrame{};
  journal->Add("never");
}

// Run under AddressSanitizer as well: the step goes on after its host's memory is doomed.
TEST(Routines, AStepMayDestroyItsOwnHost) {
  Journal journal;
  HeadlessWorld world;
  Host* host = Node::Create("Host")->AddComponent<Host>();
  RoutineHandle handle = host->StartRoutine(DestroysItsOwnNode(&journal, host));
  world.StepFrames(3);
  EXPECT_EQ(journal.lines, (Lines{"host gone"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(world.engine().roots().empty());
}

// With steps at 0 it throws in the first step, inside StartRoutine. With 1 it writes "step",
// waits, and throws in the next frame.
Routine FailsAfter(Journal* journal, int steps) {
  for (int i = 0; i < steps; ++i) {
    journal->Add("step");
    co_await NextFrame{};
  }
  throw std::runtime_error("bow snapped");
}

TEST(Routines, AFailingStepIsLoggedWithItsHostAndOnlyThatRoutineEnds) {
  LogCapture log;
  Journal journal;
  HeadlessWorld world;
  Probe* archer = Node::Create("Archer")->AddComponent<Probe>(journal);
  // Drops what the probe wrote while being added, so the later comparison sees only lines from the
  // routines.
  journal.Take();
  RoutineHandle failing = archer->StartRoutine(FailsAfter(&journal, 1));
  RoutineHandle ticking = archer->StartRoutine(Ticker(&journal, "tick"));
  RoutineHandle atOnce = archer->StartRoutine(FailsAfter(&journal, 0));
  EXPECT_FALSE(atOnce.IsRunning());
  // Here the condition throws, not the routine body. It is first checked in the next frame, so
  // "begin" is still written and the failure gets its own log message.
  RoutineHandle badWait = archer->StartRoutine(
      NoteAround(&journal, WaitUntil([]() -> bool { throw std::runtime_error("no target"); })));
  // Only two of the four routines write before the first frame: atOnce throws before any line, and
  // Ticker waits first.
  EXPECT_EQ(journal.Take(), (Lines{"step", "begin"}));

  world.StepFrames(3);
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_FALSE(badWait.IsRunning());
  EXPECT_TRUE(ticking.IsRunning());
  EXPECT_EQ(journal.Count("tick"), 3);
  EXPECT_EQ(journal.Count("Archer:Update"), 3);
  // The two "bow snapped" entries come from failing and atOnce. With the one from badWait that
  // makes three errors over three frames, so a failed routine is not run and logged again.
  EXPECT_EQ(log.Count("A routine on 'Archer' failed and was stopped: bow snapped"), 2);
  EXPECT_EQ(log.Count("on 'Archer' failed and the routine was stopped: no target"), 1);
  EXPECT_EQ(log.Errors().size(), 3u);
}

// The missing "begin" shows that not even the first step ran. Reactivating the node and stepping
// on shows that the refused routine was not queued for later.
TEST(Routines, StartingOnAnInactiveHostLogsAndStartsNothing) {
  LogCapture log;
  Journal journal;
  HeadlessWorld world;
  Node* node = Node::Create("Sleeper");
  Host* host = node->AddComponent<Host>();
  node->SetActive(false);
  RoutineHandle handle = host->StartRoutine(NoteAround(&journal, NextFrame{}));
  EXPECT_FALSE(handle.IsRunning());
  node->SetActive(true);
  world.StepFrames(2);
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(log.Count("Cannot start a routine on 'Sleeper'"), 1);
}

}  // namespace
}  // namespace ak::test
