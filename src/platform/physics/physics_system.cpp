// The trigger physics step: body motion, sort-and-sweep broadphase, narrow phase, contact diff
// and callback dispatch.
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/system/log.h"

namespace ak {
namespace {

uint64_t PairKey(uint32_t lo, uint32_t hi) {
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < PhysicsSystem::kLayerCount;
}

// Many new colliders at once are far from their place in the order; a full sort is cheaper
// than letting each of them travel through the insertion sort.
constexpr size_t kFullSortAfterAdds = 32;

}  // namespace

PhysicsSystem::PhysicsSystem() {
  _collideMask.fill(~0u);
}

PhysicsSystem::~PhysicsSystem() {
  OnShutdown();
}

void PhysicsSystem::OnFixedStep() {
  Step(Time::deltaTime());
}

void PhysicsSystem::OnShutdown() {
  for (Collider2D* c : _colliders)
    if (c) c->_listed = false;
  for (Rigidbody2D* b : _bodies)
    if (b) b->_listed = false;
  _colliders.clear();
  _bodies.clear();
  _removedColliders = _removedBodies = 0;
  _contacts.clear();
  _nextContacts.clear();
  _exits.clear();
  _enters.clear();
  _listeners.clear();
}

// --- listing ---

void PhysicsSystem::Add(Collider2D* collider) {
  if (collider->_listed) return;
  collider->_listed = true;
  collider->_serial = ++_nextSerial;
  collider->_slot = static_cast<uint32_t>(_colliders.size());
  _colliders.push_back(collider);
  ++_addedSinceSort;
}

void PhysicsSystem::Remove(Collider2D* collider) {
  if (!collider->_listed) return;
  collider->_listed = false;
  uint32_t slot = collider->_slot;
  if (slot < _colliders.size() && _colliders[slot] == collider) {
    // Nulled rather than erased: the list may be mid-traversal, and its order is the sweep's.
    _colliders[slot] = nullptr;
    ++_removedColliders;
  }
}

void PhysicsSystem::Add(Rigidbody2D* body) {
  if (body->_listed) return;
  body->_listed = true;
  body->_slot = static_cast<uint32_t>(_bodies.size());
  _bodies.push_back(body);
}

void PhysicsSystem::Remove(Rigidbody2D* body) {
  if (!body->_listed) return;
  body->_listed = false;
  uint32_t slot = body->_slot;
  if (slot < _bodies.size() && _bodies[slot] == body) {
    _bodies[slot] = nullptr;
    ++_removedBodies;
  }
}

// --- layer matrix and queries ---

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
               "): layers run from 0 to 31.");
    return;
  }
  if (ignore) {
    _collideMask[a] &= ~(1u << b);
    _collideMask[b] &= ~(1u << a);
  } else {
    _collideMask[a] |= 1u << b;
    _collideMask[b] |= 1u << a;
  }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return !(_collideMask[a] & (1u << b));
}

bool PhysicsSystem::IsTouching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || !a->_listed || !b->_listed || a == b) return false;
  uint32_t sa = a->_serial, sb = b->_serial;
  uint64_t key = sa < sb ? PairKey(sa, sb) : PairKey(sb, sa);
  auto it = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                             [](const Contact& c, uint64_t k) { return c.key < k; });
  return it != _contacts.end() && it->key == key;
}

// --- the step ---

void PhysicsSystem::Step(float dt) {
  if (_stepping) {
    Log::Error("PhysicsSystem::Step was called from inside a trigger callback; ignored.");
    return;
  }
  _stepping = true;
  MoveBodies(dt);
  Compact();
  BuildProxies();
  SortProxies();
  FindPairs();
  DiffContacts();
  Dispatch();
  _stepping = false;
}

void PhysicsSystem::MoveBodies(float dt) {
  if (_removedBodies > 0) {
    size_t out = 0;
    for (Rigidbody2D* b : _bodies) {
      if (!b) continue;
      b->_slot = static_cast<uint32_t>(out);
      _bodies[out++] = b;
    }
    _bodies.resize(out);
    _removedBodies = 0;
  }
  for (Rigidbody2D* b : _bodies) {
    if (b->velocity.x == 0 && b->velocity.y == 0) continue;
    Node* n = b->node();
    n->SetPosition(n->position() + Vec3(b->velocity * dt));
  }
}

