// Trigger physics: one fixed step for 10,000 moving colliders on the battle's layers (the field,
// the tower, enemies walking in, arrows flying out, skill areas; arrows ignore arrows), and
// Box2D 2.4 doing the same overlap work beside it in the same run (sensor fixtures, the same
// layer filter, begin and end contacts counted). Both start from one seeded scene and move
// identically; the counters give each one's time per step, their ratio and the contacts seen.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kFieldW = 200, kFieldH = 10;
enum Layer : int { kField = 0, kTower = 1, kEnemy = 2, kArrow = 3, kSkill = 4, kLayers = 5 };

// What both engines are built from.
struct Item {
  Layer layer;
  bool box;
  float x, y, angle;  // degrees
  float w, h;         // box size, or circle radius in w
  float vx, vy;
};

// `field`: with the battlefield's own trigger area, which every object overlaps all the time.
std::vector<Item> Scene(int colliders, bool field) {
  std::mt19937 rng(7);
  auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<Item> items;
  if (field) items.push_back({kField, true, kFieldW / 2, kFieldH / 2, 0, kFieldW, kFieldH, 0, 0});
  items.push_back({kTower, true, 1, kFieldH / 2, 0, 2, kFieldH, 0, 0});
  int skills = 50, enemies = colliders / 4;
  for (int i = 0; i < skills; ++i)
    items.push_back({kSkill, false, u(5, kFieldW), u(1, kFieldH - 1), 0, 1.5f, 0, 0, 0});
  for (int i = 0; i < enemies; ++i) {
    float lane = 1 + 2 * static_cast<float>(i % 5);  // five lanes
    items.push_back({kEnemy, true, u(2, kFieldW), lane, 0, 0.6f, 0.9f, -u(0.5f, 2), 0});
  }
  while (static_cast<int>(items.size()) < colliders) {
    float heading = u(-40, 40), speed = u(8, 12), r = heading * 3.14159265f / 180;
    items.push_back({kArrow, true, u(0, kFieldW), u(0, kFieldH), heading - 90, 0.08f, 0.5f,
                     std::cos(r) * speed, std::sin(r) * speed});
  }
  return items;
}

// Layers each layer is tested against (both engines use the same table).
std::vector<uint32_t> Masks() {
  std::vector<uint32_t> mask(kLayers, (1u << kLayers) - 1);
  auto ignore = [&](int a, int b) {
    mask[a] &= ~(1u << b);
    mask[b] &= ~(1u << a);
  };
  ignore(kArrow, kArrow);
  ignore(kSkill, kArrow);
  ignore(kSkill, kSkill);
  ignore(kField, kTower);
  return mask;
}

// Objects that leave the field come back in on the other side, so the scene never thins out.
bool Wrap(float& x, float& y) {
  bool moved = false;
  if (x < 0) x += kFieldW, moved = true;
  if (x > kFieldW) x -= kFieldW, moved = true;
  if (y < 0) y += kFieldH, moved = true;
  if (y > kFieldH) y -= kFieldH, moved = true;
  return moved;
}

struct Counts {
  int64_t begins = 0, ends = 0;
};

// --- ours ---

class ContactCounter : public ak::Component {
 public:
  Counts* counts = nullptr;
  void OnTriggerEnter2D(ak::Collider2D*) override { ++counts->begins; }
  void OnTriggerExit2D(ak::Collider2D*) override { ++counts->ends; }
};

class AkScene {
 public:
  explicit AkScene(const std::vector<Item>& items) {
    std::vector<uint32_t> mask = Masks();
    for (int a = 0; a < kLayers; ++a)
      for (int b = 0; b < kLayers; ++b)
        if (!(mask[a] & (1u << b))) ak::Physics2D::IgnoreLayerCollision(a, b);
    for (const Item& it : items) {
      ak::Node* n = ak::Node::Create("item");
      n->SetLocalPosition({it.x, it.y, 0});
      n->SetLocalEulerAngles({0, 0, it.angle});
      ak::Collider2D* c;
      if (it.box) {
        auto* box = n->AddComponent<ak::BoxCollider2D>();
        box->size = {it.w, it.h};
        c = box;
      } else {
        auto* circle = n->AddComponent<ak::CircleCollider2D>();
        circle->radius = it.w;
        c = circle;
      }
      c->SetLayer(it.layer);
      // Every contact is heard on both of its nodes; one counter per contact side.
      n->AddComponent<ContactCounter>()->counts = &_sides;
      if (it.vx != 0 || it.vy != 0) {
        n->AddComponent<ak::Rigidbody2D>()->velocity = {it.vx, it.vy};
        _moving.push_back(n);
      }
    }
  }

  void WrapMoving() {
    for (ak::Node* n : _moving) {
      ak::Vec3 p = n->localPosition();
      if (Wrap(p.x, p.y)) n->SetLocalPosition(p);
    }
  }
  void Step() { _physics.Step(kStep); }
  Counts counts() const { return {_sides.begins / 2, _sides.ends / 2}; }
  size_t contacts() const { return _physics.contactCount(); }

