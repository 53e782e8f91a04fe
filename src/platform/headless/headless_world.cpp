/*
 * Owns an engine and drives it by hand, with the caller choosing each frame's length. Stepping
 * helpers tick until a frame count, a time or a condition is reached; the others pass input to the
 * engine or access its display and draw list.
 */
#include "platform/headless/headless_world.h"

#include <cmath>

#include "platform/render/render_system.h"
#include "platform/render/screen.h"

namespace ak {

HeadlessWorld::HeadlessWorld() : _engine(std::make_unique<Engine>()) {}

HeadlessWorld::~HeadlessWorld() = default;

void HeadlessWorld::Step(float dt) {
  _engine->Tick(dt);
}

void HeadlessWorld::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

namespace {
// Frame lengths are floats, so a sum of them misses a decimal target by a few ulps (five frames
// of 0.02f fall short of 0.1f); that must not cost an extra frame.
double Slack(float dt) {
  return dt * 1e-3;
}
}  // namespace

void HeadlessWorld::Advance(float seconds, float dt) {
  if (dt <= 0) return;  // time would never move
  // For 0.1 s at 0.02 s a frame, the slack is 0.00002 and the target 0.09998 s ahead, which five
  // frames reach.
  double end = _engine->time().realtime + seconds - Slack(dt);
  while (_engine->time().realtime < end) Step(dt);
}

bool HeadlessWorld::PumpUntil(const std::function<bool()>& condition, float limitSeconds,
                              float dt) {
  // Without a positive step the time limit might never be reached, so the condition is tested once
  // and no frame runs.
  if (dt <= 0) return condition();
  double end = _engine->time().realtime + limitSeconds - Slack(dt);
  // Tested before the first frame and again after the last, so a condition already true costs no
  // frame and one met by the final frame still counts.
  while (!condition()) {
    if (_engine->time().realtime >= end) return false;
    Step(dt);
  }
  return true;
}

void HeadlessWorld::PressPointer(Vec2 position, int pointerId) {
  // Hands over the event without running a frame; stepping is left to the caller.
  _engine->input().PushPointer(PointerEvent::Kind::Press, position, pointerId);
}

void HeadlessWorld::MovePointer(Vec2 position, int pointerId) {
  _engine->input().PushPointer(PointerEvent::Kind::Move, position, pointerId);
}

void HeadlessWorld::ReleasePointer(Vec2 position, int pointerId) {
  _engine->input().PushPointer(PointerEvent::Kind::Release, position, pointerId);
}

Vec2 HeadlessWorld::screenSize() const {
  Display& display = _engine->GetSystem<Display>();
  return {static_cast<float>(display.width()), static_cast<float>(display.height())};
}

void HeadlessWorld::SetScreenSize(Vec2 size) {
  // Rounds to the nearest pixel: 1279.6 becomes 1280, where a plain cast would give 1279.
  _engine->GetSystem<Display>().SetSize(static_cast<int>(std::lround(size.x)),
                                        static_cast<int>(std::lround(size.y)));
}

const DrawList& HeadlessWorld::drawList() {
  return _engine->GetSystem<RenderSystem>().lastList();
}

void HeadlessWorld::PressBack() {
  _engine->input().PressBack();
}

}  // namespace ak
