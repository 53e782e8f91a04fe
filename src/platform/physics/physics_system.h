// PhysicsSystem: the engine system behind trigger physics. Each fixed step it moves the rigid
// bodies, finds the overlapping collider pairs (sort-and-sweep on x), compares them with the
// previous step's contacts and calls OnTriggerEnter2D / OnTriggerExit2D on the components of
// both nodes. Physics2D is the static front for the layer matrix and contact queries.
//
// Contact rules:
// - A collider has contacts while it is enabled on an active node. Deferred Destroy takes effect
//   at the frame's end, so a collider marked for destruction keeps its contacts until then.
// - When a contact ends because one collider was disabled or its node deactivated, only the
//   side whose collider is still live hears OnTriggerExit2D (with the other collider, which
//   still exists). When it ends because a collider was destroyed, nobody hears an exit: there
//   is no collider left to pass as `other`.
// - Every enabled component of an active node hears its node's contacts; disabled ones do not.
// - A side hears exit only for a contact whose enter it heard.
// - A collider unlisted and listed again between two steps (a pooled object taken out once
//   more) starts afresh: the other side hears its old contact end, then the new one begin.
// - A step's events are collected first and dispatched after, exits before enters. Callbacks
//   may destroy, disable, add or move anything; each delivery re-checks that both sides are
//   still live, so an enter is dropped when a callback earlier in the step removed either side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/physics/shape_overlap.h"

namespace ak {

class Collider2D;
class Component;
class Node;
class Rigidbody2D;

class PhysicsSystem final : public EngineSystem {
 public:
  static constexpr int kLayerCount = 32;

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  void OnFixedStep() override;
  // Forgets every contact without calling anyone: the engine is tearing its objects down.
  void OnShutdown() override;

  // One step of `dt` seconds: motion, overlap search, enter/exit dispatch. The engine calls it
  // from its fixed steps; benchmarks call it directly. Refused from inside a trigger callback.
  void Step(float dt);

  // The layer collision matrix; symmetric, every pair tested at start.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Whether the two colliders were in contact after the latest step.
  bool IsTouching(const Collider2D* a, const Collider2D* b) const;
  size_t contactCount() const { return _contacts.size(); }
  size_t colliderCount() const { return _colliders.size() - _removedColliders; }

  // Listing, done by the components themselves while they are enabled on an active node.
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);
  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);

 private:
  // What the sweep needs of one collider, kept small so the sorted array stays in cache.
  struct Proxy {
    float minX, maxX, minY, maxY;
    uint32_t layerBit;
    uint32_t collideMask;  // layers this one is tested against
    uint32_t index;        // into _colliders / _shapes
    uint32_t trigger;
  };
  struct Pair {
    uint64_t key;   // lower serial in the high half
    Collider2D* a;  // the lower serial
    Collider2D* b;
  };
  struct Contact {
    uint64_t key = 0;  // a's serial in the high half, b's in the low
    Ref<Collider2D> a, b;
    bool aHeard = false, bHeard = false;  // which sides were told of the enter

    uint32_t aSerial() const { return static_cast<uint32_t>(key >> 32); }
    uint32_t bSerial() const { return static_cast<uint32_t>(key); }
  };

  void MoveBodies(float dt);
  void Compact();
  void BuildProxies();
  void SortProxies();
  void FindPairs();
  void DiffContacts();
  void Dispatch();
  void DispatchEnter(Contact& c);
  void DispatchExit(Contact& c);
  // Calls every enabled component on `self`'s node while `self` stays live.
  void Deliver(const Ref<Collider2D>& self, uint32_t selfSerial, const Ref<Collider2D>& other,
               bool enter);
  // Listed under the serial the contact knows it by: a collider unlisted and listed again
  // since (a pooled object) is a new participant, and its old contacts are not its own.
  static bool IsLive(const Ref<Collider2D>& c, uint32_t serial);

  std::array<uint32_t, kLayerCount> _collideMask;
  std::vector<Collider2D*> _colliders;  // null = removed; kept in last step's sweep order
  std::vector<Rigidbody2D*> _bodies;    // null = removed
  size_t _removedColliders = 0;
  size_t _removedBodies = 0;
  size_t _addedSinceSort = 0;
  uint32_t _nextSerial = 0;
  bool _stepping = false;

  // Per-step buffers, kept between steps so a step allocates nothing once they have grown.
  std::vector<WorldShape> _shapes;
  std::vector<Node*> _nodes;
  std::vector<Proxy> _proxies;
  std::vector<Collider2D*> _reordered;
  std::vector<Pair> _pairs;
  std::vector<Contact> _contacts;  // sorted by key
  std::vector<Contact> _nextContacts;
  std::vector<Contact> _exits;  // contacts that ended this step
  std::vector<size_t> _enters;  // indices into _contacts of those that began
  std::vector<Ref<Component>> _listeners;
};

class Physics2D {
 public:
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool IsTouching(const Collider2D* a, const Collider2D* b);
};

}  // namespace ak
