// Overlap tests between world shapes.
#include "platform/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>

namespace ak {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Half the length of a box's shadow on the unit axis `l`.
float ProjectedRadius(const WorldShape& box, Vec2 l) {
  return box.half.x * std::fabs(Dot(box.axisX, l)) + box.half.y * std::fabs(Dot(box.axisY, l));
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
  Vec2 d = b.center - a.center;
  // Two boxes are apart exactly when one of their four edge normals separates them.
  const Vec2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
  for (Vec2 l : axes) {
    if (std::fabs(Dot(d, l)) > ProjectedRadius(a, l) + ProjectedRadius(b, l)) return false;
  }
  return true;
}

bool CircleCircle(const WorldShape& a, const WorldShape& b) {
  Vec2 d = b.center - a.center;
  float r = a.radius + b.radius;
  return Dot(d, d) <= r * r;
}

bool BoxCircle(const WorldShape& box, const WorldShape& circle) {
  Vec2 d = circle.center - box.center;
  // The circle's centre in the box's frame, then the nearest point of the box to it.
  float lx = Dot(d, box.axisX), ly = Dot(d, box.axisY);
  float cx = std::clamp(lx, -box.half.x, box.half.x);
  float cy = std::clamp(ly, -box.half.y, box.half.y);
  float dx = lx - cx, dy = ly - cy;
  return dx * dx + dy * dy <= circle.radius * circle.radius;
}

}  // namespace

WorldShape WorldShape::Box(Vec2 center, Vec2 half, float degrees) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = center;
  s.half = {std::fabs(half.x), std::fabs(half.y)};
  if (degrees != 0) {
    float r = degrees * kDegToRad, c = std::cos(r), n = std::sin(r);
    s.axisX = {c, n};
    s.axisY = {-n, c};
  }
  return s;
}

WorldShape WorldShape::Circle(Vec2 center, float radius) {
  WorldShape s;
  s.kind = Kind::Circle;
  s.center = center;
  s.radius = std::fabs(radius);
  return s;
}

Aabb WorldShape::Bounds() const {
  float ex = radius, ey = radius;
  if (kind == Kind::Box) {
    ex = half.x * std::fabs(axisX.x) + half.y * std::fabs(axisY.x);
    ey = half.x * std::fabs(axisX.y) + half.y * std::fabs(axisY.y);
  }
  return {center.x - ex, center.y - ey, center.x + ex, center.y + ey};
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Box) return b.kind == K::Box ? BoxBox(a, b) : BoxCircle(a, b);
  return b.kind == K::Box ? BoxCircle(b, a) : CircleCircle(a, b);
}

}  // namespace ak
