/*
 * Gives graphics their rect transform and turns a rect in node space into the screen placement of
 * a draw command.
 */
#include "platform/ui/graphic.h"

#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"

namespace ak {

RectTransform* Graphic::rectTransform() const {
  return node()->GetComponent<RectTransform>();
}

void Graphic::Awake() {
  RectTransform::Of(node());
}

void Graphic::PlaceOn(DrawCommand& command, const Rect& local, float scale) const {
  const RectTransform* rt = rectTransform();
  Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
  // The pivot point of the given rect, which may differ from the node's own: x 10, width 100 and
  // pivot 0.5 anchor at 60.
  Vec2 anchor{local.x + local.width * pivot.x, local.y + local.height * pivot.y};
  Vec3 world = node()->TransformPoint(anchor);
  Vec3 lossy = node()->lossyScale();
  command.position = world.xy() * scale;
  command.size = local.size() * scale;
  command.pivot = pivot;
  command.scale = {lossy.x, lossy.y};
  command.rotation = node()->eulerAngles().z;
}

}  // namespace ak
