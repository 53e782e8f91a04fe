/*
 * Turns the frame's raw pointer events into handler calls on nodes. A press raycasts the
 * registered canvases, finds the up, click and drag handlers by climbing from the hit node, and
 * stores them in _presses under the pointer's id. Moves and releases look that entry up, so they
 * go to the handlers chosen at press time, whatever lies under the pointer by then. Handlers run
 * game code that can re-enter this class, so the press list is brought up to date, and the data
 * copied or moved out of it, before they are called.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace ak {
namespace {

template <class I>
bool Handles(Component* c) {
  // The interfaces do not derive from Component, so only a dynamic_cast across the object can tell
  // whether it implements one.
  return c && dynamic_cast<I*>(c) && c->isActiveAndEnabled();
}

// The first node from `from` upwards with an enabled component implementing I.
template <class I>
Node* FindHandler(Node* from) {
  for (Node* n = from; n; n = n->parent())
    for (int i = 0; i < n->componentCount(); ++i)
      if (Handles<I>(n->GetComponentAt(i))) return n;
  return nullptr;
}

// Calls every enabled component on `target` implementing I. A handler may add or destroy
// components of its own node, so the count is re-read on each step; a handler that throws is
// logged and the others still run.
template <class I, class Call>
void Send(const Ref<Node>& target, const PointerEventData& data, Call call) {
  // The reference is tested before each component too, so the loop ends once it reads null.
  for (int i = 0; target && i < target->componentCount(); ++i) {
    Component* c = target->GetComponentAt(i);
    if (!Handles<I>(c)) continue;
    try {
      call(*dynamic_cast<I*>(c), data);
    } catch (const std::exception& e) {
      Log::Error("A UI handler on '" + target->name() + "' failed: " + e.what());
    } catch (...) {
      Log::Error("A UI handler on '" + target->name() + "' failed");
    }
  }
}

}  // namespace

void UISystem::OnInput() {
  const auto& events = Engine::Current().input().events();
  for (const PointerEvent& event : events) {
    // Checked per event: a handler may switch UI input off halfway through the frame.
    EventSystem* current = currentEventSystem();
    if (!current) break;
    Handle(event, current->pixelDragThreshold);
  }
  if (!currentEventSystem() && !_presses.empty()) {
    // Ending the presses keeps handlers from staying "held" while input is off (the battle's
    // touch region would otherwise keep its archers at the fast pace).
    std::vector<Press> held;
    // The list is emptied before any handler runs, so IsPointerPressed already answers false
    // during these calls.
    held.swap(_presses);
    for (Press& p : held) Cancel(std::move(p));
  }
}

void UISystem::OnShutdown() {
  // Presses are dropped here without an up or end-drag call to their handlers.
  _presses.clear();
  _canvases.clear();
  _eventSystems.clear();
}

void UISystem::Handle(const PointerEvent& event, float dragThreshold) {
  switch (event.kind) {
    case PointerEvent::Kind::Press:
      OnPress(event);
      break;
    case PointerEvent::Kind::Move:
      // Moves of a pointer with no press on record, such as a hovering mouse, are ignored.
      if (Press* p = Find(event.pointerId)) OnMove(*p, event, dragThreshold);
      break;
    case PointerEvent::Kind::Release:
      if (Press* p = Find(event.pointerId)) {
        // The press leaves the list before OnRelease, so handlers see the pointer as up and a new
        // press with the same id can start afresh.
        Press ended = std::move(*p);
        std::erase_if(_presses,
                      [&](const Press& q) { return q.data.pointerId == event.pointerId; });
        OnRelease(std::move(ended), event);
      }
      break;
  }
}

void UISystem::OnPress(const PointerEvent& event) {
  if (Press* stale = Find(event.pointerId)) {
    // A second press without a release in between (a lost event): end the first one.
    Press old = std::move(*stale);
    std::erase_if(_presses, [&](const Press& q) { return q.data.pointerId == event.pointerId; });
    Cancel(std::move(old));
  }
  Node* hit = HitNode(event.position);
  Press p;
  p.data.pointerId = event.pointerId;
  p.data.position = event.position;
  p.data.pressPosition = event.position;
  p.data.hit = hit;
  p.data.pressHit = hit;
  // Each handler is searched for separately and may sit on a different node: a label's click can
  // go to the button above it while its drag goes to a scroll view further up.
  p.upHandler = FindHandler<IPointerUpHandler>(hit);
  p.clickHandler = FindHandler<IPointerClickHandler>(hit);
  p.dragHandler = FindHandler<IDragHandler>(hit);
  Ref<Node> down = FindHandler<IPointerDownHandler>(hit);
  // Copied before the press is moved into the list. Storing it ahead of the call lets a down
  // handler see its pointer as pressed.
  PointerEventData data = p.data;
  _presses.push_back(std::move(p));
  Send<IPointerDownHandler>(down, data,
                            [](IPointerDownHandler& h, auto& d) { h.OnPointerDown(d); });
}

void UISystem::OnMove(Press& press, const PointerEvent& event, float dragThreshold) {
  press.data.delta = event.position - press.data.position;
  press.data.position = event.position;
  press.data.hit = HitNode(event.position);
  // Distance is measured from the press point, not the last move, so slow drags count. With a
  // threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
  bool begin = !press.data.dragging && press.dragHandler &&
               (event.position - press.data.pressPosition).Length() >= dragThreshold;
  Ref<Node> cancelledUp;
  if (begin) {
    // The drag takes the press: handlers on other nodes see it end here.
    if (press.upHandler != press.dragHandler) cancelledUp = std::exchange(press.upHandler, nullptr);
    // A node that handles both click and drag keeps its click, while any other click handler loses
    // it for good.
    if (press.clickHandler != press.dragHandler) press.clickHandler = nullptr;
    press.data.dragging = true;
  }
  if (!press.data.dragging) return;
  // Handlers run game code; hand them a copy rather than a reference into the press list.
  PointerEventData data = press.data;
  // Copied for the same reason as the data: `press` may dangle once a handler causes _presses to
  // change.
  Ref<Node> drag = press.dragHandler;
  if (begin) {
    Send<IPointerUpHandler>(cancelledUp, data,
                            [](IPointerUpHandler& h, auto& d) { h.OnPointerUp(d); });
    Send<IBeginDragHandler>(drag, data, [](IBeginDragHandler& h, auto& d) { h.OnBeginDrag(d); });
  }
  // The move that begins the drag also delivers the first OnDrag, right after OnBeginDrag.
  Send<IDragHandler>(drag, data, [](IDragHandler& h, auto& d) { h.OnDrag(d); });
}

void UISystem::OnRelease(Press press, const PointerEvent& event) {
  press.data.delta = event.position - press.data.position;
  press.data.position = event.position;
  Node* hit = HitNode(event.position);
  press.data.hit = hit;
  const PointerEventData& data = press.data;
  Send<IPointerUpHandler>(press.upHandler, data,
                          [](IPointerUpHandler& h, auto& d) { h.OnPointerUp(d); });
  // The handlers are compared, not the hit nodes, so pressing a button's icon and releasing on its
  // label still clicks the button. The order is up, then click, then end of drag.
  if (press.clickHandler && FindHandler<IPointerClickHandler>(hit) == press.clickHandler.get()) {
    Send<IPointerClickHandler>(press.clickHandler, data,
                               [](IPointerClickHandler& h, auto& d) { h.OnPointerClick(d); });
  }
  if (data.dragging) {
    Send<IEndDragHandler>(press.dragHandler, data,
                          [](IEndDragHandler& h, auto& d) { h.OnEndDrag(d); });
  }
}

// Ends a press without a click. The data keeps the position and hit of the last event handled, as
// there is no release to take them from.
void UISystem::Cancel(Press press) {
  const PointerEventData& data = press.data;
  Send<IPointerUpHandler>(press.upHandler, data,
                          [](IPointerUpHandler& h, auto& d) { h.OnPointerUp(d); });
  if (data.dragging) {
    Send<IEndDragHandler>(press.dragHandler, data,
                          [](IEndDragHandler& h, auto& d) { h.OnEndDrag(d); });
  }
}

// The pointer refers into _presses, so it is valid only until that list changes.
UISystem::Press* UISystem::Find(int pointerId) {
  for (Press& p : _presses)
    if (p.data.pointerId == pointerId) return &p;
  return nullptr;
}

Node* UISystem::HitNode(Vec2 screen) const {
  Graphic* g = Raycast(screen);
  return g ? g->node() : nullptr;
}

Graphic* UISystem::Raycast(Vec2 screen) const {
  const ListedCanvas* top = nullptr;
  Graphic* best = nullptr;
  for (const ListedCanvas& lc : _canvases) {
    Graphic* hit = lc.canvas->Raycast(screen);
    if (!hit) continue;
    // The highest sortingOrder wins and a tie goes to the canvas added last: with orders 0, 5 and
    // 5 all hit, the third is on top. Canvases without a hit do not block those beneath.
    bool above = !top || lc.canvas->sortingOrder > top->canvas->sortingOrder ||
                 (lc.canvas->sortingOrder == top->canvas->sortingOrder && lc.serial > top->serial);
    if (above) {
      top = &lc;
      best = hit;
    }
  }
  return best;
}

EventSystem* UISystem::currentEventSystem() const {
  // The one registered first stays current until it is removed; then the next in line takes over.
  return _eventSystems.empty() ? nullptr : _eventSystems.front();
}

bool UISystem::IsPointerPressed(int pointerId) const {
  return std::any_of(_presses.begin(), _presses.end(),
                     [&](const Press& p) { return p.data.pointerId == pointerId; });
}

void UISystem::Add(Canvas* canvas) {
  // Serials keep growing, so a canvas removed and added again comes above others of equal
  // sortingOrder.
  _canvases.push_back({canvas, ++_serial});
}

void UISystem::Remove(Canvas* canvas) {
  std::erase_if(_canvases, [canvas](const ListedCanvas& lc) { return lc.canvas == canvas; });
}

void UISystem::Add(EventSystem* eventSystem) {
  _eventSystems.push_back(eventSystem);
}

void UISystem::Remove(EventSystem* eventSystem) {
  std::erase(_eventSystems, eventSystem);
}

}  // namespace ak
