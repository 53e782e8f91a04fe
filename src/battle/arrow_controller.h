// ArrowController: one pooled arrow. Activated at an archer's shooting point, it flies along its
// own up direction; the first enemy it touches takes the profile's arrow damage, and the arrow
// goes back to the pool by deactivating, as it does when it leaves the field.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody_2d.h"

namespace ak {

class ArrowController : public Component {
 public:
  static constexpr const char* FieldName = "Background";

  float speedMove = 10;  // world units per second
  Ref<Rigidbody2D> rigi;
  bool canAttack = false;

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace ak
