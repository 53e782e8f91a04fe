// Hazards around stopping, disabling and destroying: each of these once corrupted memory or left
// the hierarchy half updated.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "platform/system/log.h"

namespace ak {
namespace {

class Plain : public Component {};

// Has no locals with side effects, so stopping it adds nothing to the routine list, unlike Holder.
Routine Idle() {
  while (true) co_await NextFrame{};
}

// Starts a routine on `other` from a destructor: stopping the holder grows the routine list.
struct StartsOnDestruction {
  Component* other;
  ~StartsOnDestruction() { other->StartRoutine(Idle()); }
};

// The guard lives in the coroutine frame. Stopping the suspended routine destroys that frame,
// which runs the guard's destructor and starts a new routine in the middle of the stop.
Routine Holder(Component* other) {
  StartsOnDestruction guard{other};
  while (true) co_await NextFrame{};
}

// Stopping the 64 holders on A starts 64 idle routines on B, so the list grows while it is being
// worked through. With the one B already had, 65 must remain, none lost or stopped by mistake.
TEST(TeardownHazards, StoppingARoutineWhoseLocalsStartRoutinesIsSafe) {
  HeadlessWorld world;
  auto* a = Node::Create("A")->AddComponent<Plain>();
  auto* b = Node::Create("B")->AddComponent<Plain>();
  for (int i = 0; i < 64; ++i) a->StartRoutine(Holder(b));
  b->StartRoutine(Idle());
  a->StopAllRoutines();
  EXPECT_EQ(world.engine().routines().Count(), 1u + 64u);  // b's first one and the 64 new ones
  world.engine().routines().StopAll();
  world.Step();
  EXPECT_EQ(world.engine().routines().Count(), 0u);
}

class ThrowsOnDisable : public Component {
 protected:
  void OnDisable() override { throw std::runtime_error("boom"); }
};

// The exception must neither leave SetActive nor cut the walk short before it reaches the child,
// or the child would still count as active under an inactive parent.
TEST(TeardownHazards, AThrowingOnDisableStillDeactivatesTheWholeSubtree) {
  HeadlessWorld world;
  // The console setting is global, so the test turns it back on at the end.
  Log::SetConsole(false);
  Node* parent = Node::Create("Parent");
  parent->AddComponent<ThrowsOnDisable>();
  Node* child = Node::Create("Child", parent);
  EXPECT_NO_THROW(parent->SetActive(false));
  EXPECT_FALSE(child->activeInHierarchy());
  Log::SetConsole(true);
}

// Counts through pointers the test sets after adding the component. They must be set before the
// node is destroyed, since the callbacks dereference them.
class Releases : public Component {
 public:
  int* released = nullptr;
  int* destroyed = nullptr;

 protected:
  void OnDestroy() override { ++*destroyed; }
  void OnRelease() override { ++*released; }
};

// The node is inactive before the component is added, so Awake never runs. Destroy is deferred,
// hence the Step before the counters are read.
TEST(TeardownHazards, ReleaseRunsForComponentsThatNeverAwoke) {
  HeadlessWorld world;
  int released = 0, destroyed = 0;
  Node* sleeping = Node::Create("Sleeping");
  sleeping->SetActive(false);
  auto* c = sleeping->AddComponent<Releases>();
  c->released = &released;
  c->destroyed = &destroyed;
  Destroy(sleeping);
  world.Step();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(destroyed, 0);  // OnDestroy needs Awake
}

// Registering the same name again must replace the template in place: the address stays the same,
// and the old pointer now builds "New".
TEST(TeardownHazards, ReRegisteringATemplateKeepsEarlierPointersValid) {
  HeadlessWorld world;
  Resources& resources = world.engine().resources();
  resources.RegisterPrefab("Thing", [](Node* parent) { return Node::Create("Old", parent); });
  const Prefab* held = resources.LoadPrefab("Thing");
  resources.RegisterPrefab("Thing", [](Node* parent) { return Node::Create("New", parent); });
  ASSERT_EQ(resources.LoadPrefab("Thing"), held);
  Node* made = Resources::Instantiate(*held, nullptr);
  EXPECT_EQ(made->name(), "New");
}

}  // namespace
}  // namespace ak

namespace ak {
namespace {

// Fails in the tween stage and counts the render stage, which shows whether the frame carried on
// past the failure.
class ThrowingSystem : public EngineSystem {
 public:
  int renders = 0;
  void OnTweens() override { throw std::runtime_error("tween step broke"); }
  void OnRender() override { ++renders; }
};

// One Step meets two failures, the tween stage and the scene builder, hence two errors. Rendering
// still happens once, and the scene becomes active although its builder threw.
TEST(TeardownHazards, FailingSystemsAndSceneBuildersAreLoggedAndTheFrameGoesOn) {
  HeadlessWorld world;
  Log::SetConsole(false);
  int errors = 0;
  int64_t id = Log::Subscribe([&](LogLevel level, const std::string&) {
    if (level == LogLevel::Error) ++errors;
  });
  auto& system = world.engine().GetSystem<ThrowingSystem>();
  world.engine().scenes().Register("Broken", [] { throw std::runtime_error("no such art"); });
  world.engine().scenes().LoadScene("Broken");
  EXPECT_NO_THROW(world.Step());
  EXPECT_EQ(system.renders, 1);
  EXPECT_EQ(world.engine().scenes().activeScene(), "Broken");
  EXPECT_EQ(errors, 2);
  // The subscriber holds a reference to the local counter, so it must be removed before the test
  // returns.
  Log::Unsubscribe(id);
  Log::SetConsole(true);
}

// A NaN added to the clock would make every later sum NaN. The NaN scale has to read back as 0 and
// the NaN frame has to add nothing, so only the 0.5 second step counts.
TEST(TeardownHazards, NanTimeScaleAndFrameLengthDoNotPoisonTheClock) {
  HeadlessWorld world;
  Time::SetTimeScale(std::nanf(""));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Needed because a scale of 0 would keep the 0.5 second step from moving the clock.
  Time::SetTimeScale(1);
  world.Step(std::nanf(""));
  world.Step(0.5f);
  EXPECT_DOUBLE_EQ(Time::time(), 0.5);
}

}  // namespace
}  // namespace ak
