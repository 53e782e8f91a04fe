// The singleton bases: which object becomes the instance, what persists across a scene load, what
// a duplicate gets, and that an instance from an engine that has gone reads as empty.
#include <gtest/gtest.h>

#include "foundation/auto_create_instance.h"
#include "foundation/dont_destroy_mono_singleon.h"
#include "foundation/mono_persistent.h"
#include "foundation/mono_reference.h"
#include "foundation/run_controller.h"
#include "foundation/service.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"

namespace ak {
namespace {

// The count is static because it must be readable before any instance exists. Nothing resets it,
// so the zero check below needs that test to be the first user of this class in the process.
class Counter : public Service<Counter> {
 public:
  Counter() { ++constructed; }
  static inline int constructed = 0;
  int value = 0;
};

// The count is kept per object here, since the first and the second object are each expected to
// awaken once.
class Keeper : public MonoPersistent<Keeper> {
 public:
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

// Counts in a static, which can still be read after the objects it counted are gone.
class SceneRef : public MonoReference<SceneRef> {
 public:
  static inline int destroyedObjs = 0;

 protected:
  void OnDestroyObj() override { ++destroyedObjs; }
};

class Single : public DontDestroyMonoSingleon<Single> {
 public:
  static inline int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

// The body stays empty: the instance, its node and the node's name all come from the base.
class AutoProbe : public AutoCreateInstance<AutoProbe> {};

// The scenes build nothing, so an object found after loading one was carried over from before.
void RegisterScenes(Engine& engine) {
  engine.scenes().Register("A", [] {});
  engine.scenes().Register("B", [] {});
}

TEST(Service, IsCreatedOnFirstAccessAndNeverReplaced) {
  EXPECT_EQ(Counter::constructed, 0);
  Counter& first = Counter::Instance();
  first.value = 7;
  EXPECT_EQ(&Counter::Instance(), &first);
  EXPECT_EQ(Counter::Instance().value, 7);
  EXPECT_EQ(Counter::constructed, 1);
}

TEST(MonoPersistent, TheFirstObjectIsTheInstanceAndPersistsTheSecondStaysInItsScene) {
  HeadlessWorld world;
  RegisterScenes(world.engine());
  EXPECT_EQ(Keeper::Instance(), nullptr);
  Keeper* first = Node::Create("First")->AddComponent<Keeper>();
  Keeper* second = Node::Create("Second")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(first->awakened, 1);
  // Losing the place of instance does not stop an object from awakening.
  EXPECT_EQ(second->awakened, 1);
  EXPECT_TRUE(first->node()->keptAcrossLoads());
  EXPECT_FALSE(second->node()->keptAcrossLoads());

  // Refs are taken before the load because they turn false when their object is destroyed; the raw
  // `second` must not be followed after that.
  Ref<Keeper> firstRef = first, secondRef = second;
  LoadScene("A");
  world.Step();
  EXPECT_TRUE(firstRef);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Keeper::Instance(), first);
}

TEST(MonoPersistent, AnInstanceFromAnEngineThatHasGoneReadsAsEmpty) {
  {
    HeadlessWorld world;
    Node::Create("Keeper")->AddComponent<Keeper>();
    EXPECT_NE(Keeper::Instance(), nullptr);
  }
  // The first world ended with its block, and its Keeper was never destroyed by hand. The check
  // for null has to come before a new Keeper is added, which would fill the place again.
  HeadlessWorld world;
  EXPECT_EQ(Keeper::Instance(), nullptr);
  Keeper* fresh = Node::Create("Keeper")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), fresh);
}

TEST(MonoReference, RegistersWhileItLivesAndTheNextSceneSetsItAgain) {
  HeadlessWorld world;
  Engine& engine = world.engine();
  engine.scenes().Register("Battle", [] { Node::Create("Gameplay")->AddComponent<SceneRef>(); });
  engine.scenes().Register("Home", [] {});
  // Other tests or repeated runs may have raised the static count, so only the difference from
  // here is checked.
  int destroyedBefore = SceneRef::destroyedObjs;

  LoadScene("Battle");
  world.Step();
  SceneRef* first = SceneRef::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->node()->keptAcrossLoads());

  // A stray second object neither replaces the instance nor, going away, clears it.
  Node* stray = Node::Create("Stray");
  stray->AddComponent<SceneRef>();
  EXPECT_EQ(SceneRef::Instance(), first);
  DestroyImmediate(stray);
  EXPECT_EQ(SceneRef::Instance(), first);
  // The stray gets its destroy callback although it was never the instance: one for the stray
  // here, then a second for the scene's own object after "Home" loads.
  EXPECT_EQ(SceneRef::destroyedObjs, destroyedBefore + 1);

  LoadScene("Home");
  world.Step();
  EXPECT_EQ(SceneRef::Instance(), nullptr);
  EXPECT_EQ(SceneRef::destroyedObjs, destroyedBefore + 2);

  LoadScene("Battle");
  world.Step();
  // Compared by name and not with `first`, which died with the earlier scene and whose address may
  // be reused.
  ASSERT_NE(SceneRef::Instance(), nullptr);
  EXPECT_EQ(SceneRef::Instance()->name(), "Gameplay");
}

TEST(DontDestroyMonoSingleon, ADuplicateIsDestroyedAtOnceAndNeverAwakened) {
  HeadlessWorld world;
  RegisterScenes(world.engine());
  int awakenedBefore = Single::awakened;
  Single* first = Node::Create("Ads")->AddComponent<Single>();
  EXPECT_EQ(Single::Instance(), first);
  EXPECT_TRUE(first->node()->keptAcrossLoads());

  Node* duplicate = Node::Create("Ads again");
  // Taken before the component is added, because that call destroys the node and leaves
  // `duplicate` dangling.
  Ref<Node> duplicateRef = duplicate;
  duplicate->AddComponent<Single>();
  EXPECT_FALSE(duplicateRef);  // gone before the next frame
  // Made inside a build, the duplicate goes when the build closes.
  Ref<Node> builtRef;
  {
    BuildScope build;
    Node* built = Node::Create("Built");
    built->AddComponent<Single>();
    builtRef = built;
    // Code inside the build can still use the node it has just made.
    EXPECT_TRUE(builtRef);
  }
  EXPECT_FALSE(builtRef);
  // Three components were added, but only the first awakened, so the count rises by one.
  EXPECT_EQ(Single::awakened, awakenedBefore + 1);

  LoadScene("B");
  world.Step();
  EXPECT_EQ(Single::Instance(), first);
}

TEST(AutoCreateInstance, MakesOnePersistentNodeNamedAfterTheClassAndRemakesItWhenDestroyed) {
  HeadlessWorld world;
  RegisterScenes(world.engine());
  // Counted before the first access: two calls to Instance() must add one root between them, not
  // two.
  size_t roots = world.engine().roots().size();
  AutoProbe* probe = AutoProbe::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(AutoProbe::Instance(), probe);
  EXPECT_EQ(world.engine().roots().size(), roots + 1);
  EXPECT_EQ(probe->node()->name(), "AutoProbe");
  EXPECT_EQ(RunController::Instance()->node()->name(), "RunController");

  LoadScene("A");
  world.Step();
  EXPECT_EQ(AutoProbe::Instance(), probe);

  // `probe` dangles from here on, so the new instance is judged by being alive and by its name,
  // not by a differing address.
  DestroyImmediate(probe->node());
  AutoProbe* again = AutoProbe::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsAlive());
  EXPECT_EQ(again->node()->name(), "AutoProbe");
}

}  // namespace
}  // namespace ak
