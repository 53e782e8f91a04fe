// UiTestWorld: a headless world with a canvas, an event system and helpers to build rects and
// tap them, plus Probe components that write down the pointer events they receive.
#pragma once

#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace ak::test {

using EventLog = std::vector<std::string>;

// Receives press, release and click on its node.
class PressProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
 public:
  EventLog* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { Write("down"); }
  void OnPointerUp(const PointerEventData&) override { Write("up"); }
  void OnPointerClick(const PointerEventData&) override { Write("click"); }

 protected:
  void Write(const std::string& what) {
    if (log) log->push_back(name() + ":" + what);
  }
};

// Also receives the drag, like the battle's touch region.
class DragProbe : public PressProbe,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
 public:
  std::vector<Vec2> deltas;
  void OnBeginDrag(const PointerEventData&) override { Write("begin"); }
  void OnDrag(const PointerEventData& d) override {
    Write("drag");
    deltas.push_back(d.delta);
  }
  void OnEndDrag(const PointerEventData&) override { Write("end"); }
};

class UiTestWorld {
 public:
  explicit UiTestWorld(Vec2 screen = {1280, 720}) {
    world.SetScreenSize(screen);
    canvasNode = Node::Create("Canvas");
    canvas = canvasNode->AddComponent<Canvas>();
    eventSystem = Node::Create("EventSystem")->AddComponent<EventSystem>();
  }

  // A centre-anchored node whose pivot sits at `center` (canvas units from the canvas centre).
  Node* AddRect(const std::string& name, Vec2 center, Vec2 size, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent ? parent : canvasNode);
    RectTransform* rt = RectTransform::Of(n);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return n;
  }
  Image* AddImage(const std::string& name, Vec2 center, Vec2 size, Node* parent = nullptr) {
    return AddRect(name, center, size, parent)->AddComponent<Image>();
  }

  // Canvas point (from the canvas centre) to screen pixels.
  Vec2 Screen(Vec2 fromCenter) const {
    Rect r = canvas->rect();
    return canvas->CanvasToScreenPoint(r.center() + fromCenter);
  }

  void Tap(Vec2 fromCenter) {
    world.PressPointer(Screen(fromCenter));
    world.ReleasePointer(Screen(fromCenter));
    world.Step();
  }

  const DrawList& drawList() { return world.drawList(); }

  HeadlessWorld world;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* eventSystem = nullptr;
};

}  // namespace ak::test
