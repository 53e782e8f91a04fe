#include "battle/battle_view.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

void BattleView::LateUpdate() {
  if (!camera) return;
  if (camera->aspect() != _aspect || (backdrop && backdrop->sprite != _sprite)) Fit();
}

void BattleView::Fit() {
  if (!camera) return;
  _aspect = camera->aspect();
  _sprite = backdrop ? backdrop->sprite : nullptr;

  const float halfHeight = camera->orthographicSize;
  const float halfWidth = halfHeight * _aspect;
  const float designHalfWidth = halfHeight * DesignAspect;
  Node* eye = camera->node();
  const Vec3 at = eye->position();
  const float x = std::max(0.0f, designHalfWidth - halfWidth);
  eye->SetPosition({x, at.y, at.z});

  if (!backdrop) return;
  Node* ground = backdrop->node();
  const Vec2 art = _sprite ? _sprite->worldSize() : Vec2{0, 0};
  float scale = 1;
  if (art.x > 0 && art.y > 0)
    scale = std::max({1.0f, 2 * halfWidth / art.x, 2 * halfHeight / art.y});
  // Grown about (x, lanesY): that point stays where it is.
  ground->SetPosition({x * (1 - scale), lanesY * (1 - scale), ground->position().z});
  ground->SetLocalScale({scale, scale, 1});
  if (field) {
    field->size = {2 * halfWidth / scale, 2 * halfHeight / scale};
    field->offset = {(x - ground->position().x) / scale, (at.y - ground->position().y) / scale};
  }
}

}  // namespace ak
