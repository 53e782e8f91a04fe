// EnemyAttack: a strike at the end of each attack animation.
#include "battle/enemy_attack.h"

#include "audio/sound_define.h"
#include "battle/battle_sound.h"
#include "battle/enemy_controller.h"
#include "battle/tower.h"
#include "platform/anim/animator.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

EnemyController* EnemyAttack::FindEnemy(const Node* animated) {
  if (auto* enemy = animated->GetComponent<EnemyController>()) return enemy;
  if (Node* parent = animated->parent()) return parent->GetComponent<EnemyController>();
  return nullptr;
}

void EnemyAttack::OnStateExit(Animator* animator, const AnimatorStateInfo& state) {
  // Only a play that ran to its end strikes. Death leaves the state from anywhere in the swing,
  // and that cut-off swing must neither hurt the tower nor sound.
  if (state.normalizedTime < 1) return;
  switch (typeAttack) {
    case TypeAttack::magic:
      BattleSound::Play(SoundDefine::EnemyAttack);
      return;
    case TypeAttack::normal: {
      BattleSound::Play(SoundDefine::EnemyAttack);
      EnemyController* enemy = FindEnemy(animator->node());
      if (!enemy) {
        Log::Error("EnemyAttack on '" + animator->node()->name() +
                   "': neither the animated object nor its parent carries an EnemyController.");
        return;
      }
      if (Tower* tower = Tower::Instance()) tower->GetHit(enemy->dame);
      return;
    }
  }
}

}  // namespace ak
