// EnemyDie: the behaviour on an enemy's death state. When the death animation ends the enemy
// pays its bonus to the battle, is removed and counts as killed.
#pragma once

#include "platform/anim/state_machine_behaviour.h"

namespace ak {

class EnemyDie : public StateMachineBehaviour {
 public:
  void OnStateExit(Animator* animator, const AnimatorStateInfo& state) override;
};

}  // namespace ak
