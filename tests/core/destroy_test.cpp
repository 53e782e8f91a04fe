// Destroy and DestroyImmediate: when objects die, which callbacks they get (once), what a Ref
// says afterwards, and destroys that happen while the engine or a component walks the tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/probe.h"
#include "platform/core/engine.h"

namespace ak::test {
namespace {

using test::PrintTo;

using Destruction = CoreTest;

// Builds small trees of nodes whose Probes write a line such as "A:Update" to a shared journal,
// destroys parts of them and compares the journal with the exact order expected. Destroy marks an
// object and leaves it working until the frame ends, while DestroyImmediate takes it down inside
// the call. In both cases the whole subtree gets OnDisable before its first OnDestroy. Most tests
// take the journal once after the setup, so that later comparisons hold just the lines of
// interest. Refs held outside the tree show whether an object has died.
TEST_F(Destruction, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  Probe* a = Probed("A");
  Node* b = Probed("B")->node();
  Node* child = Probed("BC", b)->node();
  Ref<Node> refB = b, refChild = child;
  bool aliveInLateUpdate = false;
  // A runs before B, so B is already marked when its own Update comes, and it still gets Update
  // and LateUpdate in this frame.
  a->onUpdate = [&](Probe&) { Destroy(refB.get()); };
  a->onLateUpdate = [&](Probe&) { aliveInLateUpdate = refB && refChild && b->childCount() == 1; };
  // Throws away the lines written while the tree was built; the next Take then starts with the
  // first frame.
  journal.Take();

  world.Step();
  EXPECT_TRUE(aliveInLateUpdate);
  EXPECT_EQ(journal.Take(), (Lines{"A:Start", "B:Start", "BC:Start", "A:Update", "B:Update",
                                   "BC:Update", "A:LateUpdate", "B:LateUpdate", "BC:LateUpdate",
                                   "B:OnDisable", "BC:OnDisable", "B:OnDestroy", "BC:OnDestroy"}));
  EXPECT_FALSE(refB);
  EXPECT_FALSE(refChild);
  // A Ref to a dead object also compares equal to null, not just false in a condition.
  EXPECT_TRUE(refB == nullptr);
  EXPECT_EQ(Node::FindInScene("B"), nullptr);
  EXPECT_EQ(world.engine().roots().size(), 1u);

  // Stops A from asking for the destroy again, so the second frame shows A alone and no late
  // callback from B or BC.
  a->onUpdate = nullptr;
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"A:Update", "A:LateUpdate"}));
}

TEST_F(Destruction, DestroyImmediateKillsAtOnce) {
  // P has no Probe and writes nothing, so the journal can become completely empty further down.
  Node* parent = Node::Create("P");
  Probe* probe = Probed("C", parent);
  Probed("GC", probe->node());
  Ref<Probe> ref = probe;
  journal.Take();

  DestroyImmediate(probe->node());
  EXPECT_FALSE(ref);
  EXPECT_EQ(parent->childCount(), 0);
  // The objects die before their first frame: there is no Start line, but OnDisable and OnDestroy
  // are still owed.
  EXPECT_EQ(journal.Take(), (Lines{"C:OnDisable", "GC:OnDisable", "C:OnDestroy", "GC:OnDestroy"}));
  world.Step();
  EXPECT_TRUE(journal.lines.empty());
}

// Run under AddressSanitizer as well: the component keeps using itself after its node is gone.
TEST_F(Destruction, AComponentDestroyingItsOwnNodeInUpdateSurvivesTheRestOfTheCall) {
  Probe* self = Probed("A");
  // A second component on the same node shows what happens to a neighbour whose turn has not come
  // yet.
  AddProbe(self->node(), "A2");
  Probed("B");
  Ref<Node> node = self->node();
  self->onUpdate = [](Probe& me) {
    // The node and this component are dead when the call returns, yet the lambda goes on using
    // both. Their memory therefore has to outlast the running callback, with IsAlive already false
    // and the name still readable.
    DestroyImmediate(me.node());
    me.Note(me.IsAlive() ? "still alive" : "dead");
    me.Note(me.node()->name());
  };
  journal.Take();

  world.Step();
  EXPECT_FALSE(node);
  // A2 has its Start but dies before its Update, so no A2:Update appears. "A:A" is the label A
  // followed by the node's name. B still gets its full frame, so the engine's walk carries on past
  // the dead node.
  EXPECT_EQ(journal.Take(),
            (Lines{"A:Start", "A2:Start", "B:Start", "A:Update", "A:OnDisable", "A2:OnDisable",
                   "A:OnDestroy", "A2:OnDestroy", "A:dead", "A:A", "B:Update", "B:LateUpdate"}));
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"B:Update", "B:LateUpdate"}));
}