void PhysicsSystem::Compact() {
  if (_removedColliders == 0) return;
  // Stable, so the survivors keep the sweep order of the last step.
  size_t out = 0;
  for (Collider2D* c : _colliders) {
    if (!c) continue;
    c->_slot = static_cast<uint32_t>(out);
    _colliders[out++] = c;
  }
  _colliders.resize(out);
  _removedColliders = 0;
}

void PhysicsSystem::BuildProxies() {
  size_t n = _colliders.size();
  _shapes.resize(n);
  _nodes.resize(n);
  _proxies.clear();
  for (size_t i = 0; i < n; ++i) {
    Collider2D* c = _colliders[i];
    _shapes[i] = c->WorldShapeNow();
    _nodes[i] = c->node();
    Aabb box = _shapes[i].Bounds();
    if (!std::isfinite(box.minX) || !std::isfinite(box.maxX) || !std::isfinite(box.minY) ||
        !std::isfinite(box.maxY)) {
      // A NaN bound would break the sort's ordering; such a collider sits the step out.
      if (!c->_reportedBadPose) {
        c->_reportedBadPose = true;
        Log::Error("Collider on '" + c->name() +
                   "' has a non-finite position, rotation or size; it has no contacts until "
                   "its transform is finite again.");
      }
      continue;
    }
    c->_reportedBadPose = false;
    uint32_t layer = static_cast<uint32_t>(c->_layer);
    _proxies.push_back({box.minX, box.maxX, box.minY, box.maxY, 1u << layer, _collideMask[layer],
                        static_cast<uint32_t>(i), c->isTrigger ? 1u : 0u});
  }
}

void PhysicsSystem::SortProxies() {
  auto byMinX = [](const Proxy& a, const Proxy& b) { return a.minX < b.minX; };
  size_t n = _proxies.size();
  bool full = _addedSinceSort > kFullSortAfterAdds;
  _addedSinceSort = 0;
  if (!full) {
    // The colliders are listed in the last step's order and motion is coherent, so this is
    // close to one pass. A budget on the shifts falls back to a full sort after teleports.
    size_t budget = 16 * n + 64;
    for (size_t i = 1; i < n && !full; ++i) {
      Proxy v = _proxies[i];
      size_t j = i;
      while (j > 0 && v.minX < _proxies[j - 1].minX) {
        _proxies[j] = _proxies[j - 1];
        --j;
        if (--budget == 0) full = true;
      }
      _proxies[j] = v;
    }
  }
  if (full) std::sort(_proxies.begin(), _proxies.end(), byMinX);

  // Keep the collider list in sweep order for the next step; colliders that sat out go last.
  _reordered.clear();
  for (const Proxy& p : _proxies) _reordered.push_back(_colliders[p.index]);
  if (_reordered.size() != _colliders.size()) {
    for (Collider2D* c : _colliders)
      if (c->_reportedBadPose) _reordered.push_back(c);
  }
}

void PhysicsSystem::FindPairs() {
  _pairs.clear();
  const Proxy* p = _proxies.data();
  size_t n = _proxies.size();
  for (size_t i = 0; i < n; ++i) {
    const Proxy& a = p[i];
    for (size_t j = i + 1; j < n && p[j].minX <= a.maxX; ++j) {
      const Proxy& b = p[j];
      if (b.minY > a.maxY || b.maxY < a.minY) continue;
      if (!(a.collideMask & b.layerBit)) continue;
      if (!(a.trigger | b.trigger)) continue;
      // Colliders on one node are parts of one object, never in contact with each other.
      if (_nodes[a.index] == _nodes[b.index]) continue;
      if (!ShapesOverlap(_shapes[a.index], _shapes[b.index])) continue;
      Collider2D* ca = _colliders[a.index];
      Collider2D* cb = _colliders[b.index];
      if (ca->_serial > cb->_serial) std::swap(ca, cb);
      _pairs.push_back({PairKey(ca->_serial, cb->_serial), ca, cb});
    }
  }
  std::sort(_pairs.begin(), _pairs.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });

  // The pairs hold pointers, so the list can take its new order now.
  _colliders.swap(_reordered);
  for (size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->_slot = static_cast<uint32_t>(i);
}

