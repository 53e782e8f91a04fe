// Pointer events as the UI delivers them, and the handler interfaces a component implements to
// receive them. The event system finds a handler by bubbling up from the touched node to the
// first node with an enabled component implementing the interface; every such component on that
// node is called.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace ak {

class Node;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin lower-left, y up
  Vec2 pressPosition;  // where the pointer went down
  Vec2 delta;          // movement since this pointer's previous event
  bool dragging = false;
  Ref<Node> hit;       // the topmost raycast target under `position` (null: none)
  Ref<Node> pressHit;  // the target that was under the pointer when it went down
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& data) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

// Sent to the handler found from the pressed target when the pointer goes up (wherever it is
// by then), or when the press is cancelled by a drag that another handler took over.
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& data) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// Sent when press and release resolve to the same click handler and no drag took the press.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& data) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& data) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

// The drag handler is the one found from the pressed target; it gets OnDrag once the pointer
// has moved past the drag threshold, and on each move after.
class IDragHandler {
 public:
  virtual void OnDrag(const PointerEventData& data) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(const PointerEventData& data) = 0;

 protected:
  ~IEndDragHandler() = default;
};

}  // namespace ak
