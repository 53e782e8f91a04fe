/*
 * Sizes the battle's backdrop and slides its camera to suit the screen. LateUpdate compares the
 * camera's aspect and the backdrop's sprite with those of the last fit and calls Fit on a change.
 * Fit and AppendBackdrop share BackdropScale, so a picture drawn ahead gets the same growth as in
 * battle.
 */
#include "battle/battle_view.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

float BattleView::BackdropScale(const Camera& camera, Vec2 art) {
  const float halfHeight = camera.orthographicSize;
  const float halfWidth = halfHeight * camera.aspect();
  if (!(art.x > 0 && art.y > 0)) return 1;
  // The backdrop never shrinks: a 10 by 5 view over 8 by 5 art gives 1.25.
  return std::max({1.0f, 2 * halfWidth / art.x, 2 * halfHeight / art.y});
}

void BattleView::AppendBackdrop(const Camera& camera, const SpritePtr& sprite, DrawList& list) {
  if (!sprite) return;
  const float scale = BackdropScale(camera, sprite->worldSize());
  DrawCommand& c = list.Add(DrawKind::Quad, DrawLayer::World);
  c.size = sprite->worldSize() * camera.pixelsPerUnit();
  c.pivot = sprite->pivot;
  c.scale = {scale, scale};
  c.sprite = sprite;
}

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
  // At half height 4.5 the design half width is 8; a 4:3 view has 6, so x is 2. Wider views give
  // 0.
  const float x = std::max(0.0f, designHalfWidth - halfWidth);
  eye->SetPosition({x, at.y, at.z});

  if (!backdrop) return;
  Node* ground = backdrop->node();
  const float scale = BackdropScale(*camera, _sprite ? _sprite->worldSize() : Vec2{0, 0});
  // Grown about (x, lanesY): that point stays where it is.
  ground->SetPosition({x * (1 - scale), lanesY * (1 - scale), ground->position().z});
  ground->SetLocalScale({scale, scale, 1});
  if (field) {
    // Dividing by the scale cancels the node's own, which keeps the area equal to the view.
    field->size = {2 * halfWidth / scale, 2 * halfHeight / scale};
    field->offset = {(x - ground->position().x) / scale, (at.y - ground->position().y) / scale};
  }
}

}  // namespace ak
