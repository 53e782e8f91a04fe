// Raw input of one frame as the backend hands it over: pointer events and the back key.
// The UI event system turns these into press/release/click/drag on its targets.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace ak {

struct PointerEvent {
  enum class Kind { Press, Move, Release };
  Kind kind = Kind::Press;
  Vec2 position;  // screen pixels, origin at the lower-left, y up
  int pointerId = 0;
};

class InputState {
 public:
  // Called by the backend between frames.
  void PushPointer(PointerEvent::Kind kind, Vec2 position, int pointerId = 0);
  void PressBack() { _backReleasedPending = true; }

  // Called by the engine: moves what arrived into this frame / clears it after the frame.
  void BeginFrame();
  void EndFrame();

  const std::vector<PointerEvent>& events() const { return _events; }
  bool backReleased() const { return _backReleased; }
  bool pointerHeld() const { return _pointerHeld; }
  Vec2 pointerPosition() const { return _pointerPosition; }

 private:
  std::vector<PointerEvent> _pending;
  std::vector<PointerEvent> _events;
  bool _backReleasedPending = false;
  bool _backReleased = false;
  bool _pointerHeld = false;
  Vec2 _pointerPosition;
};

// Static polls of the current frame's input.
class Input {
 public:
  static bool GetBackKeyUp();  // the back key (Esc on desktop) was released this frame
  static bool GetPointerHeld();
  static Vec2 pointerPosition();
};

}  // namespace ak
