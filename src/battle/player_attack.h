// PlayerAttack: the behaviour on an archer's shot state; each completed shot animation calls the
// archer's attack. The animated object is a child of the archer.
#pragma once

#include "platform/anim/state_machine_behaviour.h"

namespace ak {

class PlayerAttack : public StateMachineBehaviour {
 public:
  void OnStateExit(Animator* animator, const AnimatorStateInfo& state) override;
};

}  // namespace ak
