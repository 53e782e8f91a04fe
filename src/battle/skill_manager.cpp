// SkillManager: the per-enemy effect routine.
#include "battle/skill_manager.h"

#include "battle/destroy_obj_with_time.h"
#include "battle/enemy_controller.h"
#include "platform/core/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

// Each tagged enemy that enters is hit and gets its own EffectOn routine, which draws the effect,
// waits and then destroys the whole area. All these routines share the area's node, so the
// earliest to finish ends it.
void SkillManager::OnTriggerEnter2D(Collider2D* other) {
  Node* hit = other->node();
  if (!hit->CompareTag(EnemyController::EnemyTag)) return;
  auto* enemy = hit->GetComponent<EnemyController>();
  if (!enemy) return;
  StartRoutine(EffectOn(enemy, timeStopWithIce));
  enemy->takeHit(dame, timeStopWithIce);
}

Routine SkillManager::EffectOn(Ref<EnemyController> enemy, float time) {
  if (effect && enemy) {
    Node* on = enemy->node();
    Node* clone = Resources::Instantiate(*effect, nullptr);
    if (clone) {
      clone->SetPosition(on->position());
      clone->SetEulerAngles(on->eulerAngles());
      if (skill == Skill::lighting) enemy->hitLighting(time);
      auto* sprite = clone->GetComponent<SpriteRenderer>();
      auto* below = on->GetComponent<SpriteRenderer>();
      if (sprite && below) sprite->sortingOrder = below->sortingOrder + 1;
      if (auto* timer = clone->GetComponent<DestroyObjWithTime>()) timer->startDestroy(time);
    }
  }
  // The wait lies outside the checks above, so the area goes even when no effect was made. With a
  // time of 3 and enemies entering at 0 and 2 seconds, it goes at 3, not 5.
  co_await WaitSeconds{time};
  Destroy(node());
}

}  // namespace ak
