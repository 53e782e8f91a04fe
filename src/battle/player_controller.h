// PlayerController: one archer on the tower. It turns its shooting point towards the aim point
// the battle relays and shoots continuously: its shot animation loops, and each completed shot
// (PlayerAttack) releases one arrow from the battle's pool. SpeedUp makes it animate, and so
// shoot, 1.35 times as fast; SlowDown returns it to its own pace.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/core/object.h"

namespace ak {

class PlayerController : public Component {
 public:
  static constexpr float HoldSpeedFactor = 1.35f;

  float speed = 1;  // current shot-speed multiplier
  Ref<Animator> animator;
  Ref<Node> pointShoot;  // arrows start at its position with its rotation
  bool ShootSound = true;
  Vec3 direction;       // last vector from the aim point to the shooting point
  float baseSpeed = 1;  // this archer's own multiplier of the animation speed

  // Turns the shooting point so its up direction points at `p`; ignored while inactive.
  void UpdateTouch(Vec3 p);
  void SpeedUp();
  void SlowDown();
  // One shot: the sound (archer 0 only), an arrow from the pool at the shooting point.
  void attack();

  float originalSpeed() const { return _originalSpeed; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ApplySpeed();

  float _originalSpeed = 1;
};

}  // namespace ak
