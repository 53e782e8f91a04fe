// The headless backend: an engine with no window, driven by the caller. The clock advances by
// exactly the step the driver gives, input is injected, nothing is drawn or heard. Tests, the
// balance simulator and benchmarks run on it; a new backend starts from this one.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace ak {

class DrawList;

class HeadlessWorld {
 public:
  static constexpr float kDefaultStep = 1.0f / 60.0f;

  HeadlessWorld();
  ~HeadlessWorld();
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  Engine& engine() { return *_engine; }

  // One frame of `dt` seconds of real time.
  void Step(float dt = kDefaultStep);
  void StepFrames(int frames, float dt = kDefaultStep);
  // Frames of `dt` until `seconds` of real time have passed.
  void Advance(float seconds, float dt = kDefaultStep);
  // Frames of `dt` until `condition` holds (checked before each frame) or `limitSeconds` of
  // real time have passed; returns whether it held.
  bool PumpUntil(const std::function<bool()>& condition, float limitSeconds,
                 float dt = kDefaultStep);

  // Pointer input in screen pixels (origin lower-left, y up), delivered with the next frame.
  void PressPointer(Vec2 position, int pointerId = 0);
  void MovePointer(Vec2 position, int pointerId = 0);
  void ReleasePointer(Vec2 position, int pointerId = 0);
  void PressBack();

  // The window size in pixels, held by the engine's Display (1280 x 720 at start).
  Vec2 screenSize() const;
  void SetScreenSize(Vec2 size);
  // What the latest frame would show.
  const DrawList& drawList();

 private:
  std::unique_ptr<Engine> _engine;
};

}  // namespace ak
