// SinScale: pulses a node's local scale about the scale it was created with, by ±`delta` on
// every axis, on a sine of an angle that advances with scaled frame time.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ak {

class SinScale : public Component {
 public:
  Vec3 originScale = Vec3::One();  // recorded when the component is created
  float angle = 0;                 // radians
  float round = 6.2831855f;        // wrap period (2π)
  float delta = 0.1f;              // the largest change of each axis
  float angleSpeed = 7.853982f;    // radians per second (5π/2)

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace ak
