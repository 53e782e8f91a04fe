// Rigidbody2D: a kinematic body. Each fixed step it moves its node's world position by
// velocity × the fixed step; there is no gravity, no force and no collision response.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ak {

class PhysicsSystem;

class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  Vec2 velocity;  // world units per second

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  void SetListed(bool listed);

  bool _listed = false;
  uint32_t _slot = 0;  // index in the physics system's body list
};

}  // namespace ak
