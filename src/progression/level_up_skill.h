// LevelUpSkill: raises an owned skill by one level (shorter cool-down) for LevelUpSkillPrice.
#pragma once

#include "definitions/skill.h"
#include "progression/user_action.h"

namespace ak {

class LevelUpSkill final : public UserAction {
 public:
  Skill skill = Skill::ice;

 protected:
  void OnExecute() override;
};

}  // namespace ak
