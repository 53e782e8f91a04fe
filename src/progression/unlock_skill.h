// UnlockSkill: buys a battle skill — its catalogue cost, once its stage requirement is met — and
// files its record at level 0.
#pragma once

#include "definitions/skill.h"
#include "progression/user_action.h"

namespace ak {

class UnlockSkill final : public UserAction {
 public:
  Skill SkillType = Skill::ice;

 protected:
  void OnExecute() override;
};

}  // namespace ak