 private:
  ak::HeadlessWorld _world;
  ak::PhysicsSystem& _physics = _world.engine().GetSystem<ak::PhysicsSystem>();
  std::vector<ak::Node*> _moving;
  Counts _sides;
};

// --- Box2D ---

class CountingListener : public b2ContactListener {
 public:
  Counts counts;
  void BeginContact(b2Contact*) override { ++counts.begins; }
  void EndContact(b2Contact*) override { ++counts.ends; }
};

class Box2DScene {
 public:
  explicit Box2DScene(const std::vector<Item>& items) : _world(b2Vec2(0, 0)) {
    _world.SetContactListener(&_listener);
    // Nothing here is solid, so continuous collision has nothing to do; ours has none either.
    _world.SetContinuousPhysics(false);
    std::vector<uint32_t> mask = Masks();
    for (const Item& it : items) {
      b2BodyDef bd;
      bool moving = it.vx != 0 || it.vy != 0;
      // Box2D only pairs shapes when one body is dynamic: movers are dynamic, with no gravity,
      // no damping and no sleep, so they glide exactly like kinematic bodies.
      bd.type = moving ? b2_dynamicBody : b2_staticBody;
      bd.position.Set(it.x, it.y);
      bd.angle = it.angle * 3.14159265f / 180;
      bd.linearVelocity.Set(it.vx, it.vy);
      bd.gravityScale = 0;
      bd.fixedRotation = true;
      bd.allowSleep = false;
      b2Body* body = _world.CreateBody(&bd);
      b2PolygonShape polygon;
      b2CircleShape circle;
      b2FixtureDef fd;
      if (it.box) {
        polygon.SetAsBox(it.w / 2, it.h / 2);
        fd.shape = &polygon;
      } else {
        circle.m_radius = it.w;
        fd.shape = &circle;
      }
      fd.isSensor = true;
      fd.density = 1;
      fd.filter.categoryBits = static_cast<uint16_t>(1u << it.layer);
      fd.filter.maskBits = static_cast<uint16_t>(mask[it.layer]);
      body->CreateFixture(&fd);
      if (moving) _moving.push_back(body);
    }
  }

  void WrapMoving() {
    for (b2Body* b : _moving) {
      b2Vec2 p = b->GetPosition();
      if (Wrap(p.x, p.y)) b->SetTransform(p, b->GetAngle());
    }
  }
  void Step() { _world.Step(kStep, 8, 3); }
  Counts counts() const { return _listener.counts; }
  size_t contacts() const {
    size_t touching = 0;
    for (const b2Contact* c = _world.GetContactList(); c; c = c->GetNext())
      touching += c->IsTouching() ? 1 : 0;
    return touching;
  }

 private:
  b2World _world;
  CountingListener _listener;
  std::vector<b2Body*> _moving;
};

using Clock = std::chrono::steady_clock;

template <class S>
double TimedStep(S& scene) {
  scene.WrapMoving();  // the same teleports for both, outside the timed part
  auto start = Clock::now();
  scene.Step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Both engines stepped alternately in one run; the reported time is ours. Arguments: the number
// of colliders, and whether the field's trigger area is in the scene. Box2D pays for that one
// area: it looks for an existing contact by walking a body's contact list, and the field's
// body holds one contact per object on the field.
void BM_TriggerStep(benchmark::State& state) {
  std::vector<Item> items = Scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  AkScene ak(items);
  Box2DScene b2(items);
  for (int i = 0; i < 10; ++i) {  // past the first step's flood of begins
    TimedStep(ak);
    TimedStep(b2);
  }
  Counts akBefore = ak.counts(), b2Before = b2.counts();
  double akSeconds = 0, b2Seconds = 0;
  for (auto _ : state) {
    double t = TimedStep(ak);
    akSeconds += t;
    b2Seconds += TimedStep(b2);
    state.SetIterationTime(t);
  }
  double steps = static_cast<double>(state.iterations());
  Counts akAfter = ak.counts(), b2After = b2.counts();
  state.counters["ak_us"] = akSeconds / steps * 1e6;
  state.counters["box2d_us"] = b2Seconds / steps * 1e6;
  state.counters["ratio"] = akSeconds / b2Seconds;  // below 1: ours is faster
  state.counters["ak_begin"] = static_cast<double>(akAfter.begins - akBefore.begins) / steps;
  state.counters["ak_end"] = static_cast<double>(akAfter.ends - akBefore.ends) / steps;
  state.counters["b2_begin"] = static_cast<double>(b2After.begins - b2Before.begins) / steps;
  state.counters["b2_end"] = static_cast<double>(b2After.ends - b2Before.ends) / steps;
  state.counters["ak_contacts"] = static_cast<double>(ak.contacts());
  state.counters["b2_contacts"] = static_cast<double>(b2.contacts());
}
BENCHMARK(BM_TriggerStep)
    ->ArgNames({"colliders", "field"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    // A fixed count: each run builds both scenes, and Box2D's steps are slow enough that the
    // usual search for an iteration count would take a minute.
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
