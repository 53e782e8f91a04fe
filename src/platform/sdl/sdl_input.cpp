/*
 * Translates SDL events into pointer and back-key input, with positions scaled from window
 * coordinates to pixels and flipped to y up. Each event goes through Handle, which keeps two
 * pieces of state: whether the left button is down, and which id each touching finger holds.
 * SetWindowSize has to follow the window's real size, since both mouse and finger positions are
 * computed from it.
 */
#include "platform/sdl/sdl_input.h"

namespace ak {

// Sizes below 1 become 1, which keeps FromWindow from dividing by zero.
void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  _windowW = static_cast<float>(windowWidth > 0 ? windowWidth : 1);
  _windowH = static_cast<float>(windowHeight > 0 ? windowHeight : 1);
  _pixelW = static_cast<float>(pixelWidth > 0 ? pixelWidth : 1);
  _pixelH = static_cast<float>(pixelHeight > 0 ? pixelHeight : 1);
}

// With a 1280 x 720 window of 2560 x 1440 pixels, the point (640, 180) scales to (1280, 360) and
// flips to (1280, 1080).
Vec2 SdlInput::FromWindow(float x, float y) const {
  float px = x * _pixelW / _windowW, py = y * _pixelH / _windowH;
  return {px, _pixelH - py};
}

int SdlInput::FingerPointer(SDL_FingerID finger, bool create) {
  if (auto it = _fingers.find(finger); it != _fingers.end()) return it->second;
  if (!create) return -1;
  // The smallest id not held, so ids stay small and a lifted finger's id is reused.
  int id = 1;
  // With ids 1 and 3 held, the next finger gets 2. Id 0 is never handed out, as the mouse uses it.
  for (;;) {
    bool taken = false;
    for (auto& [f, pointer] : _fingers) taken = taken || pointer == id;
    if (!taken) break;
    ++id;
  }
  _fingers.emplace(finger, id);
  return id;
}

bool SdlInput::Handle(const SDL_Event& e, InputState& input) {
  using Kind = PointerEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == _mouseDown) return false;  // a release without its press (focus came back)
      _mouseDown = down;
      input.PushPointer(down ? Kind::Press : Kind::Release,
                        FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                        0);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.PushPointer(Kind::Move,
                        FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                        0);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      int pointer = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (pointer < 0) return false;  // motion or lift of a finger we never saw go down
      // Finger positions are normalised to the window.
      Vec2 at{e.tfinger.x * _pixelW, (1.0f - e.tfinger.y) * _pixelH};
      Kind kind = e.type == SDL_FINGERDOWN ? Kind::Press
                  : e.type == SDL_FINGERUP ? Kind::Release
                                           : Kind::Move;
      input.PushPointer(kind, at, pointer);
      // The id is freed only after the release has been pushed under it; from then on a new finger
      // may take it.
      if (e.type == SDL_FINGERUP) _fingers.erase(e.tfinger.fingerId);
      return true;
    }
    case SDL_KEYUP:
      // Acting on key up gives one back press per stroke, because a held key repeats as key-down
      // events.
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
          e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        input.PressBack();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ak
