/*
 * Runs the frame and carries objects from registration to release. Nodes own their components,
 * while _components holds plain pointers in update order, with the calls still due to each in the
 * same slot of _calls. Activate and Deactivate turn state changes into callbacks. A destroyed
 * object leaves a null slot and moves to the graveyard, so loops and callers further up the stack
 * can still read it until Tick's cleanup compacts the list and frees the dead.
 */
#include "platform/core/engine.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/component.h"
#include "platform/core/lifecycle.h"
#include "platform/core/node.h"
#include "platform/system/application.h"
#include "platform/system/log.h"

namespace ak {

std::atomic<Engine*> Engine::_current{nullptr};

Engine::Engine() {
  Engine* none = nullptr;
  // The exchange succeeds only while the pointer is null, so of two engines constructed at the
  // same moment on two threads one throws.
  if (!_current.compare_exchange_strong(none, this)) {
    throw std::logic_error("An engine already exists in this process; destroy it first.");
  }
  _resources.SetAssetsRoot(AK_DEFAULT_ASSETS_DIR);
}

Engine::~Engine() {
  // Objects go while _current still points here, because their callbacks and the node code reach
  // the engine through Current().
  DestroyAll();
  // The index goes first: a system's destructor that asks for another must not find a dead one.
  _systemSlots.clear();
  _systems.clear();
  _current = nullptr;
}

size_t Engine::NextSystemSlot() {
  static std::atomic<size_t> next{0};
  // Relaxed order is enough: the numbers need only be distinct, and no other data is published
  // through them.
  return next.fetch_add(1, std::memory_order_relaxed);
}

Engine& Engine::Current() {
  Engine* engine = _current.load(std::memory_order_acquire);
  if (!engine) throw std::logic_error("No engine: create an ak::Engine before using the scene.");
  return *engine;
}

void Engine::Tick(float unscaledDeltaTime) {
  if (!(unscaledDeltaTime > 0)) unscaledDeltaTime = 0;  // negative or NaN
  TimeState& t = _time;
  ++t.frameCount;
  t.unscaledDeltaTime = unscaledDeltaTime;
  // A timeScale of 0 stops time, and with it the fixed steps, while the unscaled clocks run on.
  t.deltaTime = unscaledDeltaTime * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDeltaTime;
  t.realtime += unscaledDeltaTime;

  _phase = FramePhase::Input;
  _input.BeginFrame();
  RunSystems(&EngineSystem::OnInput, "OnInput");

  _phase = FramePhase::Fixed;
  // Catches up in whole steps and carries the rest over: with a step of 0.02, time 0.05 and
  // fixedTime 0, two steps run and 0.01 remains. The 1e-7 lets a step run that rounding left a
  // hair short. A step of 0 must skip the loop, which would otherwise not end.
  while (t.fixedDeltaTime > 0 && t.time - t.fixedTime >= t.fixedDeltaTime - 1e-7) {
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunSystems(&EngineSystem::OnFixedStep, "OnFixedStep");
    ++t.fixedStepCount;
    _routines.Resume(RoutineScheduler::Phase::Fixed);
    t.inFixedStep = false;
  }

  // Components added while these passes run wait for the next frame.
  _phase = FramePhase::Update;
  // A component whose Update (LateUpdate) is the one it inherited is not called again after the
  // first time: most of them (pictures, texts, colliders, hidden popups' parts) have none.
  size_t count = _components.size();
  for (size_t i = 0; i < count; ++i) {
    // The bit stays set while the component is inactive, so Start waits for the first frame that
    // finds it active.
    if (!(_calls[i] & kStartDue)) continue;
    Component* c = _components[i];
    if (c && c->isActiveAndEnabled()) {
      c->_started = true;
      // Written before Start runs: if Start destroys its own component, Unregister's zero in this
      // slot must be the last word.
      _calls[i] = kUpdateDue | kLateUpdateDue;
      LifecycleAccess::Start(c);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (!(_calls[i] & kUpdateDue)) continue;
    Component* c = _components[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    LifecycleAccess::Update(c);
    // Update may have destroyed c. It is still readable in the graveyard, but its slot is then
    // null and must be left alone.
    if (c->_noUpdate && _components[i] == c) _calls[i] &= ~kUpdateDue;
  }

  _phase = FramePhase::Routines;
  _routines.Resume(RoutineScheduler::Phase::Frame);

  _phase = FramePhase::Animate;
  RunSystems(&EngineSystem::OnAnimate, "OnAnimate");

  _phase = FramePhase::Tweens;
  RunSystems(&EngineSystem::OnTweens, "OnTweens");

  _phase = FramePhase::LateUpdate;
  // The count now takes in components added since the Update pass, but those carry only kStartDue
  // and are skipped.
  count = _components.size();
  for (size_t i = 0; i < count; ++i) {
    if (!(_calls[i] & kLateUpdateDue)) continue;
    Component* c = _components[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    LifecycleAccess::LateUpdate(c);
    if (c->_noLateUpdate && _components[i] == c) _calls[i] &= ~kLateUpdateDue;
  }

  _phase = FramePhase::Dispatch;
  Application::RunPoolItemsHere();  // a pool without threads does its work here
  _dispatcher.Drain();

  _phase = FramePhase::Render;
  RunSystems(&EngineSystem::OnRender, "OnRender");

  _phase = FramePhase::EndOfFrame;
  _routines.Resume(RoutineScheduler::Phase::EndOfFrame);

  _phase = FramePhase::Cleanup;
  RunDeferredDestroys();
  _scenes.RunPendingLoad();
  // A second round handles destroys that were requested while the scene load ran.
  RunDeferredDestroys();
  Compact();
  _graveyard.clear();
  _input.EndFrame();
  _phase = FramePhase::Idle;
}

// Goes by index because a step may create a system through GetSystem, which can reallocate
// _systems; the new system still takes part in the same phase.
void Engine::RunSystems(void (EngineSystem::*phase)(), const char* what) {
  // A failing system is logged and the frame goes on, as with component callbacks.
  for (size_t i = 0; i < _systems.size(); ++i) {
    try {
      (_systems[i].get()->*phase)();
    } catch (const std::exception& e) {
      Log::Error(std::string("The engine system step ") + what + " failed: " + e.what());
    } catch (...) {
      Log::Error(std::string("The engine system step ") + what + " failed");
    }
  }
}

// Only the outermost close wakes components: at depth 2 the first call just lowers it to 1. A call
// without an open build does nothing. The swap matters because an Awake may open a build of its
// own and append to _pendingAwake during the walk.
void Engine::EndBuild() {
  if (_buildDepth == 0 || --_buildDepth > 0) return;
  while (!_pendingAwake.empty()) {
    std::vector<Component*> batch;
    batch.swap(_pendingAwake);
    for (Component* c : batch) Activate(c);
  }
}

void Engine::AddRoot(std::unique_ptr<Node> node) {
  node->_parent = nullptr;
  _roots.push_back(std::move(node));
}

void Engine::Register(Component* component) {
  component->_registryIndex = _components.size();
  _components.push_back(component);
  _calls.push_back(kStartDue);
}

// Blanks the slot instead of erasing it, since a pass of Tick may be walking the list by index. A
// repeated call finds SIZE_MAX and changes nothing.
void Engine::Unregister(Component* component) {
  size_t i = component->_registryIndex;
  if (i < _components.size() && _components[i] == component) {
    _components[i] = nullptr;
    _calls[i] = 0;
    _componentsDirty = true;
  }
  component->_registryIndex = SIZE_MAX;
}

// Closes the gaps in place and keeps the order: A, null, C becomes A, C, and C's index drops from
// 2 to 1. _calls must move in step. This would shift slots under a running pass, so Tick does it
// only in cleanup.
void Engine::Compact() {
  if (!_componentsDirty) return;
  size_t out = 0;
  for (size_t i = 0; i < _components.size(); ++i) {
    if (Component* c = _components[i]) {
      c->_registryIndex = out;
      _calls[out] = _calls[i];
      _components[out++] = c;
    }
  }
  _components.resize(out);
  _calls.resize(out);
  _componentsDirty = false;
}

void Engine::Bury(std::unique_ptr<Object> object) {
  if (object) _graveyard.push_back(std::move(object));
}

// Can be called repeatedly: _awoken limits Awake to once, and _enableCalled limits OnEnable to
// once until Disable clears it.
void Engine::Activate(Component* c) {
  if (!c->IsAlive() || c->_destroying || !c->_node->_activeInHierarchy) return;
  if (!c->_awoken) {
    if (_buildDepth > 0) {
      // Destroyed components are buried until the frame's end, so the pointer stays valid
      // for the rest of this build.
      _pendingAwake.push_back(c);
      return;
    }
    c->_awoken = true;
    LifecycleAccess::Awake(c);
  }
  // Awake may have destroyed or disabled the component or switched its node off, so the state is
  // checked afresh.
  if (c->IsAlive() && !c->_destroying && c->_enabled && !c->_enableCalled &&
      c->_node->_activeInHierarchy) {
    // Set before the callback, so that a callback leading back here does not enable twice.
    c->_enableCalled = true;
    LifecycleAccess::OnEnable(c);
  }
}

void Engine::Disable(Component* c) {
  if (c->_enableCalled) {
    c->_enableCalled = false;
    LifecycleAccess::OnDisable(c);
  }
}

void Engine::Deactivate(Component* c) {
  _routines.StopAllFor(c);
  Disable(c);
}

// Works in rounds over the whole subtree, parents first: mark, deactivate, OnDestroy, OnRelease,
// then mark dead. An OnDestroy can therefore still reach the other parts of the subtree alive.
void Engine::RunDestroyCallbacks(Node* node) {
  // A node already being destroyed belongs to a destroy further up the stack (one of its
  // callbacks destroyed this ancestor): that call finishes it, so it is left out here.
  std::vector<Node*> nodes;
  auto collect = [&nodes](auto& self, Node* n) -> void {
    nodes.push_back(n);
    for (auto& child : n->_children)
      if (!child->_destroying) self(self, child.get());
  };
  collect(collect, node);
  for (Node* n : nodes) {
    n->_destroying = true;
    for (auto& c : n->_components) c->_destroying = true;
  }
  // Callbacks may create or destroy other objects; this subtree is frozen meanwhile.
  for (Node* n : nodes) {
    for (size_t i = 0; i < n->_components.size(); ++i) Deactivate(n->_components[i].get());
  }
  for (Node* n : nodes) {
    for (size_t i = 0; i < n->_components.size(); ++i) {
      Component* c = n->_components[i].get();
      if (c->_awoken) LifecycleAccess::OnDestroy(c);
    }
  }
  for (Node* n : nodes) {
    for (size_t i = 0; i < n->_components.size(); ++i)
      LifecycleAccess::OnRelease(n->_components[i].get());
  }
  for (Node* n : nodes) {
    for (auto& c : n->_components) {
      // Stopped a second time because the callbacks since Deactivate may have started new
      // routines.
      _routines.StopAllFor(c.get());
      Unregister(c.get());
      c->_life->alive = false;
    }
    n->_life->alive = false;
  }
}

void Engine::DestroyNow(Node* node) {
  if (!node->IsAlive() || node->_destroying) return;
  RunDestroyCallbacks(node);
  // Detached only after the callbacks, which still see the node in its place. Its components and
  // remaining children are buried with it.
  Bury(node->Detach());
}

void Engine::DestroyNow(Component* c) {
  if (!c->IsAlive() || c->_destroying) return;
  c->_destroying = true;
  Deactivate(c);
  // OnDestroy pairs with Awake and is skipped where that never ran; OnRelease is called either
  // way.
  if (c->_awoken) LifecycleAccess::OnDestroy(c);
  LifecycleAccess::OnRelease(c);
  Unregister(c);
  c->_life->alive = false;
  auto& list = c->_node->_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<Object> owned(it->release());
      list.erase(it);
      Bury(std::move(owned));
      break;
    }
  }
}

// Repeats until no callback has asked for another destroy. An object queued twice is destroyed
// once, as the first time clears the alive flag in its shared LifeBlock.
void Engine::RunDeferredDestroys() {
  while (!_pendingDestroy.empty()) {
    std::vector<std::shared_ptr<LifeBlock>> batch;
    batch.swap(_pendingDestroy);
    for (auto& life : batch)
      if (life->alive && life->object) DestroyImmediate(life->object);
  }
}

// Systems get OnShutdown while the objects still exist. Roots then go from the back until none is
// left, including those that callbacks add meanwhile.
void Engine::DestroyAll() {
  RunSystems(&EngineSystem::OnShutdown, "OnShutdown");
  while (!_roots.empty()) DestroyNow(_roots.back().get());
  _pendingDestroy.clear();
  _pendingAwake.clear();
  _routines.StopAll();
  _graveyard.clear();
  Compact();
}

}  // namespace ak
