/*
 * Turns a command's geometry into screen corners and bounds, and keeps a frame's commands in slots
 * that are reused from frame to frame. The count, not the vector's size, marks where the live
 * commands end; the look-ups go through commands(), so leftovers of a longer frame stay out of
 * sight.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace ak {

std::array<Vec2, 4> DrawCommand::Corners() const {
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
  Vec2 extent{size.x * scale.x, size.y * scale.y};
  auto corner = [&](float u, float v) {
    // The offset is taken from the pivot, so scaling and turning leave that point at `position`.
    // For position (100, 50), extent 10 x 4, centre pivot and 90 degrees, corner(1, 0) has d = (5,
    // -2) and lands on (102, 55).
    Vec2 d{(u - pivot.x) * extent.x, (v - pivot.y) * extent.y};
    return Vec2{position.x + d.x * c - d.y * s, position.y + d.x * s + d.y * c};
  };
  return {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
}

Rect DrawCommand::Bounds() const {
  auto corners = Corners();
  Vec2 lo = corners[0], hi = corners[0];
  for (Vec2 p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

DrawCommand& DrawList::Add(DrawKind kind, DrawLayer layer) {
  // Growing may move the whole vector, so a reference from an earlier Add must not be used after
  // this.
  if (_count == _commands.size()) _commands.emplace_back();
  DrawCommand& slot = _commands[_count++];
  // Reset every field but hand the old text buffer back, so steady frames do not allocate.
  std::string buffer = std::move(slot.text);
  slot = DrawCommand{};
  buffer.clear();
  slot.text = std::move(buffer);
  slot.kind = kind;
  slot.layer = layer;
  return slot;
}

std::vector<const DrawCommand*> DrawList::QuadsOf(std::string_view spriteName) const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands())
    if (c.kind != DrawKind::Text && c.sprite && c.sprite->name == spriteName) out.push_back(&c);
  return out;
}

std::vector<const DrawCommand*> DrawList::TextRuns() const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands())
    if (c.kind == DrawKind::Text) out.push_back(&c);
  return out;
}

const DrawCommand* DrawList::FindText(std::string_view text) const {
  for (const DrawCommand& c : commands())
    if (c.kind == DrawKind::Text && c.text == text) return &c;
  return nullptr;
}

int DrawList::IndexOf(const DrawCommand* command) const {
  auto all = commands();
  if (!command || command < all.data() || command >= all.data() + all.size()) return -1;
  return static_cast<int>(command - all.data());
}

}  // namespace ak
