// Camera: the orthographic 2D camera. It looks straight down the z axis from its node's world
// position (its rotation and scale are not used); orthographicSize is half the visible height in
// world units and the aspect follows the screen. Screen points are in pixels with the origin at
// the lower-left, y up.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_listing.h"

namespace ak {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;
  Color backgroundColor{0, 0, 0, 1};

  // Screen width over height.
  float aspect() const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;
  // z of a screen point is the distance in front of the camera; it carries over unchanged.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;

  // The first enabled camera whose node is tagged "MainCamera", else the first enabled camera,
  // else null. "First" is creation order.
  static Camera* main();

  uint64_t serial() const { return _serial; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t _serial;
  RenderListing _listing;
};

}  // namespace ak
