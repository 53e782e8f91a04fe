// SinMove: the per-frame sine offset.
#include "ui/sin_move.h"

#include <cmath>

#include "platform/core/node.h"
#include "platform/core/time.h"

namespace ak {

void SinMove::Awake() {
  originPosition = node()->localPosition();
}

void SinMove::Update() {
  node()->SetLocalPosition(originPosition + maxMove * std::sin(angle));
  angle += angleSpeed * Time::deltaTime();
  // One subtraction, not a modulo: a single frame never covers more than a period in practice,
  // and the angle only has to stay small enough for sin to keep its precision.
  if (angle > round) angle -= round;
}

}  // namespace ak
