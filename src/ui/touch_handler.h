// TouchHandler: relays the raw pointer events of its node (press, click, release, drag) to four
// callbacks; the battlefield's touch region uses it to aim. An unset callback ignores its event.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/ui/pointer_handlers.h"

namespace ak {

class TouchHandler : public Component,
                     public IPointerDownHandler,
                     public IPointerClickHandler,
                     public IPointerUpHandler,
                     public IDragHandler {
 public:
  using PointerAction = std::function<void(const PointerEventData&)>;

  PointerAction OnDown;   // pressed on the node
  PointerAction OnClick;  // pressed and released on the node
  PointerAction OnUp;     // released (wherever the pointer is by then)
  PointerAction OnMove;   // dragged while pressed

  void OnPointerDown(const PointerEventData& data) override {
    if (OnDown) OnDown(data);
  }
  void OnPointerClick(const PointerEventData& data) override {
    if (OnClick) OnClick(data);
  }
  void OnPointerUp(const PointerEventData& data) override {
    if (OnUp) OnUp(data);
  }
  void OnDrag(const PointerEventData& data) override {
    if (OnMove) OnMove(data);
  }
};

}  // namespace ak
