// Canvas: the root of a UI tree, drawn over the world. Its rect follows the screen at a
// reference resolution of 1280 x 720 scaled by height (scale = screen height / 720), so screens
// wider than 16:9 get a wider canvas. Canvas units are the UI's world units with the origin at
// the screen's lower-left: screen pixel = canvas unit x scale. The canvas keeps its node at the
// origin with no rotation and scale 1; put it on a root node.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/rect.h"
#include "platform/render/render_system.h"

namespace ak {

class Graphic;

class Canvas final : public Component, public IScreenLayer {
 public:
  Canvas();
  ~Canvas() override;

  // Canvases draw (and take touches) by this order, then by the order they were enabled.
  int sortingOrder = 0;

  Vec2 referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vec2 resolution);
  // Screen pixels per canvas unit.
  float scaleFactor() const { return _scale; }
  // The canvas rect in canvas units: (0, 0) to (screen width, screen height) / scale.
  Rect rect() const { return _rect; }

  Vec2 ScreenToCanvasPoint(Vec2 screen) const { return screen / _scale; }
  Vec2 CanvasToScreenPoint(Vec2 canvas) const { return canvas * _scale; }

  // The topmost raycast target under a screen pixel in this canvas, or null. Targets count when
  // enabled on an active node, not under a group that stops raycasts, and their rect holds the
  // point.
  Graphic* Raycast(Vec2 screen) const;

  // The root canvas at or above `node`, or null.
  static Canvas* Of(const Node* node);

  // False for a canvas nested under another one: that one is drawn as part of its parent and
  // neither drives its own rect nor draws on its own.
  bool drivesLayout() const { return !_nested; }

  int layerOrder() const override { return sortingOrder; }
  void AppendDraw(DrawList& list) override;
  // The commands of `root`'s tree as it would draw once shown: inactive nodes and faded groups
  // included, so that the pictures of a screen not shown yet can be made ahead.
  void AppendAhead(const Node* root, DrawList& list) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  void SetListed(bool listed);

  Vec2 _referenceResolution{1280, 720};
  float _scale = 1;
  Rect _rect;
  int64_t _resizeSubscription = 0;
  bool _nested = false;
  bool _listed = false;
};

}  // namespace ak
