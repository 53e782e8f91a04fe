// Component lifecycle: the order of the calls, activation of a node and of its parent, Awake
// held back on inactive nodes and inside builds, the enabled flag, components added mid-frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

using test::PrintTo;

using Lifecycle = CoreTest;

// The first two calls happen while the probe is being added, with no frame needed. Start waits for
// the first frame and does not come again in the second.
TEST_F(Lifecycle, AwakeAndOnEnableAtCreationThenStartOnceBeforeTheFirstUpdate) {
  Probed("A");
  EXPECT_EQ(journal.Take(), (Lines{"A:Awake", "A:OnEnable"}));
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"A:Start", "A:Update", "A:LateUpdate"}));
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"A:Update", "A:LateUpdate"}));
}

// One change made to a probed parent and child, with the calls it should cause, both at once and
// in the next frame.
struct ActivationCase {
  const char* name;
  std::function<void(Node* parent, Node* child)> act;
  Lines expected;  // "|" marks the frame stepped after the act
};

// CoreTest already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class Activation : public CoreTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, CallsOnDisableAndOnEnableAndUpdatesOnlyActiveNodes) {
  Node* parent = Probed("P")->node();
  Node* child = Probed("C", parent)->node();
  // Uses up Start, so that it cannot appear in the lines a case expects.
  world.Step();
  journal.Take();

  GetParam().act(parent, child);
  // Lines before the mark were written while the act ran, which shows that the enable and disable
  // calls are made at once and not put off to the frame.
  journal.Add("|");
  world.Step();
  EXPECT_EQ(journal.lines, GetParam().expected);
}

