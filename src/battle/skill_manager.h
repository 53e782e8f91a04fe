// SkillManager: the second kind of skill area. Each enemy it touches gets the effect drawn on it
// (and, for lighting, hidden) and is hit; once the first effect's time is over the area removes
// itself, ending every effect routine still running on it.
#pragma once

#include "definitions/skill.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"

namespace ak {

class EnemyController;

class SkillManager : public Component {
 public:
  const Prefab* effect = nullptr;
  float timeStopWithIce = 3;
  float dame = 0;
  Skill skill = Skill::ice;

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  Routine EffectOn(Ref<EnemyController> enemy, float time);
};

}  // namespace ak
