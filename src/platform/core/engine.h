// The engine: owns the scene roots, the components' update list, the clock, the routines, the
// input of the frame, the main-thread dispatcher and the engine systems, and runs one frame in
// Tick:
//   1 input → event system        2 fixed steps (physics, fixed-step routines)
//   3 Start, then Update          4 frame routines (next frame, seconds, conditions)
//   5 animators                   6 tweens
//   7 LateUpdate                  8 main-thread hand-offs
//   9 render                     10 end-of-frame routines
//  11 deferred destroys, then the scene load requested this frame
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/engine_system.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace ak {

class Component;
class Node;

enum class FramePhase {
  Idle,
  Input,
  Fixed,
  Update,
  Routines,
  Animate,
  Tweens,
  LateUpdate,
  Dispatch,
  Render,
  EndOfFrame,
  Cleanup
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; there is one at a time.
  static Engine& Current();
  // Safe from any thread; null while no engine exists.
  static Engine* TryCurrent() { return _current.load(std::memory_order_acquire); }

  // Runs one frame that lasted `unscaledDeltaTime` seconds of real time.
  void Tick(float unscaledDeltaTime);

  TimeState& time() { return _time; }
  InputState& input() { return _input; }
  MainThreadDispatcher& dispatcher() { return _dispatcher; }
  RoutineScheduler& routines() { return _routines; }
  SceneManager& scenes() { return _scenes; }
  Resources& resources() { return _resources; }
  FramePhase phase() const { return _phase; }

  // Both are an index into a short vector: cheap enough for every sprite of every frame.
  template <class S>
  S& GetSystem() {
    if (S* found = FindSystem<S>()) return *found;
    auto system = std::make_unique<S>();
    S& ref = *system;
    size_t slot = SystemSlot<S>();
    if (_systemSlots.size() <= slot) _systemSlots.resize(slot + 1, nullptr);
    _systemSlots[slot] = system.get();
    _systems.push_back(std::move(system));
    return ref;
  }
  template <class S>
  S* FindSystem() {
    size_t slot = SystemSlot<S>();
    return slot < _systemSlots.size() ? static_cast<S*>(_systemSlots[slot]) : nullptr;
  }

  // Scene roots in creation order (kept ones included).
  const std::vector<std::unique_ptr<Node>>& roots() const { return _roots; }

  // While a build is open (a scene or template builder runs), new components wait with Awake
  // and OnEnable until the outermost build closes, so builders can set their fields first.
  void BeginBuild() { ++_buildDepth; }
  void EndBuild();
  bool building() const { return _buildDepth > 0; }

  // Destroys every object now (kept roots too); the engine's destructor does this as well.
  void DestroyAll();

 private:
  friend class Node;
  friend class Component;
  friend void Destroy(Object*);
  friend void DestroyImmediate(Object*);

  void RunSystems(void (EngineSystem::*phase)(), const char* what);
  void AddRoot(std::unique_ptr<Node> node);
  void Register(Component* component);
  void Unregister(Component* component);
  void Bury(std::unique_ptr<Object> object);
  void Activate(Component* component);    // Awake/OnEnable as the node's state allows
  void Disable(Component* component);     // OnDisable if OnEnable ran
  void Deactivate(Component* component);  // its routines stop, then Disable
  void DestroyNow(Node* node);
  void DestroyNow(Component* component);
  void RunDestroyCallbacks(Node* node);
  void RunDeferredDestroys();
  void Compact();

  static std::atomic<Engine*> _current;

  TimeState _time;
  InputState _input;
  MainThreadDispatcher _dispatcher;
  RoutineScheduler _routines;
  SceneManager _scenes;
  Resources _resources;
  FramePhase _phase = FramePhase::Idle;

  std::vector<std::unique_ptr<Node>> _roots;
  std::vector<Component*> _components;  // update order = creation order; null = removed
  // Beside each slot of _components, which of its Start, Update and LateUpdate calls may still be
  // due: the frame's passes read these bytes in a row and touch only the components they name.
  enum : uint8_t { kStartDue = 1, kUpdateDue = 2, kLateUpdateDue = 4 };
  std::vector<uint8_t> _calls;
  bool _componentsDirty = false;
  std::vector<std::shared_ptr<LifeBlock>> _pendingDestroy;
  std::vector<std::unique_ptr<Object>> _graveyard;  // dead objects, freed at the frame's end
  std::vector<Component*> _pendingAwake;
  int _buildDepth = 0;

  std::vector<std::unique_ptr<EngineSystem>> _systems;
  // One number per system type, the same in every engine of the process.
  static size_t NextSystemSlot();
  template <class S>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  std::vector<EngineSystem*> _systemSlots;  // by SystemSlot; null where none was made
};

// Opens a build for the lifetime of the scope.
class BuildScope {
 public:
  BuildScope() { Engine::Current().BeginBuild(); }
  ~BuildScope() { Engine::Current().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace ak