// Calls go from parent to child, and every Update comes before the first LateUpdate. What counts
// is whether a node is active together with all its ancestors: a change that leaves this as it
// was, such as setting the same value again, causes no call.
INSTANTIATE_TEST_SUITE_P(
    Core, Activation,
    ::testing::Values(ActivationCase{"deactivate_node",
                                     [](Node*, Node* c) { c->SetActive(false); },
                                     {"C:OnDisable", "|", "P:Update", "P:LateUpdate"}},
                      ActivationCase{"deactivate_parent",
                                     [](Node* p, Node*) { p->SetActive(false); },
                                     {"P:OnDisable", "C:OnDisable", "|"}},
                      ActivationCase{"reactivate_parent_without_a_second_start",
                                     [](Node* p, Node*) {
                                       // Both changes take effect at once, so each gives its full
                                       // round of calls although no frame lies between them.
                                       p->SetActive(false);
                                       p->SetActive(true);
                                     },
                                     {"P:OnDisable", "C:OnDisable", "P:OnEnable", "C:OnEnable", "|",
                                      "P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate"}},
                      ActivationCase{"parent_toggled_while_child_is_inactive",
                                     [](Node* p, Node* c) {
                                       // The child is off by its own flag, so the parent's toggle
                                       // passes it by: it gets no second OnDisable, and no
                                       // OnEnable when the parent returns.
                                       c->SetActive(false);
                                       p->SetActive(false);
                                       p->SetActive(true);
                                     },
                                     {"C:OnDisable", "P:OnDisable", "P:OnEnable", "|", "P:Update",
                                      "P:LateUpdate"}},
                      ActivationCase{"child_activated_under_an_inactive_parent",
                                     [](Node* p, Node* c) {
                                       // Once the parent is off, the child's own flag changes
                                       // nothing that counts, so neither of the next two lines
                                       // causes a call.
                                       p->SetActive(false);
                                       c->SetActive(false);
                                       c->SetActive(true);
                                     },
                                     {"P:OnDisable", "C:OnDisable", "|"}},
                      ActivationCase{"same_value_again",
                                     [](Node* p, Node*) { p->SetActive(true); },
                                     {"|", "P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate"}},
                      ActivationCase{"moved_under_an_inactive_node",
                                     [](Node*, Node* c) {
                                       Node* shelf = Node::Create("Shelf");
                                       shelf->SetActive(false);
                                       // The child's own flag stays on; the move alone makes it
                                       // inactive, and it gets OnDisable just as if it had been
                                       // switched off.
                                       c->SetParent(shelf);
                                     },
                                     {"C:OnDisable", "|", "P:Update", "P:LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers both ways to be inactive: S sits on a node that is off itself, U on a node under a parent
// that is off.
TEST_F(Lifecycle, AwakeWaitsUntilTheNodeFirstBecomesActive) {
  Node* sleeper = Node::Create("S");
  sleeper->SetActive(false);
  AddProbe(sleeper);
  Node* parent = Node::Create("Parent");
  parent->SetActive(false);
  Probed("U", parent);
  world.StepFrames(2);
  EXPECT_TRUE(journal.lines.empty());

  // The held-back calls run inside SetActive, so S gets both of its calls before U gets any.
  sleeper->SetActive(true);
  parent->SetActive(true);
  EXPECT_EQ(journal.Take(), (Lines{"S:Awake", "S:OnEnable", "U:Awake", "U:OnEnable"}));
  world.Step();
  EXPECT_EQ(journal.Take(),
            (Lines{"S:Start", "U:Start", "S:Update", "U:Update", "S:LateUpdate", "U:LateUpdate"}));
  sleeper->SetActive(false);
  sleeper->SetActive(true);
  EXPECT_EQ(journal.Take(), (Lines{"S:OnDisable", "S:OnEnable"}));  // Awake once only
}

TEST_F(Lifecycle, ANodeDestroyedBeforeItWasEverActiveGetsNoCallbacks) {
  Node* sleeper = Node::Create("S");
  sleeper->SetActive(false);
  AddProbe(sleeper);
  // The destroy is carried out in the next frame. With no Awake before it, OnDestroy is left out
  // as well.
  Destroy(sleeper);
  world.Step();
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Lifecycle, ADisabledComponentGetsNoStartOrUpdateUntilEnabled) {
  Probe* probe = Probed("A");
  // The probe was enabled when it was made, so Awake and OnEnable have already run and this adds
  // an OnDisable at once. Start is still owed.
  probe->SetEnabled(false);
  EXPECT_FALSE(probe->isActiveAndEnabled());
  world.StepFrames(2);
  EXPECT_EQ(journal.Take(), (Lines{"A:Awake", "A:OnEnable", "A:OnDisable"}));

  probe->SetEnabled(true);
  // Start comes in the first frame in which the component is enabled, still ahead of its first
  // Update.
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, ADisabledComponentInABuildGetsAwakeButNoOnEnable) {
  {
    // Holds Awake back until the block closes, by which time the component is disabled. It was
    // never enabled as far as the callbacks go, so there is no OnDisable either. The block has to
    // end before the journal is read.
    BuildScope build;
    Probed("A")->SetEnabled(false);
  }
  EXPECT_EQ(journal.Take(), (Lines{"A:Awake"}));
}

TEST_F(Lifecycle, AComponentAddedDuringUpdateIsAwakeAtOnceAndStartsNextFrame) {
  Probe* adder = Probed("A");
  adder->onUpdate = [this](Probe& self) {
    // The count keeps this to one addition; without it every Update would add another B.
    if (self.node()->componentCount() == 1) AddProbe(self.node(), "B");
  };
  journal.Take();
  // B's Awake and OnEnable run in the middle of A's Update. B gets no LateUpdate in this frame
  // because it has not had its Start.
  world.Step();
  EXPECT_EQ(journal.Take(),
            (Lines{"A:Start", "A:Update", "B:Awake", "B:OnEnable", "A:LateUpdate"}));
  // B's Start comes before A's Update, since the frame finishes all Starts before the first
  // Update.
  world.Step();
  EXPECT_EQ(journal.Take(),
            (Lines{"B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

// Deactivation must reach every component and child even when a callback on the way destroys,
// moves or fails; otherwise a node under an inactive parent would go on updating.
struct MisbehaviourCase {
  const char* name;
  const char* culprit;  // the probe whose OnDisable misbehaves
  std::function<void(Probe&)> onDisable;
  const char* leaves;  // the probe that leaves the parent (destroyed or moved), if any
};

class DeactivationWalk : public CoreTest, public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(DeactivationWalk, ReachesEveryComponentAndChild) {
  // Catches the errors that the throwing cases log.
  LogCapture log;
  Node* parent = Node::Create("P");
  // Held as Ref and not as plain pointers, because a case may destroy a probe; its Ref then tests
  // false in the loop at the end.
  std::vector<Ref<Probe>> probes = {AddProbe(parent, "P1"), AddProbe(parent, "P2")};
  for (const char* name : {"C1", "C2", "C3"}) probes.push_back(Probed(name, parent));
  for (Ref<Probe>& p : probes)
    if (p->label() == GetParam().culprit) p->onDisable = GetParam().onDisable;
  // Everything has started and updated before the walk, so the lines taken later come only from
  // the deactivation and what follows it.
  world.Step();
  journal.Take();

  // The culprit misbehaves inside this call, while the walk over the components and children is
  // still under way.
  parent->SetActive(false);
  // A frame with the parent inactive: a probe that the walk missed would show itself here by an
  // Update.
  world.Step();
  parent->SetActive(true);
  Lines lines = journal.Take();
  for (const char* label : {"P1", "P2", "C1", "C2", "C3"}) {
    SCOPED_TRACE(label);
    auto count = [&](const char* call) {
      return std::count(lines.begin(), lines.end(), std::string(label) + ":" + call);
    };
    // Holds for the culprit too: one that is destroyed from within its own OnDisable must not get
    // a second one from the destroy.
    EXPECT_EQ(count("OnDisable"), 1);
    // A destroyed probe gets no OnEnable, and one moved to the root is active again and goes on
    // updating, so the remaining counts do not apply to it.
    if (std::string(label) == GetParam().leaves) continue;
    EXPECT_EQ(count("Update"), 0);
    EXPECT_EQ(count("OnEnable"), 1);
  }
  for (Ref<Probe>& p : probes)
    if (p) p->onDisable = nullptr;  // the world's teardown runs after the log has gone
}

// Each culprit has something after it still to be reached: P1 has P2 and the children, C1 has C2
// and C3, and C2 has C3.
INSTANTIATE_TEST_SUITE_P(
    Core, DeactivationWalk,
    ::testing::Values(MisbehaviourCase{"child_destroys_its_node_at_once", "C1",
                                       [](Probe& p) { DestroyImmediate(p.node()); }, "C1"},
                      MisbehaviourCase{"component_destroys_itself_at_once", "P1",
                                       [](Probe& p) { DestroyImmediate(&p); }, "P1"},
                      MisbehaviourCase{"child_moves_to_the_root", "C1",
                                       [](Probe& p) { p.node()->SetParent(nullptr); }, "C1"},
                      MisbehaviourCase{"component_throws", "P1",
                                       [](Probe&) { throw std::runtime_error("string snapped"); },
                                       ""},
                      MisbehaviourCase{"child_throws", "C2",
                                       [](Probe&) { throw std::runtime_error("string snapped"); },
                                       ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Throws from the one lifecycle call it is told to fail in.
class Thrower : public Component {
 public:
  explicit Thrower(std::string failIn) : _failIn(std::move(failIn)) {}

 protected:
  void Awake() override { Fail("Awake"); }
  void OnEnable() override { Fail("OnEnable"); }
  void Start() override { Fail("Start"); }
  void Update() override { Fail("Update"); }
  void LateUpdate() override { Fail("LateUpdate"); }
  void OnDisable() override { Fail("OnDisable"); }
  void OnDestroy() override { Fail("OnDestroy"); }

 private:
  void Fail(const std::string& call) {
    // The other calls return normally, so each run has a single source of errors.
    if (call == _failIn) throw std::runtime_error("boom");
  }
  std::string _failIn;
};

TEST(Callbacks, AThrowingCallbackIsLoggedWithItsNodeAndTheFrameGoesOn) {
  for (const char* call :
       {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(call);
    // Locals are destroyed in reverse order, so the world goes first while the journal and the log
    // are still there to take what its teardown writes.
    LogCapture log;
    Journal journal;
    HeadlessWorld world;
    Node* faulty = Node::Create("Faulty");
    Thrower* thrower = faulty->AddComponent<Thrower>(call);
    faulty->AddComponent<Probe>(journal, "sibling");
    // Becomes empty once the node is destroyed; the plain pointer faulty is no longer valid after
    // the second Step.
    Ref<Node> ref = faulty;
    world.Step();
    // Disabling and enabling the component, then doing the same with its node, gives two more
    // rounds of OnDisable and OnEnable on top of the OnEnable at creation.
    thrower->SetEnabled(false);
    thrower->SetEnabled(true);
    faulty->SetActive(false);
    faulty->SetActive(true);
    // The node lives until the end of the next frame, so both components still get a second Update
    // and LateUpdate before it goes.
    Destroy(faulty);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.Count("sibling:Update"), 2);
    EXPECT_EQ(journal.Count("sibling:OnDestroy"), 1);
    // OnEnable runs at creation, after SetEnabled(true) and after SetActive(true), which is 3.
    // OnDisable runs for the two switch-offs and once more for the destroy, also 3. Update and
    // LateUpdate run once in each of the two frames. Awake, Start and OnDestroy run once. A throw
    // must not change these counts.
    const int times = std::string(call) == "OnDisable"    ? 3
                      : std::string(call) == "OnEnable"   ? 3
                      : std::string(call) == "Update"     ? 2
                      : std::string(call) == "LateUpdate" ? 2
                                                          : 1;
    EXPECT_EQ(log.Count(std::string(call) + " of a component on 'Faulty' failed: boom"), times);
    // The total has to match as well, so one failure must not set off errors of another kind.
    EXPECT_EQ(static_cast<int>(log.Errors().size()), times);
  }
}

// Records what its fields held when Awake and OnEnable ran.
struct Configured : Component {
  int value = 0;
  // -1 means the callback has not run. A 0 would mean it ran before the builder had set value.
  int seenInAwake = -1;
  int seenInOnEnable = -1;
  void Awake() override { seenInAwake = value; }
  void OnEnable() override { seenInOnEnable = value; }
};

// Builds "Built" with a configured component and a configured child under `parent`; reports
// whether any Awake ran before the builder was done.
Node* BuildConfigured(Node* parent, bool* awokeTooEarly) {
  Node* root = Node::Create("Built", parent);
  Configured* a = root->AddComponent<Configured>();
  // Set after AddComponent has returned, so an Awake run at once would see 0. The 7 is seen only
  // if the callbacks wait for the end of the build.
  a->value = 7;
  Configured* b = Node::Create("Child", root)->AddComponent<Configured>();
  b->value = 7;
  *awokeTooEarly = a->seenInAwake != -1 || b->seenInAwake != -1;
  return root;
}

// One way of building nodes. The function reports through the bool whether an Awake came too
// early, and "Built" has to be in the scene when it returns.
struct BuildCase {
  const char* name;
  std::function<void(HeadlessWorld&, bool*)> build;
};

class Build : public ::testing::TestWithParam<BuildCase> {};

TEST_P(Build, AwakeAndOnEnableComeAfterTheBuilderHasSetTheFields) {
  HeadlessWorld world;
  // Starts as true, so a case whose builder never runs fails instead of passing unnoticed.
  bool awokeTooEarly = true;
  GetParam().build(world, &awokeTooEarly);
  EXPECT_FALSE(awokeTooEarly);
  Node* built = Node::FindInScene("Built");
  ASSERT_NE(built, nullptr);
  std::vector<Configured*> all = built->GetComponentsInChildren<Configured>();
  // One component on the root and one on its child; the loop below would prove nothing on an empty
  // list.
  ASSERT_EQ(all.size(), 2u);
  for (Configured* c : all) {
    EXPECT_EQ(c->seenInAwake, 7) << c->name();
    EXPECT_EQ(c->seenInOnEnable, 7) << c->name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Core, Build,
    ::testing::Values(
        BuildCase{"build_scope",
                  [](HeadlessWorld&, bool* early) {
                    // Stays open until the lambda returns, so Awake and OnEnable run after
                    // BuildConfigured has finished but before the test looks at the fields.
                    BuildScope build;
                    BuildConfigured(nullptr, early);
                  }},
        BuildCase{"nested_build_scopes",
                  [](HeadlessWorld&, bool* early) {
                    BuildScope outer;
                    {
                      // Closing the inner scope must not release anything while the outer one is
                      // open, so the flag is checked again between the two ends.
                      BuildScope inner;
                      BuildConfigured(nullptr, early);
                    }
                    *early =
                        *early ||
                        Node::FindInScene("Built")->GetComponent<Configured>()->seenInAwake != -1;
                  }},
        BuildCase{"scene_builder",
                  [](HeadlessWorld& world, bool* early) {
                    // There is no BuildScope here: the scene load itself has to hold Awake back
                    // around the builder.
                    world.engine().scenes().Register("Level",
                                                     [early] { BuildConfigured(nullptr, early); });
                    LoadScene("Level");
                    // LoadScene only asks for the load; the frame carries it out and runs the
                    // builder.
                    world.Step();
                  }},
        BuildCase{"template_instantiate",
                  [](HeadlessWorld& world, bool* early) {
                    Resources& resources = world.engine().resources();
                    // Again no scope of its own, so Instantiate has to provide it. The builder
                    // gets the holder as parent and must pass it on for the new nodes to end up
                    // there.
                    resources.RegisterPrefab("Thing/Built", [early](Node* parent) {
                      return BuildConfigured(parent, early);
                    });
                    Node* holder = Node::Create("Holder");
                    Resources::Instantiate(*resources.LoadPrefab("Thing/Built"), holder);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Components whose Update or LateUpdate is the inherited one are left out of those passes; the
// others keep theirs every frame, in creation order, through an intermediate class's override,
// after other components have gone (the engine's list closes up at the frame's end) and after
// their node has been away and come back.
class Noting : public Component {
 public:
  // Keeps only a pointer to the journal, which must outlive the component. The class overrides
  // neither frame call, so the classes derived from it decide which passes they join.
  Noting(Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}

 protected:
  void Note(const char* what) { _journal->Add(_label + ":" + what); }

 private:
  Journal* _journal;
  std::string _label;
};
class OnlyUpdate : public Noting {
 public:
  using Noting::Noting;

 protected:
  void Update() override { Note("Update"); }
};
// Declares no Update itself but inherits an override. What matters is whether the call ends in
// something other than Component's own version, so this class has to stay in the Update pass.
class InheritsUpdate : public OnlyUpdate {
 public:
  using OnlyUpdate::OnlyUpdate;
};
class OnlyLateUpdate : public Noting {
 public:
  using Noting::Noting;

 protected:
  void LateUpdate() override { Note("LateUpdate"); }
};
// Has neither call and writes nothing; it sits between the others to show that leaving it out does
// not disturb their order.
class NoFrameCalls : public Component {};

TEST_F(Lifecycle, OnlyComponentsWithTheirOwnUpdateOrLateUpdateAreCalledEachFrame) {
  Probe* first = Probed("p1");
  Node::Create("n")->AddComponent<NoFrameCalls>();
  Node::Create("a")->AddComponent<OnlyLateUpdate>(journal, "a");
  Probe* second = Probed("p2");
  Node* b = Node::Create("b");
  b->AddComponent<OnlyUpdate>(journal, "b");
  Node::Create("c")->AddComponent<InheritsUpdate>(journal, "c");
  journal.Take();
  // Update runs in creation order p1, p2, b, c and skips a. LateUpdate takes a in its place
  // between p1 and p2. Only the probes write a Start line.
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"p1:Start", "p2:Start", "p1:Update", "p2:Update", "b:Update",
                                   "c:Update", "p1:LateUpdate", "a:LateUpdate", "p2:LateUpdate"}));
  // Removes the first entry and one from the middle, so the ones that stay have to move up without
  // changing their order.
  Destroy(first->node());
  Destroy(second->node());
  // The probes still run in this frame and go at its end; their last lines are dropped before the
  // check begins.
  world.Step();
  journal.Take();
  const Lines each = {"b:Update", "c:Update", "a:LateUpdate"};
  // Several frames, since a slip in closing up the list could show only later, as a missing or
  // doubled call.
  for (int frame = 0; frame < 3; ++frame) {
    world.Step();
    EXPECT_EQ(journal.Take(), each) << frame;
  }
  b->SetActive(false);
  world.Step();
  EXPECT_EQ(journal.Take(), (Lines{"c:Update", "a:LateUpdate"}));
  // After coming back, b is called before c again: its place follows from when it was created, not
  // from when it was last activated.
  b->SetActive(true);
  world.Step();
  EXPECT_EQ(journal.Take(), each);
}

}  // namespace
}  // namespace ak::test
