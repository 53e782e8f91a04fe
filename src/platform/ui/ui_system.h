// UISystem: turns the frame's pointer events into UI events in the input phase. A press goes to
// the topmost raycast target under the pointer (in draw order across the canvases); handlers are
// found by bubbling up from it. The release sends the up event to the handler found at the press
// and a click when the release resolves to the same click handler. Once the pointer moves past
// the threshold, a drag begins on the drag handler found at the press; press handlers on other
// nodes lose the press (their up is sent, no click), so a scroll view dragged from a button does
// not click it. Pointers are tracked separately (multi-touch).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_handlers.h"

namespace ak {

class Canvas;
class EventSystem;
class Graphic;
class Node;

class UISystem final : public EngineSystem {
 public:
  void OnInput() override;
  void OnShutdown() override;

  // The topmost raycast target under a screen pixel across every canvas, or null.
  Graphic* Raycast(Vec2 screen) const;
  EventSystem* currentEventSystem() const;
  // Whether a pointer is held down, pressed while UI input was allowed.
  bool IsPointerPressed(int pointerId) const;

  // Registration, done by the components themselves while they are enabled.
  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  void Add(EventSystem* eventSystem);
  void Remove(EventSystem* eventSystem);

 private:
  struct Press {
    PointerEventData data;
    Ref<Node> upHandler;     // null once the press is cancelled
    Ref<Node> clickHandler;  // null once a drag took the press
    Ref<Node> dragHandler;
  };
  struct ListedCanvas {
    Canvas* canvas;
    uint64_t serial;
  };

  void Handle(const PointerEvent& event, float dragThreshold);
  void OnPress(const PointerEvent& event);
  void OnMove(Press& press, const PointerEvent& event, float dragThreshold);
  void OnRelease(Press press, const PointerEvent& event);
  // Ends a press without a click: up to its press handler, end of drag to its drag handler.
  void Cancel(Press press);
  Press* Find(int pointerId);
  Node* HitNode(Vec2 screen) const;

  std::vector<Press> _presses;
  std::vector<ListedCanvas> _canvases;
  std::vector<EventSystem*> _eventSystems;  // in enabling order; the first is current
  uint64_t _serial = 0;
};

}  // namespace ak
