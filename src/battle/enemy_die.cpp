// EnemyDie: bonus, removal, kill count.
#include "battle/enemy_die.h"

#include "battle/enemy_attack.h"
#include "battle/enemy_controller.h"
#include "battle/gameplay.h"
#include "platform/anim/animator.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

void EnemyDie::OnStateExit(Animator* animator, const AnimatorStateInfo&) {
  Node* animated = animator->node();
  EnemyController* enemy = EnemyAttack::FindEnemy(animated);
  if (!enemy) {
    Log::Error("EnemyDie on '" + animated->name() +
               "': neither the animated object nor its parent carries an EnemyController.");
    return;
  }
  // Without a battle the animated object is still removed, but nothing is paid or counted.
  Gameplay* gameplay = Gameplay::Instance();
  // The bonus must come before CheckWin: the last kill ends the battle, and EndGame then saves the
  // coin total to the profile.
  if (gameplay) gameplay->UpdateMoney(enemy->bonus);
  Destroy(animated);
  if (gameplay) gameplay->CheckWin();
}

}  // namespace ak
