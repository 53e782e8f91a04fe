/*
 * Scrolls by moving the content node; the position is measured back from the two rects each time
 * instead of being stored. Measure puts both in the viewport's local x, and
 * SetHorizontalNormalizedPosition is the one path that moves the content, clamps it and reports
 * the change. Dragging goes through it from OnDrag, while LateUpdate estimates the speed during a
 * drag and glides on with it after release.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace ak {
namespace {

constexpr float kChangeEpsilon = 1e-6f;
constexpr float kRestingSpeed = 1e-3f;  // normalised units per second; slower counts as stopped

}  // namespace

RectTransform* ScrollRect::View() const {
  if (viewport) return viewport.get();
  return node()->GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Span* span) const {
  RectTransform* view = View();
  if (!content || !view) return false;
  Rect v = view->rect();
  float lo = 0, hi = 0;
  bool first = true;
  // Taking the extremes of all four corners gives the content's horizontal extent even when it is
  // rotated or flipped relative to the viewport.
  for (Vec3 corner : content->WorldCorners()) {
    float x = view->node()->InverseTransformPoint(corner).x;
    lo = first ? x : std::min(lo, x);
    hi = first ? x : std::max(hi, x);
    first = false;
  }
  *span = {v.x, v.width, lo, hi - lo};
  return true;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Span s;
  if (!Measure(&s) || s.hidden() <= 0) return 0;
  // With the view at 0 and 100 wide, and content 300 wide starting at -50, 200 units are hidden
  // and the position is 50 / 200 = 0.25.
  return (s.viewMin - s.contentMin) / s.hidden();
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
  Span s;
  if (!Measure(&s) || s.hidden() <= 0) return;
  float before = horizontalNormalizedPosition();
  float target = std::isnan(position) ? 0 : Clamp01(position);
  // This inverts the getter: the left edge wanted for the target, less where it is now.
  MoveContent((s.viewMin - target * s.hidden()) - s.contentMin);
  float after = horizontalNormalizedPosition();
  if (std::fabs(after - before) > kChangeEpsilon) onValueChanged.Invoke(after);
}

void ScrollRect::MoveContent(float dx) {
  if (dx == 0) return;
  // The offset is in viewport units; the content moves in its parent's space.
  const Node* view = View()->node();
  // Converting two points and subtracting cancels the translation, leaving the scale and rotation
  // between the two spaces.
  Vec3 from = view->TransformPoint({0, 0}), to = view->TransformPoint({dx, 0});
  Node* moved = content->node();
  Vec3 local = moved->localPosition();
  Vec3 delta = to - from;
  if (const Node* parent = moved->parent())
    delta = parent->InverseTransformPoint(to) - parent->InverseTransformPoint(from);
  moved->SetLocalPosition({local.x + delta.x, local.y + delta.y, local.z});
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  Span s;
  Vec2 local;
  if (!Measure(&s) || !View()->ScreenPointToLocal(data.pressPosition, &local)) return;
  _dragging = true;
  _velocity = 0;
  // Both starting values are kept so that OnDrag works from the total movement; clamping at an end
  // then adds up no error over the drag.
  _dragStartPointer = local.x;
  _dragStartContent = s.contentMin;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  Span s;
  Vec2 local;
  if (!_dragging || !Measure(&s) || s.hidden() <= 0 ||
      !View()->ScreenPointToLocal(data.position, &local))
    return;
  // The content follows the finger from where it went down, clamped to the ends.
  float contentMin = _dragStartContent + (local.x - _dragStartPointer);
  SetHorizontalNormalizedPosition((s.viewMin - contentMin) / s.hidden());
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  _dragging = false;
  if (!inertia) _velocity = 0;
}

void ScrollRect::LateUpdate() {
  float dt = Time::unscaledDeltaTime();
  float now = horizontalNormalizedPosition();
  if (dt > 0) {
    // The speed comes from the measured position, so a finger held still halves it each frame and
    // a release after a pause barely glides.
    if (_dragging) {
      // Smoothed, so one jittery frame before the release does not decide the glide.
      float instant = (now - _lastPosition) / dt;
      _velocity = _velocity * 0.5f + instant * 0.5f;
    } else if (inertia && _velocity != 0) {
      // The power makes the slowdown independent of frame rate: at 0.135, half a second leaves
      // about 0.37 of the speed, and two such steps leave 0.135.
      _velocity *= std::pow(decelerationRate, dt);
      if (std::fabs(_velocity) < kRestingSpeed) _velocity = 0;
      float next = now + _velocity * dt;
      if (next <= 0 || next >= 1) _velocity = 0;  // reached an end: stop there
      SetHorizontalNormalizedPosition(next);
      // Read again because the setter clamps and its listeners may move the content too.
      now = horizontalNormalizedPosition();
    }
  }
  _lastPosition = now;
}

}  // namespace ak
