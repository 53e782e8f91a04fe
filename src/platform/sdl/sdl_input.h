// SdlInput: turns SDL's mouse, touch and key events into the engine's pointer events and back
// key. The mouse is pointer 0 and fingers get 1, 2, … while they are down. SDL copies touches
// into mouse events (and the other way round) for programs that only read one kind; those copies
// are dropped here, so one tap is one press. Positions become screen pixels with the origin at
// the lower-left, y up, also when the window's pixels are denser than its coordinates.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/core/input.h"

namespace ak {

class SdlInput {
 public:
  // The window's size in its own coordinates and in pixels.
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Feeds one event to `input`; true when it was a pointer or back-key event.
  bool Handle(const SDL_Event& event, InputState& input);

  // Pointers held down right now.
  size_t heldPointers() const { return _fingers.size() + (_mouseDown ? 1 : 0); }

 private:
  Vec2 FromWindow(float x, float y) const;
  int FingerPointer(SDL_FingerID finger, bool create);

  float _windowW = 1280, _windowH = 720;
  float _pixelW = 1280, _pixelH = 720;
  bool _mouseDown = false;
  std::map<SDL_FingerID, int> _fingers;
};

}  // namespace ak
