/*
 * Buffers input as it arrives and publishes it in BeginFrame, so readers see one fixed set for the
 * whole frame. Events and the back key last one frame; the pointer's position and held state carry
 * over.
 */
#include "platform/core/input.h"

#include "platform/core/engine.h"

namespace ak {

void InputState::PushPointer(PointerEvent::Kind kind, Vec2 position, int pointerId) {
  _pending.push_back({kind, position, pointerId});
}

void InputState::BeginFrame() {
  _events.swap(_pending);
  _pending.clear();
  // Applied in arrival order: a press and release in one batch leave _pointerHeld false, though
  // both stay in _events.
  for (const PointerEvent& e : _events) {
    _pointerPosition = e.position;
    if (e.kind == PointerEvent::Kind::Press) _pointerHeld = true;
    if (e.kind == PointerEvent::Kind::Release) _pointerHeld = false;
  }
  _backReleased = _backReleasedPending;
  _backReleasedPending = false;
}

void InputState::EndFrame() {
  _events.clear();
  _backReleased = false;
}

bool Input::GetBackKeyUp() {
  return Engine::Current().input().backReleased();
}
bool Input::GetPointerHeld() {
  return Engine::Current().input().pointerHeld();
}
Vec2 Input::pointerPosition() {
  return Engine::Current().input().pointerPosition();
}

}  // namespace ak
