// A small trigger-physics world for tests: colliders with a recorder that writes every contact
// callback as "self+other" (enter) or "self-other" (exit), stepped one fixed step per frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"

namespace ak::test {

class ContactRecorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider2D*)> onEnter;
  std::function<void(Collider2D*)> onExit;

  void OnTriggerEnter2D(Collider2D* other) override {
    Write('+', other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    Write('-', other);
    if (onExit) onExit(other);
  }

 private:
  void Write(char sign, Collider2D* other) {
    if (log) log->push_back(node()->name() + sign + other->node()->name());
  }
};

class TriggerWorld {
 public:
  HeadlessWorld world;
  std::vector<std::string> log;

  PhysicsSystem& physics() { return world.engine().GetSystem<PhysicsSystem>(); }

  Node* Box(const std::string& name, Vec2 at, Vec2 size, int layer = 0) {
    Node* n = Node::Create(name);
    n->SetLocalPosition(at);
    auto* c = n->AddComponent<BoxCollider2D>();
    c->size = size;
    c->SetLayer(layer);
    Record(n);
    return n;
  }
  Node* Circle(const std::string& name, Vec2 at, float radius, int layer = 0) {
    Node* n = Node::Create(name);
    n->SetLocalPosition(at);
    auto* c = n->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->SetLayer(layer);
    Record(n);
    return n;
  }
  ContactRecorder* Record(Node* n) {
    auto* r = n->AddComponent<ContactRecorder>();
    r->log = &log;
    return r;
  }
  static Rigidbody2D* Move(Node* n, Vec2 velocity) {
    auto* body = n->AddComponent<Rigidbody2D>();
    body->velocity = velocity;
    return body;
  }

  // One frame of one fixed step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(0.02f);
  }
  // The callbacks heard since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

}  // namespace ak::test
