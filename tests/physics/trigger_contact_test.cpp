// Trigger contacts through the engine: enter and exit as bodies pass, who hears them, the layer
// matrix, time scale 0, and contacts that end because a side is disabled, deactivated,
// destroyed or taken out of a pool again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/trigger_world.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "support/log_capture.h"

namespace ak {
namespace {

using test::ContactRecorder;
using test::TriggerWorld;
using Lines = std::vector<std::string>;

TEST(TriggerContact, BodyPassingThroughEntersOnceAndExitsOnceOnBothSides) {
  TriggerWorld w;
  Node* wall = w.Box("wall", {0, 0}, {1, 4});
  Node* ball = w.Circle("ball", {-3, 0}, 0.25f);
  TriggerWorld::Move(ball, {10, 0});  // 0.2 units per step: 30 steps cross the wall
  // A second listener on the wall hears the same contact, with the ball's collider.
  Collider2D* seenByWall = nullptr;
  w.Record(wall)->onEnter = [&](Collider2D* other) { seenByWall = other; };

  Lines all;
  int steps = 0;
  for (; steps < 40; ++steps) {
    w.Step();
    for (const std::string& line : w.Take()) all.push_back(line);
  }
  EXPECT_EQ(all,
            (Lines{"wall+ball", "wall+ball", "ball+wall", "wall-ball", "wall-ball", "ball-wall"}));
  EXPECT_EQ(seenByWall, ball->GetComponent<Collider2D>());
  EXPECT_NEAR(ball->position().x, -3 + 40 * 0.2f, 1e-3);
  EXPECT_EQ(w.physics().contactCount(), 0u);
}

TEST(TriggerContact, DisabledListenerHearsNothingAndNonTriggerPairsAreSkipped) {
  TriggerWorld w;
  Node* a = w.Box("a", {0, 0}, {1, 1});
  w.Box("b", {0.5f, 0}, {1, 1});
  a->GetComponent<ContactRecorder>()->SetEnabled(false);
  Node* solid1 = w.Box("solid1", {10, 0}, {1, 1});
  Node* solid2 = w.Box("solid2", {10.5f, 0}, {1, 1});
  solid1->GetComponent<Collider2D>()->isTrigger = false;
  solid2->GetComponent<Collider2D>()->isTrigger = false;
  w.Step();
  EXPECT_EQ(w.Take(), Lines{"b+a"});
}

TEST(TriggerContact, LayerMatrixKeepsArrowsFromTestingArrows) {
  constexpr int kEnemy = 8, kArrow = 9;
  TriggerWorld w;
  Physics2D::IgnoreLayerCollision(kArrow, kArrow);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kArrow, kArrow));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kArrow, kEnemy));
  w.Circle("arrow1", {0, 0}, 0.2f, kArrow);
  w.Circle("arrow2", {0.1f, 0}, 0.2f, kArrow);
  w.Box("enemy", {5, 0}, {1, 1}, kEnemy);
  Node* arrow3 = w.Circle("arrow3", {5, 0}, 0.2f, kArrow);
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"enemy+arrow3", "arrow3+enemy"}));

  // Ignoring a pair of layers mid-contact ends the contact for both sides.
  Physics2D::IgnoreLayerCollision(kArrow, kEnemy);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kEnemy, kArrow));  // symmetric
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"enemy-arrow3", "arrow3-enemy"}));
  Physics2D::IgnoreLayerCollision(kArrow, kEnemy, false);
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"enemy+arrow3", "arrow3+enemy"}));
  EXPECT_TRUE(Physics2D::IsTouching(arrow3->GetComponent<Collider2D>(),
                                    Node::FindInScene("enemy")->GetComponent<Collider2D>()));

  test::LogCapture capture;
  Physics2D::IgnoreLayerCollision(32, 0);
  arrow3->GetComponent<Collider2D>()->SetLayer(-1);
  EXPECT_EQ(capture.Errors().size(), 2u);
  EXPECT_EQ(arrow3->GetComponent<Collider2D>()->layer(), kArrow);
}

TEST(TriggerContact, NoFixedStepAtTimeScaleZero) {
  TriggerWorld w;
  w.Box("wall", {0, 0}, {1, 1});
  Node* ball = w.Circle("ball", {-1, 0}, 0.25f);
  TriggerWorld::Move(ball, {10, 0});
  Time::SetTimeScale(0);
  w.Step(20);
  EXPECT_EQ(ball->position().x, -1);
  EXPECT_TRUE(w.Take().empty());
  Node* overlapping = w.Circle("late", {0, 0}, 0.25f);  // already inside the wall
  w.Step(5);
  EXPECT_TRUE(w.Take().empty());

  Time::SetTimeScale(1);
  w.Step();
  EXPECT_NEAR(ball->position().x, -0.8f, 1e-5);
  EXPECT_EQ(w.Take(), (Lines{"wall+late", "late+wall"}));
  EXPECT_TRUE(overlapping->GetComponent<Collider2D>());
}

// How a side leaves a contact, and what the other side hears.
struct LeaveCase {
  const char* name;
  void (*leave)(Node* gone);
  Lines heard;  // on the step after
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.name;
}

class ContactEndedBySide : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ContactEndedBySide, OnlyTheLiveSideHearsAndOnlyWhileTheOtherExists) {
  TriggerWorld w;
  w.Box("stay", {0, 0}, {2, 2});
  Node* gone = w.Circle("gone", {0, 0}, 0.5f);
  w.Step();
  ASSERT_EQ(w.Take(), (Lines{"stay+gone", "gone+stay"}));

