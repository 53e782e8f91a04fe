// EnemyAttack: the behaviour on an enemy's attack state. Every completed attack animation (the
// state left at its end, back into itself) is one strike: a normal attacker hits the tower with
// its damage, a magic one only makes the sound. Leaving mid-swing (the death) is no strike.
#pragma once

#include "definitions/type_attack.h"
#include "platform/anim/state_machine_behaviour.h"

namespace ak {

class EnemyController;
class Node;

class EnemyAttack : public StateMachineBehaviour {
 public:
  TypeAttack typeAttack = TypeAttack::normal;

  void OnStateExit(Animator* animator, const AnimatorStateInfo& state) override;

  // The enemy of an animated object: on the object itself, else on its parent, else null.
  static EnemyController* FindEnemy(const Node* animated);
};

}  // namespace ak
