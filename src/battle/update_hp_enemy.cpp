// UpdateHPEnemy: the bar's scale and draw order.
#include "battle/update_hp_enemy.h"

#include "platform/core/node.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

// The full length is saved once, by whichever of Start and updateHP runs first, and each update
// scales from it.
void UpdateHPEnemy::SaveScale() {
  if (_saved) return;
  _saved = true;
  saveScaleX = node()->localScale().x;
}

void UpdateHPEnemy::Start() {
  SaveScale();
  auto* own = GetComponent<SpriteRenderer>();
  Node* parent = node()->parent();
  auto* above = parent ? parent->GetComponent<SpriteRenderer>() : nullptr;
  if (own && above) own->sortingOrder = above->sortingOrder + 1;
}

void UpdateHPEnemy::updateHP(float pre) {
  SaveScale();
  Vec3 scale = node()->localScale();
  // Multiplying the saved length keeps updates from compounding: with a full scale of 2, a
  // fraction of 0.5 gives 1 however often it is set.
  node()->SetLocalScale({pre >= 0 ? saveScaleX * pre : 0.0f, scale.y, 0});
}

}  // namespace ak
