// Image: a sprite or a plain colour filling its rect, either whole (Simple) or in part (Filled:
// horizontally from the left or right, or radially over 360 degrees from an edge, clockwise or
// not, by fillAmount).
#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace ak {

enum class ImageType { Simple, Filled };

class Image : public Graphic {
 public:
  SpritePtr sprite;  // null: a plain rectangle of `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  // Shrinks the picture inside the rect, centred, so it keeps the sprite's proportions.
  bool preserveAspect = false;
  // Grows the picture over the rect instead, centred, keeping the sprite's proportions, so that
  // it covers the whole rect and overflows it on two sides (a full-screen backdrop on any screen
  // shape). Ignored when preserveAspect is set.
  bool envelope = false;

  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);  // clamped to 0..1

  void AppendDraw(DrawList& list, float scale, float alpha) const override;

 private:
  float _fillAmount = 1;
};

}  // namespace ak
