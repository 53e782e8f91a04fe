// AnimationClip: a list of frames, each a sprite shown for a duration. The clip's length is the
// sum of its durations, so content sets an animation's rate (of fire, of strikes) by its frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"

namespace ak {

struct AnimationFrame {
  SpritePtr sprite{};  // null shows nothing for this frame
  float duration = 0;  // seconds at speed 1; a zero-length frame is never shown
};

struct AnimationClip {
  std::string name{};
  std::vector<AnimationFrame> frames{};

  // Seconds at speed 1.
  float length() const;
  // The frame showing `time` seconds into the clip, clamped to the clip: before the start the
  // first frame, at or past the end the last. -1 for a clip without frames.
  int FrameIndexAt(double time) const;

  // Every sprite shown for the same time, the usual shape of a sprite-sheet animation.
  static std::shared_ptr<const AnimationClip> Uniform(std::string name,
                                                      const std::vector<SpritePtr>& sprites,
                                                      float frameDuration);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace ak
