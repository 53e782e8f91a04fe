// ScaleOnEnable: a short pop each time the node is enabled — up to `scaleFactor` times the size
// it was created with and back — on plain (scaled) tweens.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace ak {

class ScaleOnEnable : public Component {
 public:
  float effectTime = 0.2f;           // seconds of each half of the pop
  float scaleFactor = 1.2f;          // size at the top of the pop, relative to originalScale
  Vec3 originalScale = Vec3::One();  // recorded when the component is created

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Stop();

  TweenHandle _grow;
  TweenHandle _shrink;
};

}  // namespace ak
