// ArrowController: launch, hit and return to the pool.
#include "battle/arrow_controller.h"

#include <cmath>

#include "battle/enemy_controller.h"
#include "platform/core/node.h"
#include "platform/physics/collider_2d.h"
#include "progression/user_data_service.h"

namespace ak {

void ArrowController::Awake() {
  rigi = GetComponent<Rigidbody2D>();
}

// Runs on each activation, so a pooled arrow must already be turned to its aim when it is
// activated; the velocity is set here once.
void ArrowController::OnEnable() {
  canAttack = true;
  if (!rigi) return;
  // The node's up direction: (0, 1) turned by its world z rotation.
  float radians = node()->eulerAngles().z * 0.017453292f;
  // The factor above is pi / 180. At z = 90 degrees this gives (-1, 0) * speedMove, so the arrow
  // flies left.
  rigi->velocity = Vec2{-std::sin(radians), std::cos(radians)} * speedMove;
}

void ArrowController::OnTriggerEnter2D(Collider2D* other) {
  Node* hit = other->node();
  if (!hit->CompareTag(EnemyController::EnemyTag)) return;
  node()->SetActive(false);
  // Read at the hit, not at launch, so an arrow in flight deals the damage the profile holds on
  // impact.
  float damage = UserDataService::Instance().GetArrowDamage();
  if (!canAttack) return;
  if (auto* enemy = hit->GetComponent<EnemyController>())
    enemy->takeHit(damage, EnemyController::ArrowTimeStop);
}

// The field is matched by node name, so renaming that node would keep missed arrows from returning
// to the pool.
void ArrowController::OnTriggerExit2D(Collider2D* other) {
  if (other->node()->name() == FieldName) node()->SetActive(false);
}

}  // namespace ak
