// Tower: hit points, pictures and the fall.
#include "battle/tower.h"

#include "battle/battle_hooks.h"
#include "battle/gameplay.h"
#include "platform/core/node.h"

namespace ak {

// Hit points start full and are reported to BattleHooks here and after every strike; GetHit then
// picks the picture through Show and reports the fall to Gameplay.
void Tower::Start() {
  hpPre = hpMax;
  BattleHooks::Instance().TowerHp(hpPre, hpMax);
}

void Tower::Show(int picture) {
  if (spriteRenderer) spriteRenderer->sprite = spriteTower[static_cast<size_t>(picture)];
  for (const Standing& one : standing) {
    if (!one.archer) continue;
    Vec3 at = one.archer->localPosition();
    one.archer->SetLocalPosition({at.x, one.localY[static_cast<size_t>(picture) + 1], at.z});
  }
}

void Tower::GetHit(float hp) {
  hpPre -= hp;
  BattleHooks::Instance().TowerHp(hpPre, hpMax);
  // One strike may meet several thresholds, and the last Show wins: from 60 to 20 of 100 ends on
  // picture 1.
  if (hpPre < 0.5f * hpMax) Show(0);
  if (hpPre < 0.25f * hpMax) Show(1);
  if (hpPre < 0) {
    Show(2);
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->GameOver();
  }
}

}  // namespace ak
