// The display: the window size in pixels and the synchronisation interval, held per engine by
// the Display system and read through the static Screen view. The backend sets the size (the
// headless world starts at 1280 x 720); layout that depends on it subscribes to changes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace ak {

class Display final : public EngineSystem {
 public:
  int width() const { return _width; }
  int height() const { return _height; }
  // Sizes below 1 pixel are refused with an error line; the old size stays.
  void SetSize(int width, int height);

  // Vertical blanks per frame (1 = every blank, 2 = half the display rate).
  int vSyncCount() const { return _vSyncCount; }
  void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }

  // Called after every change of size; returns an id for Unsubscribe.
  int64_t Subscribe(std::function<void()> onResize);
  void Unsubscribe(int64_t id);

 private:
  struct Listener {
    int64_t id;
    std::function<void()> call;
  };
  int _width = 1280;
  int _height = 720;
  int _vSyncCount = 1;
  int64_t _nextId = 1;
  std::vector<Listener> _listeners;
};

// Static view of the current engine's display.
class Screen {
 public:
  static int width();
  static int height();
  static Vec2 size();
};

}  // namespace ak
