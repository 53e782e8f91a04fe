// ScrollRect: a horizontal scroll view. The content rect slides inside the viewport rect (the
// scroll view's own rect when no viewport is set), following the finger while dragged and
// clamped to its ends; with inertia it glides on after release and slows down. Its position is
// normalised: 0 shows the content's left end, 1 its right end. Runs on unscaled time, so a
// paused game still scrolls.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_event.h"

namespace ak {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this node's rect
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the glide speed left after one second
  // Called with the new normalised position whenever the content moves.
  UIEvent<float> onValueChanged;

  // 0 when the content fits in the viewport or there is none.
  float horizontalNormalizedPosition() const;
  // Clamped to 0..1; does nothing when the content fits.
  void SetHorizontalNormalizedPosition(float position);
  // Normalised units per second of the glide after a release.
  float velocity() const { return _velocity; }
  void StopMovement() { _velocity = 0; }
  bool dragging() const { return _dragging; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void LateUpdate() override;

 private:
  // Both in the viewport's local x.
  struct Span {
    float viewMin = 0, viewWidth = 0, contentMin = 0, contentWidth = 0;
    float hidden() const { return contentWidth - viewWidth; }
  };
  RectTransform* View() const;
  bool Measure(Span* span) const;
  // Moves the content by dx viewport units.
  void MoveContent(float dx);

  bool _dragging = false;
  float _dragStartPointer = 0;  // viewport x where the finger went down
  float _dragStartContent = 0;  // content's left edge then
  float _velocity = 0;
  float _lastPosition = 0;
};

}  // namespace ak
