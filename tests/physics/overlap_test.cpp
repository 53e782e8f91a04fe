// Overlap tests of the shapes (oriented boxes, circles, box against circle), a rotated box in
// the engine, and a seeded cross-check of the broadphase and contact diff against brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "physics/trigger_world.h"
#include "platform/physics/shape_overlap.h"

namespace ak {
namespace {

using test::TriggerWorld;
using Lines = std::vector<std::string>;

// Tests collision at three levels. The parameterised cases call ShapesOverlap directly with
// distances just inside and just outside contact. The rotated collider test then sends a turned
// node through whole engine steps and reads the enter and exit lines. The last test moves, toggles
// and teleports hundreds of random colliders, while PairRecorder components keep one shared list
// of current contacts from the callbacks. After each step that list must equal what a check of all
// pairs with ShapesOverlap finds.
struct OverlapCase {
  const char* name;
  WorldShape a, b;
  bool overlap;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the parameter.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesTheGeometry) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap);
  EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap);  // either order
}

// The second argument holds half extents, so this box is 1 by 1 and its right edge lies at x =
// 0.5.
const WorldShape kUnit = WorldShape::Box({0, 0}, {0.5f, 0.5f}, 0);
const WorldShape kDiamond = WorldShape::Box({0, 0}, {0.5f, 0.5f}, 45);  // corners at ±0.7071

// The limits follow from the geometry. The diamond's corner reaches 0.7071 and the box adds 0.5,
// so centres 1.2 apart overlap and 1.21 do not. Off the box corner at (0.5, 0.5), a circle centre
// at 0.57 is 0.07 * 1.4142 = 0.099 away, within the radius 0.1, while 0.58 gives 0.113. For the
// separating edge, the diamond at (1.2, 1.2) starts at x + y = 2.4 - 0.7071 = 1.693, but the unit
// box ends at 1. Case names become test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"boxes_touching_edges", kUnit, WorldShape::Box({1, 0}, {0.5f, 0.5f}, 0), true},
        OverlapCase{"boxes_apart", kUnit, WorldShape::Box({1.01f, 0}, {0.5f, 0.5f}, 0), false},
        OverlapCase{"diamond_corner_reaches_box", kDiamond,
                    WorldShape::Box({1.2f, 0}, {0.5f, 0.5f}, 0), true},
        OverlapCase{"diamond_corner_short_of_box", kDiamond,
                    WorldShape::Box({1.21f, 0}, {0.5f, 0.5f}, 0), false},
        // Their bounds overlap; the diamond's edge separates them.
        OverlapCase{"bounds_overlap_but_edge_separates", kUnit,
                    WorldShape::Box({1.2f, 1.2f}, {0.5f, 0.5f}, 45), false},
        OverlapCase{"thin_boxes_crossing", WorldShape::Box({0, 0}, {2, 0.05f}, 30),
                    WorldShape::Box({0, 0}, {2, 0.05f}, -60), true},
        OverlapCase{"circles_touching", WorldShape::Circle({0, 0}, 1),
                    WorldShape::Circle({1.5f, 0}, 0.5f), true},
        OverlapCase{"circles_apart", WorldShape::Circle({0, 0}, 1),
                    WorldShape::Circle({1.51f, 0}, 0.5f), false},
        OverlapCase{"circle_near_box_corner", kUnit, WorldShape::Circle({0.57f, 0.57f}, 0.1f),
                    true},
        OverlapCase{"circle_off_box_corner", kUnit, WorldShape::Circle({0.58f, 0.58f}, 0.1f),
                    false},
        OverlapCase{"circle_inside_diamond_bounds_only", kDiamond,
                    WorldShape::Circle({0.6f, 0.6f}, 0.1f), false},
        OverlapCase{"circle_at_diamond_corner", kDiamond, WorldShape::Circle({0.8f, 0}, 0.1f),
                    true},
        OverlapCase{"circle_inside_box", WorldShape::Box({0, 0}, {3, 1}, 10),
                    WorldShape::Circle({0.5f, 0.1f}, 0.01f), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RotatedCollider, BoxTurnedByItsNodeMeetsCircleOnlyAtItsCorner) {
  TriggerWorld w;
  Node* box = w.Box("box", {0, 0}, {1, 1});
  box->SetLocalEulerAngles({0, 0, 45});
  Node* ball = w.Circle("ball", {0.6f, 0.6f}, 0.1f);  // inside the bounds, outside the box
  w.Step();
  EXPECT_TRUE(w.Take().empty());
  // The corner is at x = 0.7071, so the centre is 0.093 away, inside the radius 0.1.
  ball->SetLocalPosition({0.8f, 0, 0});  // at the corner the turn brought out
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"box+ball", "ball+box"}));
  // The box edge is back at x = 0.5, a gap of 0.3 to the centre, so both sides must hear an exit.
  box->SetLocalEulerAngles({0, 0, 0});  // turned back: the corner is gone
  w.Step();
  EXPECT_EQ(w.Take(), (Lines{"box-ball", "ball-box"}));
}

