// BattleLayers: the layer matrix.
#include "battle/battle_layers.h"

#include "platform/physics/physics_system.h"

namespace ak {

void BattleLayers::Configure() {
  constexpr int layers[] = {Field, Tower, Enemy, Arrow, Skill};
  // Closes all 25 ordered pairs, own kind included, before the four below are reopened; run
  // afterwards, this loop would close those again.
  for (int a : layers)
    for (int b : layers) Physics2D::IgnoreLayerCollision(a, b, true);
  Physics2D::IgnoreLayerCollision(Arrow, Enemy, false);
  Physics2D::IgnoreLayerCollision(Arrow, Field, false);
  Physics2D::IgnoreLayerCollision(Skill, Enemy, false);
  Physics2D::IgnoreLayerCollision(Enemy, Tower, false);
}

}  // namespace ak