// One order of destroying a parent and its child. The name becomes the end of the test's name, so
// it must be unique and made of letters, digits and underscores. Both nodes are alive when act is
// called.
struct TwiceCase {
  const char* name;
  std::function<void(Node* parent, Node* child)> act;
};

class DestroyTwice : public CoreTest, public ::testing::WithParamInterface<TwiceCase> {};

TEST_P(DestroyTwice, EveryObjectGetsOnDisableAndOnDestroyExactlyOnce) {
  Probe* parent = Probed("P");
  Probe* child = Probed("C", parent->node());
  Ref<Node> refParent = parent->node(), refChild = child->node();
  // Gets the Start lines out of the way, so that the objects are fully running before act destroys
  // them.
  world.Step();
  journal.Take();

  GetParam().act(parent->node(), child->node());
  // The first frame carries out the deferred requests, and the second would bring to light a
  // request that was left over and ran again.
  world.StepFrames(2);
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refChild);
  for (const char* line : {"P:OnDisable", "P:OnDestroy", "C:OnDisable", "C:OnDestroy"})
    EXPECT_EQ(journal.Count(line), 1) << line;
}

// The first seven cases combine calls made one after the other. The last three destroy from inside
// a callback, when the other object is already part of a teardown in progress.
INSTANTIATE_TEST_SUITE_P(Core, DestroyTwice,
                         ::testing::Values(TwiceCase{"deferred_twice",
                                                     [](Node* p, Node*) {
                                                       Destroy(p);
                                                       Destroy(p);
                                                     }},
                                           TwiceCase{"deferred_then_immediate",
                                                     [](Node* p, Node*) {
                                                       Destroy(p);
                                                       // The deferred request from the line above is still
                                                       // waiting when the node dies, so the end of the
                                                       // frame must pass over it.
                                                       DestroyImmediate(p);
                                                     }},
                                           TwiceCase{"immediate_then_deferred",
                                                     [](Node* p, Node*) {
                                                       DestroyImmediate(p);
                                                       // The node behind p is already dead, and the request
                                                       // must not start its callbacks again.
                                                       Destroy(p);
                                                     }},
                                           TwiceCase{"immediate_twice",
                                                     [](Node* p, Node*) {
                                                       DestroyImmediate(p);
                                                       DestroyImmediate(p);
                                                     }},
                                           TwiceCase{"parent_then_child",
                                                     [](Node* p, Node* c) {
                                                       Destroy(p);
                                                       // The child is due twice, once in its parent's
                                                       // subtree and once by itself.
                                                       Destroy(c);
                                                     }},
                                           TwiceCase{"child_then_parent",
                                                     [](Node* p, Node* c) {
                                                       Destroy(c);
                                                       Destroy(p);
                                                     }},
                                           TwiceCase{"child_at_once_then_parent",
                                                     [](Node* p, Node* c) {
                                                       DestroyImmediate(c);
                                                       Destroy(p);
                                                     }},
                                           TwiceCase{"child_on_destroy_destroys_its_parent_at_once",
                                                     [](Node* p, Node* c) {
                                                       // The parent's subtree still concerns the child
                                                       // whose OnDestroy is running. Taking the parent down
                                                       // must give the parent its callbacks without sending
                                                       // the child through a second round.
                                                       c->GetComponent<Probe>()->onDestroy =
                                                           [p](Probe&) { DestroyImmediate(p); };
                                                       DestroyImmediate(c);
                                                     }},
                                           TwiceCase{"child_on_disable_destroys_its_parent_at_once",
                                                     [](Node* p, Node* c) {
                                                       // Here the nested call comes at the end of the
                                                       // frame, between the child's OnDisable and its
                                                       // OnDestroy, so a half-finished child is met again
                                                       // from above.
                                                       c->GetComponent<Probe>()->onDisable =
                                                           [p](Probe&) { DestroyImmediate(p); };
                                                       Destroy(c);
                                                     }},
                                           TwiceCase{"parent_on_destroy_destroys_its_child_at_once",
                                                     [](Node* p, Node* c) {
                                                       // Both nodes have had OnDisable by now and the
                                                       // child's OnDestroy is still to come. The nested
                                                       // call may bring it forward, but it must not add
                                                       // another.
                                                       p->GetComponent<Probe>()->onDestroy =
                                                           [c](Probe&) { DestroyImmediate(c); };
                                                       Destroy(p);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Destruction, DestroyingNullOrADeadObjectDoesNothing) {
  Destroy(nullptr);
  DestroyImmediate(nullptr);
  // The second destroy goes through a Ref whose object has died, which has to be as harmless as
  // passing null.
  Ref<Node> dead = Node::Create("Gone");
  DestroyImmediate(dead.get());
  Destroy(dead.get());
  world.Step();
  EXPECT_TRUE(world.engine().roots().empty());
}

// The parameter picks the call: true for DestroyImmediate, false for Destroy.
class DestroyComponent : public CoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyComponent, OnlyThatComponentGoesAndTheNodeLivesOn) {
  const bool immediate = GetParam();
  Node* node = Node::Create("N");
  Probe* x = AddProbe(node, "X");
  AddProbe(node, "Y");
  Ref<Probe> refX = x;
  world.Step();
  journal.Take();

  if (immediate) {
    DestroyImmediate(x);
    EXPECT_FALSE(refX);
    EXPECT_EQ(node->GetComponents<Probe>().size(), 1u);
  } else {
    Destroy(x);
    EXPECT_TRUE(refX);  // until the frame's end
    // A component waiting for its destroy still counts in GetComponents; it leaves the list when
    // the frame ends.
    EXPECT_EQ(node->GetComponents<Probe>().size(), 2u);
  }
  world.Step();
  world.Step();
  EXPECT_FALSE(refX);
  EXPECT_TRUE(node->IsAlive());
  ASSERT_EQ(node->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(node->GetComponent<Probe>()->label(), "Y");
  // In the immediate case X is gone before the first frame, so its two teardown lines stand first
  // and both frames belong to Y. In the deferred case X still runs through the first frame and is
  // torn down after Y:LateUpdate, which leaves one frame for Y alone.
  Lines expected = immediate ? Lines{"X:OnDisable", "X:OnDestroy"}
                             : Lines{"X:Update",     "Y:Update",    "X:LateUpdate",
                                     "Y:LateUpdate", "X:OnDisable", "X:OnDestroy"};
  for (int frame = 0; frame < (immediate ? 2 : 1); ++frame)
    expected.insert(expected.end(), {"Y:Update", "Y:LateUpdate"});
  EXPECT_EQ(journal.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Core, DestroyComponent, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "immediate" : "deferred"; });

TEST_F(Destruction, ComponentWalkingItsChildrenCanDestroyEachOne) {
  Probe* parent = Probed("P");
  for (const char* name : {"C1", "C2", "C3"}) Probed(name, parent->node());
  int visited = 0;
  parent->onUpdate = [&](Probe& self) {
    Node* n = self.node();
    // The loop reads childCount afresh on each turn and works because Destroy leaves the children
    // in place until the frame ends. If they left at once, removing C1 would move C2 to index 0,
    // the next turn would hit C3, and visited would end at 2.
    for (int i = 0; i < n->childCount(); ++i, ++visited) Destroy(n->GetChild(i));
  };
  world.Step();
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(parent->node()->childCount(), 0);
  for (const char* line : {"C1:OnDestroy", "C2:OnDestroy", "C3:OnDestroy"})
    EXPECT_EQ(journal.Count(line), 1) << line;
}

TEST_F(Destruction, NodesDestroyedAtOnceWhileTheEngineWalksTheUpdateList) {
  Node* parent = Probed("P")->node();
  Probe* c1 = Probed("C1", parent);
  Probed("C2", parent);
  Probe* c3 = Probed("C3", parent);
  Probed("D");
  // Runs the Start callbacks first, so the frame under test consists of Update and LateUpdate
  // alone.
  world.Step();
  journal.Take();

  // C1 removes a later sibling, C3 its own parent with the whole subtree (itself included).
  c1->onUpdate = [parent](Probe&) { DestroyImmediate(parent->Find("C2")); };
  c3->onUpdate = [parent](Probe&) { DestroyImmediate(parent); };
  world.Step();
  // C2 dies before its turn and so has no Update. P and C1 have had their Update but die before
  // LateUpdate. D comes after the removed nodes in the walk and must neither be skipped nor run
  // twice.
  EXPECT_EQ(journal.Take(),
            (Lines{"P:Update", "C1:Update", "C2:OnDisable", "C2:OnDestroy", "C3:Update",
                   "P:OnDisable", "C1:OnDisable", "C3:OnDisable", "P:OnDestroy", "C1:OnDestroy",
                   "C3:OnDestroy", "D:Update", "D:LateUpdate"}));
  EXPECT_EQ(world.engine().roots().size(), 1u);
}

}  // namespace
}  // namespace ak::test
