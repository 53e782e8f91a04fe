// Hierarchy and transform: parenting with and without keeping the world pose, sibling order,
// lookups by path, name and tag, component searches, and world values through a rotated and
// scaled parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

// Rotations go through float trigonometry, so results such as a zero coordinate come out only
// nearly exact.
constexpr float kEps = 1e-4f;

// Copies the value first, so the expression is evaluated once. The do-while makes the macro a
// single statement, and being a macro it reports failures at the line that uses it.
#define EXPECT_VEC3_NEAR(actual, ex, ey, ez) \
  do {                                       \
    Vec3 v_ = (actual);                      \
    EXPECT_NEAR(v_.x, (ex), kEps);           \
    EXPECT_NEAR(v_.y, (ey), kEps);           \
    EXPECT_NEAR(v_.z, (ez), kEps);           \
  } while (0)

// Reads the children through GetChild, so the result is in sibling order.
std::vector<std::string> ChildNames(const Node* n) {
  std::vector<std::string> out;
  for (int i = 0; i < n->childCount(); ++i) out.push_back(n->GetChild(i)->name());
  return out;
}

// A parent at (10, 0) turned 90° and scaled 2: its local +x points along world +y.
Node* TurnedParent() {
  // A local point (x, y) lands at world (10 - 2y, 2x): scale first, then turn, then shift. Going
  // back, world (X, Y) is local (Y / 2, (10 - X) / 2). The expected numbers in the tests below
  // follow from these two formulas.
  Node* parent = Node::Create("Parent");
  parent->SetLocalPosition({10, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  return parent;
}

TEST(Transform, WorldValuesComeThroughARotatedAndScaledParent) {
  HeadlessWorld world;
  Node* parent = TurnedParent();
  Node* child = Node::Create("Child", parent);
  child->SetLocalPosition({1, 0});
  child->SetLocalEulerAngles({0, 0, 30});
  // The scales multiply per axis, 3 * 2 and 1 * 2, and the angles add, 30 + 90. The child's own
  // scale has no part in its position.
  child->SetLocalScale({3, 1, 1});
  EXPECT_VEC3_NEAR(child->position(), 10, 2, 0);
  EXPECT_VEC3_NEAR(child->eulerAngles(), 0, 0, 120);
  EXPECT_VEC3_NEAR(child->lossyScale(), 6, 2, 1);

  // A world position is turned into a local one through the parent: (4, 5) gives (5 / 2, (10 - 4)
  // / 2) = (2.5, 3).
  child->SetPosition({4, 5});
  EXPECT_VEC3_NEAR(child->position(), 4, 5, 0);
  EXPECT_VEC3_NEAR(child->localPosition(), 2.5f, 3, 0);
  // 45 less the parent's 90 is -45, and the angle is reported as negative, not as 315.
  child->SetEulerAngles({0, 0, 45});
  EXPECT_VEC3_NEAR(child->localEulerAngles(), 0, 0, -45);
}

TEST(Transform, TransformPointAndInverseTransformPointRoundTrip) {
  HeadlessWorld world;
  Node* parent = TurnedParent();
  Node* child = Node::Create("Child", parent);
  child->SetLocalPosition({-1, 2});
  child->SetLocalEulerAngles({0, 0, -30});
  // The uneven scale matters. An even one gives the same result before or after a rotation, so a
  // wrong order of the two would go unnoticed.
  child->SetLocalScale({0.5f, 3, 1});
  EXPECT_VEC3_NEAR(child->TransformPoint({0, 0}), child->position().x, child->position().y, 0);
  EXPECT_VEC3_NEAR(parent->TransformPoint({1, 1}), 8, 2, 0);
  EXPECT_VEC3_NEAR(parent->InverseTransformPoint({8, 2}), 1, 1, 0);
  // Each point goes through the pair of calls in both orders, since each has to undo the other.
  for (Vec3 p : {Vec3{0, 0}, Vec3{1, 0}, Vec3{-3.5f, 7}, Vec3{100, -250}, Vec3{0.25f, 0.5f}}) {
    Vec3 there = child->TransformPoint(p);
    EXPECT_VEC3_NEAR(child->InverseTransformPoint(there), p.x, p.y, p.z);
    Vec3 back = child->InverseTransformPoint(p);
    EXPECT_VEC3_NEAR(child->TransformPoint(back), p.x, p.y, p.z);
  }
}

TEST(Transform, SetParentKeepsTheLocalPoseUnlessAskedToKeepTheWorldPose) {
  HeadlessWorld world;
  Node* parent = TurnedParent();
  Node* local = Node::Create("Local");
  local->SetLocalPosition({3, 4});
  Node* kept = Node::Create("Kept");
  kept->SetLocalPosition({3, 4});

  // The local pose stays as it was, so the node jumps in the world: (3, 4) under this parent is
  // (10 - 8, 6) = (2, 6).
  local->SetParent(parent);
  EXPECT_VEC3_NEAR(local->localPosition(), 3, 4, 0);
  EXPECT_VEC3_NEAR(local->position(), 2, 6, 0);

  // Here the local pose is recomputed instead: world (3, 4) becomes local (4 / 2, (10 - 3) / 2) =
  // (2, 3.5), and the parent's turn and scale are cancelled out.
  kept->SetParent(parent, true);
  EXPECT_EQ(kept->parent(), parent);
  EXPECT_VEC3_NEAR(kept->position(), 3, 4, 0);
  EXPECT_VEC3_NEAR(kept->eulerAngles(), 0, 0, 0);
  EXPECT_VEC3_NEAR(kept->lossyScale(), 1, 1, 1);
  EXPECT_VEC3_NEAR(kept->localPosition(), 2, 3.5f, 0);

  // Leaving the parent has to undo that compensation, or the node would keep a scale of one half.
  // It then joins the end of the engine's root list.
  kept->SetParent(nullptr, true);
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_VEC3_NEAR(kept->position(), 3, 4, 0);
  EXPECT_VEC3_NEAR(kept->localScale(), 1, 1, 1);
  EXPECT_EQ(world.engine().roots().back().get(), kept);
}

TEST(Hierarchy, ANodeCannotMoveIntoItsOwnSubtree) {
  HeadlessWorld world;
  LogCapture log;
  Node* a = Node::Create("A");
  Node* b = Node::Create("B", a);
  // Either move would close a loop that no root leads to. Both are refused with a logged message
  // and the tree stays as it was.
  a->SetParent(b);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(log.Count("Cannot move 'A' under"), 2);
}

TEST(Hierarchy, SiblingIndexOrdersChildren) {
  HeadlessWorld world;
  Node* p = Node::Create("P");
  for (const char* name : {"A", "B", "C"}) Node::Create(name, p);
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"A", "B", "C"}));

  p->Find("C")->SetAsFirstSibling();
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"C", "A", "B"}));
  p->Find("A")->SetSiblingIndex(99);  // clamped to the last place
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"C", "B", "A"}));
  // The index is the place in the finished order: C, B, A with A moved to 1 reads C, A, B.
  p->Find("A")->SetSiblingIndex(1);
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"C", "A", "B"}));
  p->Find("C")->SetAsLastSibling();
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(p->Find("B")->GetSiblingIndex(), 1);

  Node* q = Node::Create("Q");
  Node::Create("Z", q);
  p->Find("A")->SetParent(q);  // arrives as the last child
  EXPECT_EQ(ChildNames(q), (std::vector<std::string>{"Z", "A"}));
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"B", "C"}));
  // P has two children left, so 2 is just past the end. An index out of range gives null on either
  // side.
  EXPECT_EQ(p->GetChild(2), nullptr);
  EXPECT_EQ(p->GetChild(-1), nullptr);
}

