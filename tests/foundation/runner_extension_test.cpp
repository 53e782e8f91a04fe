// Tasks bound to an owner: they stop themselves when the owner is destroyed, keep running while
// it is merely inactive, and run unbound when the owner is already gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/mono_event_handler.h"
#include "foundation/runner_extension.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"

namespace ak {
namespace {

// An empty component to bind tasks to. The table of bound forms gets this component as its owner,
// while the later tests pass a Node, so both kinds of Object are covered.
class Owner : public Component {};

using Starter = std::function<RunnerOld::Ptr(Object* owner, int& calls)>;

struct BoundCase {
  const char* name;
  // Takes the counter by reference, since the callbacks go on incrementing it after the starting
  // call has returned.
  Starter start;
};

// Every bound form, started so that its callback would still come after the owner's destruction.
const BoundCase kBoundCases[] = {
    {"Delay", [](Object* o, int& n) { return RunnerExtension::Delay(o, 1, [&n] { ++n; }); }},
    {"Delay real time",
     [](Object* o, int& n) { return RunnerExtension::Delay(o, 1, true, [&n] { ++n; }); }},
    {"Update", [](Object* o, int& n) { return RunnerExtension::Update(o, [&n] { ++n; }); }},
    {"UpdateUntil",
     [](Object* o, int& n) {
       // The condition counts its own checks and first holds at the 101st, far past the frames
       // stepped here, so only the owner's destruction can end this task.
       return RunnerExtension::UpdateUntil(
           o, [&n] { return ++n > 100; }, nullptr);
     }},
    {"DelayFrame",
     [](Object* o, int& n) { return RunnerExtension::DelayFrame(o, 3, [&n] { ++n; }); }},
    {"DelayOneFrame",
     [](Object* o, int& n) { return RunnerExtension::DelayOneFrame(o, [&n] { ++n; }); }},
    {"UpdateValue",
     [](Object* o, int& n) {
       return RunnerExtension::UpdateValue(
           o, 0, 1, 1, [&n](float) { ++n; }, [&n] { ++n; });
     }},
    {"UpdateValue real time",
     [](Object* o, int& n) {
       return RunnerExtension::UpdateValue(
           o, 0, 1, 1, true, [&n](float) { ++n; }, [&n] { ++n; });
     }},
    {"UpdateInterval",
     [](Object* o, int& n) { return RunnerExtension::UpdateInterval(o, 0.25f, [&n] { ++n; }); }},
    {"UpdateInterval real time",
     [](Object* o, int& n) {
       return RunnerExtension::UpdateInterval(o, 0.25f, true, [&n] { ++n; });
     }},
};

TEST(RunnerExtension, ATaskWhoseOwnerIsDestroyedNeverCallsBackAgain) {
  enum class How { Deferred, Immediate, ParentDestroyed, InactiveOwner };
  for (How how : {How::Deferred, How::Immediate, How::ParentDestroyed, How::InactiveOwner}) {
    for (const BoundCase& c : kBoundCases) {
      SCOPED_TRACE(std::string(c.name) + " / case " + std::to_string(static_cast<int>(how)));
      HeadlessWorld world;
      Node* parent = Node::Create("Parent");
      Node* node = Node::Create("Owner", parent);
      Owner* owner = node->AddComponent<Owner>();
      // A node that was never active never awakes its destroy queue; the task must stop anyway.
      if (how == How::InactiveOwner) parent->SetActive(false);
      int calls = 0;
      RunnerOld::Ptr handle = c.start(owner, calls);
      // Some forms call back inside the starting call (an interval runs at once, a moving value
      // reports its start), so the baseline is the count so far and not 0.
      int callsAtDestruction = calls;
      if (how == How::Deferred) {
        Destroy(node);
        world.Step(0.0f);  // destroyed at the end of this frame, after its routines ran
        // Destroy leaves the node alive for one more frame, in which per-frame forms and
        // DelayOneFrame still call back. Those calls are legitimate, so the baseline is taken
        // again.
        callsAtDestruction = calls;
      } else if (how == How::ParentDestroyed) {
        DestroyImmediate(parent);
      } else {
        // Also handles InactiveOwner: the node itself is destroyed while its parent is inactive.
        DestroyImmediate(node);
      }
      // Checked before any further frame, so the destruction itself must have stopped the handle.
      EXPECT_FALSE(handle->NotStop());
      // Eight frames of 0.25 s make 2 s, past the 1 s delays and the three-frame wait, so a task
      // that survived would show up in the count.
      world.StepFrames(8, 0.25f);
      EXPECT_EQ(calls, callsAtDestruction);
    }
  }
}

TEST(RunnerExtension, BindingToADestroyedOwnerDoesNothingAndTheTaskRunsToTheEnd) {
  HeadlessWorld world;
  Node* node = Node::Create("Gone");
  DestroyImmediate(node);
  int ran = 0;
  auto handle = RunnerExtension::Delay(node, 0.5f, [&] { ++ran; });
  auto unbound = RunnerExtension::DelayFrame(nullptr, 1, [&] { ++ran; });
  world.StepFrames(2, 0.25f);
  EXPECT_EQ(ran, 2);
  // A delay that runs to its end does not mark its handle as stopped, so true here means that
  // nothing stopped it.
  EXPECT_TRUE(handle->NotStop());
  EXPECT_TRUE(unbound->NotStop());
}

TEST(RunnerExtension, AnInactiveOwnerDoesNotPauseItsTask) {
  HeadlessWorld world;
  Node* node = Node::Create("Owner");
  int ran = 0;
  RunnerExtension::Update(node, [&] { ++ran; });
  node->SetActive(false);
  world.StepFrames(3);
  // Update makes no call inside the starting call, so three frames give exactly three calls.
  EXPECT_EQ(ran, 3);
}

TEST(RunnerExtension, TheFirstOfSeveralOwnersToBeDestroyedStopsTheTask) {
  HeadlessWorld world;
  Node* a = Node::Create("A");
  Node* b = Node::Create("B");
  int ran = 0;
  auto handle = RunnerExtension::Update(a, [&] { ++ran; });
  // Adds a second owner beside the first: the one call comes from the step before b is destroyed,
  // and a is still alive at the end.
  handle->StopOnDestroy(b);
  world.Step();
  DestroyImmediate(b);
  world.StepFrames(3);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(a->IsAlive());
}

TEST(RunnerExtension, AFinishedTaskLeavesAHarmlessEntryOnTheOwner) {
  HeadlessWorld world;
  Node* node = Node::Create("Owner");
  int ran = 0;
  RunnerExtension::Delay(node, 0, [&] { ++ran; });
  RunnerExtension::DelayOneFrame(node, [&] { ++ran; });
  world.Step();
  // Entries stay queued after their task has finished, even for the zero delay that ran inside its
  // call. Destroying the node then works through both without running either action again.
  EXPECT_EQ(node->GetComponent<MonoEventHandler>()->onDestroyQueue.size(), 2u);
  DestroyImmediate(node);
  world.Step();
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace ak
