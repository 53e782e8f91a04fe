// Tower: hit points, pictures and the fall.
#include "battle/tower.h"

#include "battle/battle_hooks.h"
#include "battle/gameplay.h"

namespace ak {

void Tower::Start() {
  hpPre = hpMax;
  BattleHooks::Instance().TowerHp(hpPre, hpMax);
}

void Tower::Show(int picture) {
  if (spriteRenderer) spriteRenderer->sprite = spriteTower[static_cast<size_t>(picture)];
}

void Tower::GetHit(float hp) {
  hpPre -= hp;
  BattleHooks::Instance().TowerHp(hpPre, hpMax);
  if (hpPre < 0.5f * hpMax) Show(0);
  if (hpPre < 0.25f * hpMax) Show(1);
  if (hpPre < 0) {
    Show(2);
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->GameOver();
  }
}

}  // namespace ak
