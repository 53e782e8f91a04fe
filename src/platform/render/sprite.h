// Sprite: a named piece of art with its size in pixels, its pivot and its pixels-per-unit.
// Sprites are immutable and shared (std::shared_ptr<const Sprite>); the backend looks the
// picture up by name.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace ak {

struct Sprite {
  std::string name;        // the art's key, e.g. "enemy/orc_walk_1"
  int width = 0;           // pixels
  int height = 0;          // pixels
  Vec2 pivot{0.5f, 0.5f};  // 0..1 within the picture, (0, 0) = lower-left
  float pixelsPerUnit = 100;

  // Size in world units when drawn with scale 1.
  Vec2 worldSize() const;

  // Logs an error and clamps when a size is negative or pixelsPerUnit is not positive, so bad
  // content shows up as a line in the log rather than as an invisible or infinite sprite.
  static std::shared_ptr<const Sprite> Create(std::string name, int width, int height,
                                              Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace ak
