// Components: behaviour attached to a node, called by the engine through its lifecycle.
//
// Awake      when created on an active node (or when the node first becomes active)
// OnEnable   on activation (after Awake), OnDisable on deactivation
// Start      once, before the first Update
// Update / LateUpdate   once per frame while active and enabled
// OnDestroy  when destroyed, if Awake ran
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ak {

class Node;
class Collider2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* node() const { return _node; }
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Awake has run, the component is enabled and its node is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine hosted by this component; its first step runs before this returns. On an
  // inactive host nothing starts (an error line says so) and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The inherited Update and LateUpdate do nothing, and say so: the engine stops calling them (an
  // override never calls them).
  virtual void Update() { _noUpdate = true; }
  virtual void LateUpdate() { _noLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Once, when the component is destroyed, whether or not it ever awoke (OnDestroy needs Awake).
  // For bookkeeping that must never be skipped, such as a destroy queue.
  virtual void OnRelease() {}

 public:
  // Trigger contacts, dispatched by the physics step to the components of both nodes.
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}

 private:
  friend class Node;
  friend class Engine;
  friend struct LifecycleAccess;

  Node* _node = nullptr;
  size_t _registryIndex = 0;  // slot in the engine's update list
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _destroying = false;
  bool _noUpdate = false;      // its Update is the inherited one (known once called)
  bool _noLateUpdate = false;  // the same for LateUpdate
};

}  // namespace ak

#include "platform/core/node.h"

namespace ak {
template <class T>
T* Component::GetComponent() const {
  return _node->GetComponent<T>();
}
}  // namespace ak
