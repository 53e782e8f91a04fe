// Animation clips: length and frame lookup.
#include "platform/anim/animation_clip.h"

namespace ak {

// Sums frame durations in double, which keeps rounding small over many frames, both for a clip's
// length and to find the frame covering a given time.
float AnimationClip::length() const {
  double sum = 0;
  for (const AnimationFrame& f : frames) sum += f.duration;
  return static_cast<float>(sum);
}

int AnimationClip::FrameIndexAt(double time) const {
  if (frames.empty()) return -1;
  double end = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    end += frames[i].duration;
    // Strictly less, so a frame ends just before its end time: with durations 0.5, 0 and 0.5, time
    // 0.5 gives index 2.
    if (time < end) return static_cast<int>(i);
  }
  // Past the end: the last frame that is shown at all.
  for (size_t i = frames.size(); i-- > 0;)
    if (frames[i].duration > 0) return static_cast<int>(i);
  // No duration is above 0, so the first frame stands in.
  return 0;
}

std::shared_ptr<const AnimationClip> AnimationClip::Uniform(std::string name,
                                                            const std::vector<SpritePtr>& sprites,
                                                            float frameDuration) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  for (const SpritePtr& s : sprites) clip->frames.push_back({s, frameDuration});
  return clip;
}

}  // namespace ak
