// SinMove: bobs a node about the local position it was created at, along `maxMove`, on a sine
// of an angle that advances with scaled frame time (so it stands still while the game is paused).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ak {

class SinMove : public Component {
 public:
  Vec3 originPosition;           // recorded when the component is created
  Vec3 maxMove;                  // the farthest offset from the origin; a template setting
  float angle = 0;               // radians
  float round = 6.2831855f;      // wrap period (2π)
  float angleSpeed = 7.853982f;  // radians per second (5π/2: one cycle every 0.8 s)

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace ak