  GetParam().leave(gone);
  w.Step();
  EXPECT_EQ(w.Take(), GetParam().heard);
  w.Step(3);
  EXPECT_TRUE(w.Take().empty());
  EXPECT_EQ(w.physics().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactEndedBySide,
    ::testing::Values(
        LeaveCase{"collider_disabled",
                  [](Node* n) { n->GetComponent<Collider2D>()->SetEnabled(false); },
                  {"stay-gone"}},
        LeaveCase{"node_inactive", [](Node* n) { n->SetActive(false); }, {"stay-gone"}},
        LeaveCase{"node_destroyed", [](Node* n) { Destroy(n); }, {}},
        LeaveCase{"node_destroyed_now", [](Node* n) { DestroyImmediate(n); }, {}},
        LeaveCase{
            "collider_destroyed", [](Node* n) { Destroy(n->GetComponent<Collider2D>()); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerContact, ReenabledColliderEntersAgain) {
  TriggerWorld w;
  w.Box("stay", {0, 0}, {2, 2});
  Node* back = w.Circle("back", {0, 0}, 0.5f);
  w.Step();
  w.Take();
  back->SetActive(false);
  w.Step();
  back->SetActive(true);
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"stay-back", "stay+back", "back+stay"}));
}

// A pooled arrow handed out again between two steps, still inside the field: the field sees
// the old flight end and the new one begin; the arrow only hears the new enter, so an arrow
// that leaves the pool on "exit the field" is not sent straight back.
TEST(TriggerContact, PooledObjectTakenOutAgainStartsFresh) {
  TriggerWorld w;
  w.Box("field", {0, 0}, {20, 10});
  Node* arrow = w.Circle("arrow", {0, 0}, 0.1f);
  w.Step();
  w.Take();
  arrow->SetActive(false);
  arrow->SetLocalPosition({3, 0, 0});
  arrow->SetActive(true);
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"field-arrow", "field+arrow", "arrow+field"}));
}

TEST(TriggerContact, CallbacksMayDestroyDisableAddAndMove) {
  constexpr int kEnemy = 1;
  TriggerWorld w;
  Physics2D::IgnoreLayerCollision(kEnemy, kEnemy);
  Node* arrow = w.Circle("arrow", {0, 0}, 0.2f);
  Node* enemy = w.Box("enemy", {0, 0}, {1, 1}, kEnemy);
  Node* second = w.Box("second", {0.1f, 0}, {1, 1}, kEnemy);
  Ref<Node> enemyRef(enemy), secondRef(second);
  // The arrow's first enter destroys that enemy at once and sends the arrow back to its pool.
  arrow->GetComponent<ContactRecorder>()->onEnter = [&](Collider2D* other) {
    DestroyImmediate(other->node());
    arrow->SetActive(false);
  };
  w.Step();
  // The enemy died before its turn to hear; the arrow, inactive now, enters nothing more.
  EXPECT_EQ(w.Take(), Lines{"arrow+enemy"});
  // The second enemy's contact never began for anyone, so it is not kept either.
  EXPECT_EQ(w.physics().contactCount(), 1u);
  EXPECT_FALSE(enemyRef);
  EXPECT_TRUE(secondRef);
  w.Step();
  EXPECT_TRUE(w.Take().empty());

  // A callback that moves its own node and adds a collider: the new one takes part next step.
  Node* mover = w.Circle("mover", {10, 0}, 0.5f);
  bool spawned = false;
  second->GetComponent<ContactRecorder>()->onEnter = [&](Collider2D*) {
    if (spawned) return;
    spawned = true;
    second->SetLocalPosition({20, 0, 0});
    w.Circle("spawn", {20, 0}, 0.5f);
  };
  mover->SetLocalPosition({0, 0, 0});
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"second+mover", "mover+second"}));
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"second-mover", "mover-second", "second+spawn", "spawn+second"}));
}

TEST(TriggerContact, ThrowingCallbackIsLoggedAndOthersStillHear) {
  TriggerWorld w;
  Node* a = w.Box("a", {0, 0}, {1, 1});
  w.Box("b", {0, 0}, {1, 1});
  w.Record(a)->onEnter = [](Collider2D*) { throw std::runtime_error("boom"); };
  test::LogCapture capture;
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"a+b", "a+b", "b+a"}));
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("OnTriggerEnter2D of a component on 'a' failed: boom"),
            std::string::npos);
}

TEST(TriggerContact, CollidersFollowParentTransformAndOffset) {
  TriggerWorld w;
  Node* parent = Node::Create("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  parent->SetLocalEulerAngles({0, 0, 90});
  Node* child = Node::Create("child", parent);
  auto* box = child->AddComponent<BoxCollider2D>();
  box->size = {1, 0.2f};
  box->offset = {1, 0};  // in the child's space: world (10, 2) after the parent's turn and scale
  w.Record(child);
  w.Circle("probe", {10, 2}, 0.05f);
  w.Circle("miss", {12, 0}, 0.05f);
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"child+probe", "probe+child"}));
  Aabb b = box->bounds();
  EXPECT_NEAR(b.minX, 9.8f, 1e-4);
  EXPECT_NEAR(b.maxX, 10.2f, 1e-4);
  EXPECT_NEAR(b.minY, 1, 1e-4);
  EXPECT_NEAR(b.maxY, 3, 1e-4);
}

TEST(TriggerContact, NonFiniteTransformSitsOutWithOneErrorLine) {
  TriggerWorld w;
  Node* bad = w.Box("bad", {0, 0}, {1, 1});
  w.Box("other", {0, 0}, {1, 1});
  bad->SetLocalPosition({std::nanf(""), 0, 0});
  test::LogCapture capture;
  w.Step(3);
  EXPECT_TRUE(w.Take().empty());
  EXPECT_EQ(capture.Errors().size(), 1u);
  bad->SetLocalPosition({0, 0, 0});
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"bad+other", "other+bad"}));
}

}  // namespace
}  // namespace ak
