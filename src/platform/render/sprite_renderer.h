// SpriteRenderer: draws a sprite at its node in the world. It is listed with the render system
// while it is enabled on an active node, so a frame never walks the scene tree for sprites.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_listing.h"
#include "platform/render/sprite.h"

namespace ak {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  SpritePtr sprite;  // null draws nothing
  Color color = Color::White();
  int sortingOrder = 0;  // higher draws later (on top); ties go by creation order
  bool flipX = false;
  bool flipY = false;

  // Creation order, the tie-break between equal sorting orders.
  uint64_t serial() const { return _serial; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t _serial;
  RenderListing _listing;
};

}  // namespace ak
