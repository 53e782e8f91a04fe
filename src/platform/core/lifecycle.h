// Internal to the core: calls a component's lifecycle callbacks with the engine's guard, so a
// throwing callback is logged with its node's name and whatever called it carries on.
#pragma once

#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/system/log.h"

namespace ak {

struct LifecycleAccess {
  template <class F>
  static void Guarded(Component* c, const char* what, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error(std::string(what) + " of a component on '" + c->name() + "' failed: " + e.what());
    } catch (...) {
      Log::Error(std::string(what) + " of a component on '" + c->name() + "' failed");
    }
  }

  static void Awake(Component* c) {
    Guarded(c, "Awake", [c] { c->Awake(); });
  }
  static void OnEnable(Component* c) {
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
  }
  static void Start(Component* c) {
    Guarded(c, "Start", [c] { c->Start(); });
  }
  static void Update(Component* c) {
    Guarded(c, "Update", [c] { c->Update(); });
  }
  static void LateUpdate(Component* c) {
    Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
  }
  static void OnDisable(Component* c) {
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
  static void OnDestroy(Component* c) {
    Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  static void OnRelease(Component* c) {
    Guarded(c, "OnRelease", [c] { c->OnRelease(); });
  }
};

}  // namespace ak
