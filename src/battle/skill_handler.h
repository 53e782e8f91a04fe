// SkillHandler: a battle skill's area, cloned at the aim point by the battle. Play shows the
// effect, plays the skill's sound and removes the area after timeStopWithIce seconds; meanwhile
// every enemy entering its trigger loses `dame` hit points and freezes for the same time. The
// lighting skill also hides its victims, the ice skill puts an ice effect on each.
#pragma once

#include "definitions/skill.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/resources.h"

namespace ak {

class EnemyController;
class Node;

class SkillHandler : public Component {
 public:
  const Prefab* effect = nullptr;  // the area's effect; carries a DestroyObjWithTime
  float timeStopWithIce = 3;       // lifetime of the area and its effects; freeze of each hit
  float dame = 0;
  Skill skill = Skill::ice;
  // The ice effect put on each enemy hit, when it differs from the area's own; null uses
  // `effect` for both.
  const Prefab* enemyEffect = nullptr;

  void Play();

  void OnTriggerEnter2D(Collider2D* other) override;

  // The sound key of a skill ("IceSkill", "BombSkill", "LightSkill"); null for anything else.
  static const char* SoundOf(Skill skill);
};

// Clones `effect` at `position` with no rotation and starts its timed removal after `time`
// seconds; returns the clone (null without a template). Shared by the skill areas.
Node* SpawnSkillEffect(const Prefab* effect, Vec3 position, float time);

}  // namespace ak
