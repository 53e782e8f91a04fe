// Rotate: the per-frame turn.
#include "ui/rotate.h"

#include <cmath>

#include "platform/core/node.h"
#include "platform/core/time.h"

namespace ak {

namespace {

// A spinner left running for hours would otherwise grow its angles until the float steps
// between them are visible; one turn more or less looks the same.
float Wrap(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

}  // namespace

void Rotate::Update() {
  if (x == 0 && y == 0 && z == 0) return;
  float dt = Time::deltaTime();
  Vec3 e = node()->localEulerAngles();
  node()->SetLocalEulerAngles({Wrap(e.x + static_cast<float>(x) * dt),
                               Wrap(e.y + static_cast<float>(y) * dt),
                               Wrap(e.z + static_cast<float>(z) * dt)});
}

}  // namespace ak