TEST(Hierarchy, FindByPathNameAndTag) {
  HeadlessWorld world;
  Node* root = Node::Create("Root");
  Node* a = Node::Create("A", root);
  Node* b = Node::Create("B", a);
  Node* c = Node::Create("C", b);
  // C keeps its own active flag but counts as inactive because of B, which is what the scene and
  // tag searches go by.
  b->SetActive(false);
  Node* kept = Node::Create("Kept");
  // Nodes kept across scene loads still have to turn up in the scene-wide searches.
  kept->DontDestroyOnLoad();
  Node* keptChild = Node::Create("KeptChild", kept);
  a->SetTag("Enemy");
  c->SetTag("Enemy");
  keptChild->SetTag("Enemy");

  EXPECT_EQ(root->Find("A"), a);
  EXPECT_EQ(root->Find("A/B/C"), c);  // inactive nodes count for paths
  EXPECT_EQ(a->Find("B"), b);
  EXPECT_EQ(root->Find("A/X"), nullptr);
  EXPECT_EQ(root->Find("B"), nullptr);  // only direct children by name
  EXPECT_EQ(root->Find(""), nullptr);
  // An empty step in a path is not skipped; it matches nothing and the whole lookup fails.
  EXPECT_EQ(root->Find("A//B"), nullptr);

  EXPECT_EQ(Node::FindInScene("A"), a);
  EXPECT_EQ(Node::FindInScene("KeptChild"), keptChild);
  EXPECT_EQ(Node::FindInScene("B"), nullptr);  // inactive
  EXPECT_EQ(Node::FindInScene("C"), nullptr);  // under an inactive node
  EXPECT_EQ(Node::FindInScene("Nowhere"), nullptr);

  EXPECT_EQ(Node::FindWithTag("Enemy"), a);
  // C has the tag too but is left out while B is inactive. CompareTag asks the node alone and
  // ignores activity.
  EXPECT_EQ(Node::FindAllWithTag("Enemy"), (std::vector<Node*>{a, keptChild}));
  EXPECT_TRUE(c->CompareTag("Enemy"));
  EXPECT_EQ(Node::FindWithTag("Boss"), nullptr);
  b->SetActive(true);
  EXPECT_EQ(Node::FindInScene("C"), c);
  EXPECT_EQ(Node::FindAllWithTag("Enemy").size(), 3u);
}

TEST(Hierarchy, ComponentSearchesInTheSubtreeAndUpTheParents) {
  // Declared before the world, so it is destroyed after it and the probes still have a journal
  // while the world is torn down.
  Journal journal;
  HeadlessWorld world;
  Node* root = Node::Create("Root");
  Node* a = Node::Create("A", root);
  Node* b = Node::Create("B", a);
  // The probe on B is made first on purpose: the results below come parent before child, not in
  // order of creation.
  Probe* onB = b->AddComponent<Probe>(journal);
  Probe* onA = a->AddComponent<Probe>(journal);
  b->SetActive(false);

  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), onA);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{onA}));
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{onA, onB}));
  // The search begins at the node itself and, unlike the default downward search, also finds a
  // component on an inactive node.
  EXPECT_EQ(b->GetComponentInParent<Probe>(), onB);
  // Takes effect without a frame, so the next search already passes B by and goes up to A. The
  // pointer onB must not be used after this.
  DestroyImmediate(onB);
  EXPECT_EQ(b->GetComponentInParent<Probe>(), onA);
}

}  // namespace
}  // namespace ak::test
