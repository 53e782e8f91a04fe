// Graphic: the base of what a canvas draws (Image, Text). It has a colour and decides whether
// it catches touches (raycastTarget); its rect is the node's RectTransform, added when missing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/rect.h"

namespace ak {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

  // Appends what this graphic shows. `scale` is the canvas scale factor and `alpha` the product
  // of the group alphas above.
  virtual void AppendDraw(DrawList& list, float scale, float alpha) const = 0;

 protected:
  void Awake() override;
  // Places a command's geometry on `local`, a rect in the node's local space.
  void PlaceOn(DrawCommand& command, const Rect& local, float scale) const;
};

}  // namespace ak
