/*
 * Emits one canvas text command placed on the node's rect, or none when there is no rect, visible
 * alpha or text.
 */
#include "platform/ui/text.h"

#include "platform/ui/rect_transform.h"

namespace ak {

void Text::AppendDraw(DrawList& list, float scale, float alpha) const {
  const RectTransform* rt = rectTransform();
  float a = color.a * alpha;
  if (!rt || a <= 0 || text.empty()) return;
  DrawCommand& cmd = list.Add(DrawKind::Text, DrawLayer::Canvas);
  PlaceOn(cmd, rt->rect(), scale);
  cmd.color = {color.r, color.g, color.b, a};
  cmd.text = text;  // assignment into the reused buffer
  // At scale 2, a 14-unit font is drawn at 28.
  cmd.fontSize = fontSize * scale;
  cmd.alignment = alignment;
  cmd.wrap = wrap;
}

}  // namespace ak
