// The pool hands out the object that has waited longest, makes copies only when none waits, and
// never hands out an object that was destroyed while waiting.
#include <gtest/gtest.h>

#include <string>

#include "foundation/mono_object_pool.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"

namespace ak {
namespace {

// A pooled object that counts how often it is shown and hidden. Each override calls the base
// version first, so the normal behaviour stays and the count comes on top. The tests read the
// counters to see that GetObject shows an object each time it hands it out, new or reused, and
// that HideObject hides it.
class Arrow : public PooledMonoObject {
 public:
  int shows = 0, hides = 0;
  void OnShow() override {
    PooledMonoObject::OnShow();
    ++shows;
  }
  void OnHide() override {
    PooledMonoObject::OnHide();
    ++hides;
  }
};

// Gives each test a world of its own with two templates and a pool set up to copy "Arrow" under a
// separate parent node. Since every copy goes there, the parent's child count tells how many
// copies exist.
class MonoObjectPoolTest : public ::testing::Test {
 protected:
  MonoObjectPoolTest() {
    Resources& resources = world.engine().resources();
    resources.RegisterPrefab(
        "Arrow",
        [](Node* parent) {
          Node* n = Node::Create("Arrow", parent);
          n->AddComponent<Arrow>();
          return n;
        },
        Vec3{}, Vec3{0.5f, 0.5f, 1});
    // This template has no PooledMonoObject, for the test of a template that the pool cannot use.
    resources.RegisterPrefab("Plain", [](Node* parent) { return Node::Create("Plain", parent); });
    parent = Node::Create("Arrows");
    pool = Node::Create("Pool")->AddComponent<MonoObjectPool>();
    pool->Prefab = resources.LoadPrefab("Arrow");
    pool->Parent = parent;
  }

  // The pointers below refer to nodes and components living in this world; the fixture does not
  // delete them itself.
  HeadlessWorld world;
  Node* parent = nullptr;
  MonoObjectPool* pool = nullptr;
};

TEST_F(MonoObjectPoolTest, HandsOutTheLongestWaitingObjectFirst) {
  PooledMonoObject* first = pool->GetObject();
  PooledMonoObject* second = pool->GetObject();
  PooledMonoObject* third = pool->GetObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(parent->childCount(), 3);
  EXPECT_EQ(second->node()->localScale(), (Vec3{0.5f, 0.5f, 1}));
  EXPECT_TRUE(first->IsShowing() && second->IsShowing() && third->IsShowing());

  // Hidden in the order second, first and expected back in the same order. Handing out the most
  // recently hidden object would return first here.
  pool->HideObject(second);
  pool->HideObject(first);
  EXPECT_FALSE(second->IsShowing());
  EXPECT_TRUE(second->node()->activeSelf());  // showing and hiding are the object's business

  EXPECT_EQ(pool->GetObject(), second);
  EXPECT_EQ(pool->GetObject(), first);
  EXPECT_TRUE(second->IsShowing());
  // Shown once when created and once when reused, with one hide in between.
  EXPECT_EQ(static_cast<Arrow*>(second)->shows, 2);
  EXPECT_EQ(static_cast<Arrow*>(second)->hides, 1);
  EXPECT_EQ(parent->childCount(), 3);

  // Nothing is waiting any more, so this call has to make a fourth copy.
  pool->GetObject();
  EXPECT_EQ(parent->childCount(), 4);
}

TEST_F(MonoObjectPoolTest, AnObjectDestroyedWhileWaitingIsSkipped) {
  PooledMonoObject* a = pool->GetObject();
  PooledMonoObject* b = pool->GetObject();
  pool->HideObject(a);
  pool->HideObject(b);
  // A null object is ignored and takes no place among those waiting.
  pool->HideObject(nullptr);
  DestroyImmediate(a->node());
  EXPECT_EQ(pool->GetObject(), b);
  // The destroyed object was dropped and b is in use again, so only a new copy is left to give.
  PooledMonoObject* fresh = pool->GetObject();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->IsAlive());
  EXPECT_EQ(pool->availableCount(), 0u);
}

TEST_F(MonoObjectPoolTest, ATemplateWithoutAPooledObjectGivesNullAndLeavesNoCopy) {
  test::LogCapture log;
  pool->Prefab = world.engine().resources().LoadPrefab("Plain");
  EXPECT_EQ(pool->GetObject(), nullptr);
  pool->Prefab = nullptr;
  EXPECT_EQ(pool->GetObject(), nullptr);
  // The copy made from "Plain" has to be removed again within the call, since no frame is stepped
  // before this check.
  EXPECT_EQ(parent->childCount(), 0);
  // One error for each failed call: the template without a pooled object and the missing template.
  EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace
}  // namespace ak