void PhysicsSystem::DiffContacts() {
  _exits.clear();
  _enters.clear();
  _nextContacts.clear();
  size_t i = 0, j = 0;
  while (i < _contacts.size() || j < _pairs.size()) {
    if (j == _pairs.size() || (i < _contacts.size() && _contacts[i].key < _pairs[j].key)) {
      _exits.push_back(std::move(_contacts[i++]));
    } else if (i == _contacts.size() || _pairs[j].key < _contacts[i].key) {
      const Pair& pair = _pairs[j++];
      _enters.push_back(_nextContacts.size());
      Contact& c = _nextContacts.emplace_back();
      c.key = pair.key;
      c.a = pair.a;
      c.b = pair.b;
    } else {
      _nextContacts.push_back(std::move(_contacts[i++]));
      ++j;
    }
  }
  _contacts.swap(_nextContacts);
  _nextContacts.clear();
}

bool PhysicsSystem::IsLive(const Ref<Collider2D>& c, uint32_t serial) {
  return c && c->_listed && c->_serial == serial;
}

void PhysicsSystem::Dispatch() {
  // Callbacks below may list and unlist colliders, which touches neither these lists nor
  // _contacts, and a nested Step is refused, so all of them stay valid throughout.
  // Exits go first: a collider listed again since the last step (a pooled object taken out
  // once more) leaves its old contact before it enters the new one.
  for (Contact& c : _exits) DispatchExit(c);
  _exits.clear();
  bool anyDropped = false;
  for (size_t index : _enters) {
    Contact& c = _contacts[index];
    DispatchEnter(c);
    anyDropped |= !c.aHeard && !c.bHeard;
  }
  _enters.clear();
  if (anyDropped) {
    // A contact that nobody heard begin never happened: it must not produce an exit later.
    std::erase_if(_contacts, [](const Contact& c) { return !c.aHeard && !c.bHeard; });
  }
}

void PhysicsSystem::DispatchEnter(Contact& c) {
  // An earlier callback of this step may have removed either side.
  if (!IsLive(c.a, c.aSerial()) || !IsLive(c.b, c.bSerial())) return;
  c.aHeard = true;
  Deliver(c.a, c.aSerial(), c.b, true);
  // `a`'s listeners may have disabled `b`; a side that is no longer live hears nothing.
  if (IsLive(c.b, c.bSerial()) && c.a) {
    c.bHeard = true;
    Deliver(c.b, c.bSerial(), c.a, true);
  }
}

void PhysicsSystem::DispatchExit(Contact& c) {
  if (c.aHeard && IsLive(c.a, c.aSerial()) && c.b) Deliver(c.a, c.aSerial(), c.b, false);
  if (c.bHeard && IsLive(c.b, c.bSerial()) && c.a) Deliver(c.b, c.bSerial(), c.a, false);
}

void PhysicsSystem::Deliver(const Ref<Collider2D>& self, uint32_t selfSerial,
                            const Ref<Collider2D>& other, bool enter) {
  Node* node = self->node();
  // A callback may add or destroy components on this node, which reshapes its component list:
  // walk a snapshot of handles instead. Deliveries never nest, so one buffer serves them all.
  _listeners.clear();
  for (int i = 0; i < node->componentCount(); ++i) _listeners.emplace_back(node->GetComponentAt(i));
  for (const Ref<Component>& ref : _listeners) {
    // An earlier listener may have disabled this side or destroyed the other; neither may be
    // passed on then.
    if (!IsLive(self, selfSerial) || !other) break;
    Component* listener = ref.get();
    if (!listener || !listener->isActiveAndEnabled()) continue;
    try {
      if (enter) {
        listener->OnTriggerEnter2D(other.get());
      } else {
        listener->OnTriggerExit2D(other.get());
      }
    } catch (const std::exception& ex) {
      Log::Error(std::string(enter ? "OnTriggerEnter2D" : "OnTriggerExit2D") +
                 " of a component on '" + node->name() + "' failed: " + ex.what());
    } catch (...) {
      Log::Error(std::string(enter ? "OnTriggerEnter2D" : "OnTriggerExit2D") +
                 " of a component on '" + node->name() + "' failed");
    }
  }
  _listeners.clear();
}

// --- Physics2D ---

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  Engine::Current().GetSystem<PhysicsSystem>().IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  return Engine::Current().GetSystem<PhysicsSystem>().GetIgnoreLayerCollision(a, b);
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
  return Engine::Current().GetSystem<PhysicsSystem>().IsTouching(a, b);
}

}  // namespace ak
