// Scenes: builder functions registered by name. Loading one (single mode) destroys every root
// that is not kept across loads and runs the builder, at the end of the frame it was asked in.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ak {

class SceneManager {
 public:
  using Builder = std::function<void()>;
  using LoadedListener = std::function<void(const std::string&)>;

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return _scenes.count(name) > 0; }
  // Asks for the scene to load at the end of this frame. An unknown name logs
  // "Scene not found: <name>" and changes nothing.
  void LoadScene(const std::string& name);
  const std::string& activeScene() const { return _active; }
  bool loadPending() const { return !_pending.empty(); }
  // Scenes loaded so far (a scene loaded again counts again).
  uint64_t loads() const { return _loads; }
  // Called after a scene has been built (the new objects have had Awake and OnEnable).
  void OnLoaded(LoadedListener listener) { _listeners.push_back(std::move(listener)); }

  // Engine side: performs the requested load, if any.
  void RunPendingLoad();

 private:
  std::map<std::string, Builder> _scenes;
  std::string _pending;
  std::string _active;
  uint64_t _loads = 0;
  std::vector<LoadedListener> _listeners;
};

// Static shortcuts on the current engine.
void LoadScene(const std::string& name);

}  // namespace ak
