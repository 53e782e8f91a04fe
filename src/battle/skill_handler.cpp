// SkillHandler: the area's start and its hits.
#include "battle/skill_handler.h"

#include "audio/sound_define.h"
#include "battle/battle_sound.h"
#include "battle/destroy_obj_with_time.h"
#include "battle/enemy_controller.h"
#include "foundation/runner_extension.h"
#include "platform/core/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

// An area's life runs from Play, which shows the effect, sounds the skill and schedules the
// removal, to the trigger hits that land in between. Both Play and the hits use SpawnSkillEffect,
// and timeStopWithIce is the one duration behind area, effects and freeze.
const char* SkillHandler::SoundOf(Skill skill) {
  switch (skill) {
    case Skill::ice:
      return SoundDefine::IceSkill;
    case Skill::boom:
      return SoundDefine::BombSkill;
    case Skill::lighting:
      return SoundDefine::LightSkill;
  }
  return nullptr;
}

Node* SpawnSkillEffect(const Prefab* effect, Vec3 position, float time) {
  if (!effect) return nullptr;
  Node* clone = Resources::Instantiate(*effect, nullptr);
  if (!clone) return nullptr;
  clone->SetPosition(position);
  clone->SetEulerAngles({});
  if (auto* timer = clone->GetComponent<DestroyObjWithTime>()) timer->startDestroy(time);
  return clone;
}

void SkillHandler::Play() {
  Vec3 p = node()->position();
  // A skill without a sound key gets no effect either, yet its area is still removed on time.
  if (const char* sound = SoundOf(skill)) {
    SpawnSkillEffect(effect, p, timeStopWithIce);
    BattleSound::Play(sound);
  }
  // The callback holds a Ref, so an area destroyed earlier is noticed and not destroyed twice.
  Ref<Node> self = node();
  RunnerExtension::Delay(node(), timeStopWithIce, [self] {
    if (self) Destroy(self.get());
  });
}

void SkillHandler::OnTriggerEnter2D(Collider2D* other) {
  Node* hit = other->node();
  if (!hit->CompareTag(EnemyController::EnemyTag)) return;
  auto* enemy = hit->GetComponent<EnemyController>();
  if (!enemy) return;
  // Damage and freeze come first and are common to all skills; the switch adds only what is
  // special to one, which for boom is nothing.
  enemy->takeHit(dame, timeStopWithIce);
  switch (skill) {
    case Skill::lighting:
      enemy->hitLighting(timeStopWithIce);
      break;
    case Skill::ice: {
      const Prefab* onEnemy = enemyEffect ? enemyEffect : effect;
      Node* ice = SpawnSkillEffect(onEnemy, hit->position() + Vec3{0, 0.2f, 0}, timeStopWithIce);
      auto* iceSprite = ice ? ice->GetComponent<SpriteRenderer>() : nullptr;
      // One above the enemy's own order, so the ice covers it: an enemy at 6 gets ice at 7.
      if (iceSprite && enemy->SpriteRenderer)
        iceSprite->sortingOrder = enemy->SpriteRenderer->sortingOrder + 1;
      break;
    }
    case Skill::boom:
      break;
  }
}

}  // namespace ak
