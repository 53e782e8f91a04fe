/*
 * Builds sprites from content values and replaces bad sizes, so that worldSize divides by a
 * positive number.
 */
#include "platform/render/sprite.h"

#include "platform/system/log.h"

namespace ak {

// A 64 x 32 sprite at 100 pixels per unit measures 0.64 x 0.32.
Vec2 Sprite::worldSize() const {
  return {width / pixelsPerUnit, height / pixelsPerUnit};
}

std::shared_ptr<const Sprite> Sprite::Create(std::string name, int width, int height, Vec2 pivot,
                                             float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  if (width < 0 || height < 0) {
    Log::Error("Sprite '" + name + "' has a negative size (" + std::to_string(width) + " x " +
               std::to_string(height) + "); using 0 for the negative side.");
  }
  // Negated so that NaN, which fails every comparison, falls back to 100 too.
  if (!(pixelsPerUnit > 0)) {
    Log::Error("Sprite '" + name + "' has pixelsPerUnit " + std::to_string(pixelsPerUnit) +
               "; it must be positive, using 100.");
    pixelsPerUnit = 100;
  }
  // Moved only after the messages above have read it.
  sprite->name = std::move(name);
  sprite->width = width < 0 ? 0 : width;
  sprite->height = height < 0 ? 0 : height;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

}  // namespace ak
