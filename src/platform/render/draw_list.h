// DrawList: what one frame shows, as commands in screen pixels (origin lower-left, y up) in
// drawing order — world sprites first (by sorting order, then creation order), then the UI
// canvas in hierarchy order. Only what is visible is listed: inactive or disabled things, fully
// transparent ones and empty fills are left out. A backend executes the list; tests read it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/rect.h"
#include "platform/render/sprite.h"

namespace ak {

enum class DrawLayer { World, Canvas };

enum class DrawKind {
  Quad,        // a sprite, or a solid colour when there is no sprite
  FilledQuad,  // a quad showing only part of itself (fillMethod, fillOrigin, fillAmount)
  Text,        // a text run laid out in the command's rect
};

enum class FillMethod { Horizontal, Radial360 };
// Horizontal fills start at Left or Right; radial fills start at Bottom, Right, Top or Left.
enum class FillOrigin { Left, Right, Bottom, Top };

// Nine-way placement of text in its rect.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct DrawCommand {
  DrawKind kind = DrawKind::Quad;
  DrawLayer layer = DrawLayer::World;

  // Geometry, shared by every kind. The rect is `size` pixels before `scale`, placed so that
  // its `pivot` (0..1) sits at `position`, then turned by `rotation` degrees counter-clockwise
  // about that point. A negative scale mirrors.
  Vec2 position;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 scale{1, 1};
  float rotation = 0;

  SpritePtr sprite;  // null: a solid colour
  Color color;       // tint, with the alpha of the groups above already applied
  bool flipX = false;
  bool flipY = false;

  // FilledQuad only.
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  float fillAmount = 1;

  // Text only. fontSize is in screen pixels.
  std::string text;
  float fontSize = 0;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;

  // The four corners (lower-left, lower-right, upper-right, upper-left) in screen pixels.
  std::array<Vec2, 4> Corners() const;
  // The smallest axis-aligned screen rect around the corners.
  Rect Bounds() const;
};

class DrawList {
 public:
  // Forgets the commands but keeps their storage (text buffers included) for the next frame.
  void Clear() { _count = 0; }
  // A fresh command at the end; its slot (and string capacity) is reused from earlier frames.
  DrawCommand& Add(DrawKind kind, DrawLayer layer);

  std::span<const DrawCommand> commands() const { return {_commands.data(), _count}; }
  size_t size() const { return _count; }
  bool empty() const { return _count == 0; }
  const DrawCommand& operator[](size_t i) const { return _commands[i]; }

  // The colour the frame is cleared to (the main camera's background).
  Color clearColor{0, 0, 0, 1};

  // Look-ups for tests and tools; they allocate, so keep them off the per-frame path.
  std::vector<const DrawCommand*> QuadsOf(std::string_view spriteName) const;
  std::vector<const DrawCommand*> TextRuns() const;
  // The first text run whose string equals `text`, or null.
  const DrawCommand* FindText(std::string_view text) const;
  // Index in drawing order of a command, or -1 when it is not in this list.
  int IndexOf(const DrawCommand* command) const;

 private:
  std::vector<DrawCommand> _commands;
  size_t _count = 0;
};

}  // namespace ak
