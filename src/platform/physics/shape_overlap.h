// World-space collider shapes and the overlap tests between them: oriented boxes (separating
// axes), circles, and box against circle. Touching counts as overlapping, so a pair whose edges
// meet exactly is in contact, matching the inclusive bounds test of the broadphase.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace ak {

// Axis-aligned bounds in world units.
struct Aabb {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;

  bool Overlaps(const Aabb& o) const {
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
};

struct WorldShape {
  enum class Kind : uint8_t { Box, Circle };

  Kind kind = Kind::Circle;
  Vec2 center;
  Vec2 axisX{1, 0};  // a box's local x and y directions in the world (unit length)
  Vec2 axisY{0, 1};
  Vec2 half;         // a box's half extents along its axes
  float radius = 0;  // a circle's radius

  static WorldShape Box(Vec2 center, Vec2 half, float degrees);
  static WorldShape Circle(Vec2 center, float radius);

  Aabb Bounds() const;
};

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace ak