// Records every contact its node hears as (node, other collider).
class PairRecorder : public Component {
 public:
  // Shared by all recorders and owned by the test, as is the fault counter. Both must be set
  // before the first step, because the callbacks use them unchecked.
  std::vector<std::pair<Node*, Collider2D*>>* heard = nullptr;
  int* faults = nullptr;

  void OnTriggerEnter2D(Collider2D* other) override { heard->push_back({node(), other}); }
  void OnTriggerExit2D(Collider2D* other) override {
    auto it = std::find(heard->begin(), heard->end(), std::make_pair(node(), other));
    if (it == heard->end()) {
      ++*faults;  // an exit without its enter
    } else {
      // Removes a single entry. When two colliders of one node touch the same other collider, the
      // pair is listed twice and each exit takes one away.
      heard->erase(it);
    }
  }
};

TEST(BroadphaseCrossCheck, ContactsMatchBruteForceThroughMotionTogglesAndTeleports) {
  TriggerWorld w;
  Physics2D::IgnoreLayerCollision(2, 2);
  Physics2D::IgnoreLayerCollision(1, 3);
  // A fixed seed makes the generator repeat its sequence, so a failing step can be reproduced.
  std::mt19937 rng(20240611);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  auto chance = [&](float p) { return uniform(0, 1) < p; };

  std::vector<std::pair<Node*, Collider2D*>> heard;
  int faults = 0;
  std::vector<Collider2D*> colliders;
  std::vector<Node*> nodes;
  auto addCollider = [&](Node* n) {
    Collider2D* c;
    if (chance(0.5f)) {
      auto* box = n->AddComponent<BoxCollider2D>();
      box->size = {uniform(0.05f, 2), uniform(0.05f, 2)};
      c = box;
    } else {
      auto* circle = n->AddComponent<CircleCollider2D>();
      circle->radius = uniform(0.05f, 1);
      c = circle;
    }
    c->offset = chance(0.3f) ? Vec2{uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f)} : Vec2{};
    // The cast truncates, so 3.7 gives layer 3; layers 0 to 3 cover both ignored pairs set above.
    c->SetLayer(static_cast<int>(uniform(0, 4)));
    c->isTrigger = !chance(0.1f);
    colliders.push_back(c);
  };
  for (int i = 0; i < 400; ++i) {
    Node* n = Node::Create("n" + std::to_string(i));
    n->SetLocalPosition({uniform(0, 30), uniform(0, 10), 0});
    if (chance(0.5f)) n->SetLocalEulerAngles({0, 0, uniform(0, 360)});
    if (chance(0.2f)) n->SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
    addCollider(n);
    if (chance(0.05f)) addCollider(n);  // two parts of one object never touch each other
    if (chance(0.6f)) TriggerWorld::Move(n, {uniform(-5, 5), uniform(-5, 5)});
    auto* r = n->AddComponent<PairRecorder>();
    r->heard = &heard;
    r->faults = &faults;
    nodes.push_back(n);
  }

  PhysicsSystem& physics = w.physics();
  auto bruteForce = [&] {
    std::vector<std::pair<Node*, Collider2D*>> out;
    std::vector<WorldShape> shapes;
    std::vector<char> live;
    for (Collider2D* c : colliders) {
      // Shapes are stored for inactive colliders too, so that shapes, live and colliders share the
      // same index.
      shapes.push_back(c->WorldShapeNow());
      live.push_back(c->isActiveAndEnabled());
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
      Collider2D* a = colliders[i];
      if (!live[i]) continue;
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        Collider2D* b = colliders[j];
        if (!live[j] || a->node() == b->node()) continue;
        if (physics.GetIgnoreLayerCollision(a->layer(), b->layer())) continue;
        // A contact needs at least one trigger; two solid colliders report nothing here.
        if (!a->isTrigger && !b->isTrigger) continue;
        if (!ShapesOverlap(shapes[i], shapes[j])) continue;
        // Two entries per contact, one for each listener, just as the recorders store them.
        out.push_back({a->node(), b});
        out.push_back({b->node(), a});
      }
    }
    // Pointer order means nothing in itself, but sorting both lists the same way lets them be
    // compared with repeated pairs kept.
    std::sort(out.begin(), out.end());
    return out;
  };

  size_t contactsSeen = 0;
  for (int step = 0; step < 30; ++step) {
    // Toggle a few colliders off and on, and teleport a few nodes across the field.
    std::vector<Collider2D*> toggled;
    for (int k = 0; k < 5; ++k)
      toggled.push_back(colliders[static_cast<size_t>(uniform(0, colliders.size() - 1))]);
    std::sort(toggled.begin(), toggled.end());
    // A collider drawn twice would be flipped twice below and end up unchanged.
    toggled.erase(std::unique(toggled.begin(), toggled.end()), toggled.end());
    for (Collider2D* c : toggled) {
      if (!c->enabled()) continue;
      // A disabled collider hears no exits; forget what it heard, as its owner would. Once
      // per contact: the node's other part may touch the same collider.
      Node* n = c->node();
      std::vector<Collider2D*> touched;
      // An entry names only the listening node, so IsTouching tells whether this collider, and not
      // the node's other part, has the contact. It is asked while the collider is still enabled.
      for (const auto& h : heard)
        if (h.first == n && Physics2D::IsTouching(c, h.second)) touched.push_back(h.second);
      std::sort(touched.begin(), touched.end());
      // If both parts of n touch X, heard holds (n, X) twice and X is collected twice. Reduced to
      // one, it drops one entry and leaves the other part's contact in place.
      touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
      // Only this node's own entry goes. The entry on the other side stays until that node hears
      // its exit in the coming step.
      for (Collider2D* other : touched)
        heard.erase(std::find(heard.begin(), heard.end(), std::make_pair(n, other)));
    }
    // A separate loop, so all forgetting is done before any collider changes state.
    for (Collider2D* c : toggled) c->SetEnabled(!c->enabled());
    for (int k = 0; k < 3; ++k)
      nodes[static_cast<size_t>(uniform(0, nodes.size() - 1))]->SetLocalPosition(
          {uniform(0, 30), uniform(0, 10), 0});
    w.Step();
    std::vector<std::pair<Node*, Collider2D*>> got = heard;
    std::sort(got.begin(), got.end());
    std::vector<std::pair<Node*, Collider2D*>> want = bruteForce();
    // Stops at the first mismatch, because heard carries over and one wrong entry would spoil the
    // steps after it.
    ASSERT_EQ(got, want) << "step " << step;
    EXPECT_EQ(physics.contactCount() * 2, want.size());
    contactsSeen += want.size();
  }
  EXPECT_EQ(faults, 0);
  // Counts entries, two per contact, and counts a lasting contact again in each step.
  EXPECT_GT(contactsSeen, 1000u) << contactsSeen;  // the check had real work to do
}

}  // namespace
}  // namespace ak
