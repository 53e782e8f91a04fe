/*
 * Turns an image's settings into one canvas quad command, or into none when the rect is missing,
 * the combined alpha is not positive or a filled image has nothing to show. The sprite's
 * proportions adjust the rect before PlaceOn receives it.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace ak {

void Image::SetFillAmount(float amount) {
  // NaN is caught first and becomes 0, so the stored amount stays within 0 to 1.
  _fillAmount = std::isnan(amount) ? 0 : Clamp01(amount);
}

void Image::AppendDraw(DrawList& list, float scale, float alpha) const {
  const RectTransform* rt = rectTransform();
  float a = color.a * alpha;
  bool filled = type == ImageType::Filled;
  if (!rt || a <= 0 || (filled && _fillAmount <= 0)) return;
  Rect local = rt->rect();
  if ((preserveAspect || envelope) && sprite && sprite->width > 0 && sprite->height > 0 &&
      local.width > 0 && local.height > 0) {
    float spriteAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    // A square sprite in a 200 by 100 rect becomes 100 by 100 with preserveAspect and 200 by 200
    // with envelope.
    Vec2 fit = local.size();
    // Fitting inside narrows the wider side; enveloping widens the narrower one.
    if ((fit.x / fit.y > spriteAspect) == preserveAspect) {
      fit.x = fit.y * spriteAspect;
    } else {
      fit.y = fit.x / spriteAspect;
    }
    Vec2 c = local.center();
    local = {c.x - fit.x / 2, c.y - fit.y / 2, fit.x, fit.y};
  }
  DrawCommand& cmd = list.Add(filled ? DrawKind::FilledQuad : DrawKind::Quad, DrawLayer::Canvas);
  PlaceOn(cmd, local, scale);
  cmd.sprite = sprite;
  cmd.color = {color.r, color.g, color.b, a};
  if (filled) {
    cmd.fillMethod = fillMethod;
    cmd.fillOrigin = fillOrigin;
    cmd.fillClockwise = fillClockwise;
    cmd.fillAmount = _fillAmount;
  }
}

}  // namespace ak
