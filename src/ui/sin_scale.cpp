// SinScale: the per-frame sine pulse.
#include "ui/sin_scale.h"

#include <cmath>

#include "platform/core/node.h"
#include "platform/core/time.h"

namespace ak {

// Each Update adds a sine offset to the scale recorded in Awake, not to the current one, so the
// pulse does not drift.
void SinScale::Awake() {
  originScale = node()->localScale();
}

void SinScale::Update() {
  float offset = std::sin(angle) * delta;
  node()->SetLocalScale(originScale + Vec3{offset, offset, offset});
  angle += angleSpeed * Time::deltaTime();
  if (angle > round) angle -= round;
}

}  // namespace ak
