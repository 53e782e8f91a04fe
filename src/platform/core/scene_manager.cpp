#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

void SceneManager::Register(const std::string& name, Builder builder) {
  _scenes[name] = std::move(builder);
}

void SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene not found: " + name);
    return;
  }
  _pending = name;
}

void SceneManager::RunPendingLoad() {
  if (_pending.empty()) return;
  std::string name = std::move(_pending);
  _pending.clear();
  Engine& engine = Engine::Current();
  // Destroy callbacks may spawn new roots (a death effect, say): they belong to the old scene
  // too, so passes repeat until none is left.
  for (;;) {
    std::vector<Node*> doomed;
    for (auto& root : engine.roots())
      if (!root->keptAcrossLoads()) doomed.push_back(root.get());
    if (doomed.empty()) break;
    for (Node* root : doomed) DestroyImmediate(root);
  }
  _active = name;
  ++_loads;
  {
    BuildScope build;
    try {
      _scenes[name]();
    } catch (const std::exception& e) {
      Log::Error("Building the scene " + name + " failed: " + e.what());
    }
  }
  // Copy: a listener may register another.
  auto listeners = _listeners;
  for (auto& listener : listeners) {
    try {
      listener(name);
    } catch (const std::exception& e) {
      Log::Error("A scene-loaded listener of " + name + " failed: " + e.what());
    }
  }
}

void LoadScene(const std::string& name) {
  Engine::Current().scenes().LoadScene(name);
}

}  // namespace ak
