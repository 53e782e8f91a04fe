// PlayerAttack: the shot at the end of the animation.
#include "battle/player_attack.h"

#include "battle/player_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/node.h"

namespace ak {

void PlayerAttack::OnStateExit(Animator* animator, const AnimatorStateInfo&) {
  Node* parent = animator->node()->parent();
  if (!parent) return;
  if (auto* archer = parent->GetComponent<PlayerController>()) archer->attack();
}

}  // namespace ak
