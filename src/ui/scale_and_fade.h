// ScaleAndFade: a burst that grows a node to `scaleFactor` times its size while its image fades
// out, optionally repeated after a pause — the glow behind a reward or a button to press. It runs
// on plain (scaled) tweens, so it stands still while the game is paused.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace ak {

class Image;
class RectTransform;

class ScaleAndFade : public Component {
 public:
  // Taken from the node when the component starts (or at the first Play, if that comes first).
  RectTransform* rect = nullptr;
  Vec3 originalScale = Vec3::One();
  Image* image = nullptr;

  float effectTime = 0.5f;   // seconds of one burst
  float delayTime = 0.25f;   // pause before the next burst
  float scaleFactor = 2.2f;  // size at the end of a burst, relative to originalScale
  bool repeat = true;
  bool playOnStart = true;

  // Starts a burst from the recorded scale and full opacity; a burst already running is dropped.
  void Play();
  // Ends the running burst (and a pending repeat) where it is.
  void Stop();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void TakeFromNode();
  void OnBurstEnd();

  bool _taken = false;
  TweenHandle _scaleTween;
  TweenHandle _fadeTween;
  TweenHandle _repeatCall;
};

}  // namespace ak
