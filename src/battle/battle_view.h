// BattleView: fits the battle's camera and backdrop to the screen's shape. The field is laid out
// for a 16:9 view of the camera's height. A narrower screen (down to 4:3) keeps that height and
// slides the camera right until its right edge is the design view's, so the tower and the
// archers stay in sight and less of the approach shows. A wider one (up to 19.5:9) stays centred
// and shows more of both ends, the backdrop grown about the lanes' height so that it still
// covers the view and its road stays under the lanes. The arrows' leaving area always matches
// the view. It refits when the screen's shape or the backdrop's picture changes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace ak {

class BoxCollider2D;
class Camera;
class DrawList;
class SpriteRenderer;

class BattleView final : public Component {
 public:
  static constexpr float DesignAspect = 16.0f / 9.0f;

  Ref<Camera> camera;
  Ref<SpriteRenderer> backdrop;  // on the node that also holds the leaving area
  Ref<BoxCollider2D> field;
  float lanesY = 0;  // world height the backdrop grows about

  // Appends the backdrop `sprite` as a view through `camera` draws it (its size and scale), so
  // that its picture can be made before a battle shows it.
  static void AppendBackdrop(const Camera& camera, const SpritePtr& sprite, DrawList& list);

  void Start() override { Fit(); }
  void LateUpdate() override;

 private:
  void Fit();
  // How much the backdrop grows so that a picture of world size `art` covers the view.
  static float BackdropScale(const Camera& camera, Vec2 art);

  float _aspect = 0;
  SpritePtr _sprite;
};

}  // namespace ak
