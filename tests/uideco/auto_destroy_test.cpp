// AutoDestroy: a node goes at the end of the first frame in which its world x is past the line,
// not before, and world x (not local) is what counts.
#include "ui/auto_destroy.h"

#include <gtest/gtest.h>

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"

namespace ak {
namespace {

// Walks right at one unit per second of scaled time, like a marching figure.
class Walker : public Component {
 protected:
  void Update() override {
    Vec3 p = node()->localPosition();
    node()->SetLocalPosition({p.x + Time::deltaTime(), p.y, p.z});
  }
};

TEST(AutoDestroy, RemovesTheNodeInTheFrameItPassesTheLine) {
  HeadlessWorld world;
  Node* walker = Node::Create("Walker");
  walker->AddComponent<Walker>();
  walker->AddComponent<AutoDestroy>()->Position = {1, 99, 99};  // y and z are not used
  Ref<Node> ref = walker;

  world.StepFrames(4, 0.25f);  // at exactly x = 1: on the line is not past it
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->position().x, 1);
  world.Step(0.25f);
  EXPECT_FALSE(ref);
}

TEST(AutoDestroy, ComparesTheWorldPosition) {
  HeadlessWorld world;
  struct Case {
    float parentX, localX;
    bool destroyed;
  };
  const Case cases[] = {{0, 9, false},   {0, 11, true},  {5, 6, true},    {5, 4, false},
                        {-5, 12, false}, {-5, 16, true}, {20, -12, false}};
  for (const Case& c : cases) {
    Node* parent = Node::Create("Parent");
    parent->SetLocalPosition({c.parentX, 0, 0});
    Node* child = Node::Create("Child", parent);
    child->SetLocalPosition({c.localX, 0, 0});
    child->AddComponent<AutoDestroy>()->Position = {10, 0, 0};
    Ref<Node> ref = child;
    world.Step();
    EXPECT_EQ(!ref, c.destroyed) << c.parentX << " + " << c.localX;
    EXPECT_TRUE(Ref<Node>(parent)) << "only the node itself goes";
  }
}

}  // namespace
}  // namespace ak
