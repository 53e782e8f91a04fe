// Tower: the scene's one tower, the player's hit points. It shows them on the play screen,
// changes its picture as damage mounts and ends the battle as a loss once they fall below zero.
// Its object is named "Tower", which is how enemies know they have reached it. The archers on it
// move with its picture, so that they stand on what is drawn.
#pragma once

#include <array>
#include <vector>

#include "foundation/mono_reference.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace ak {

class Tower : public MonoReference<Tower> {
 public:
  float hpMax = 100;
  float hpPre = 0;
  // 0 = damaged (below half), 1 = badly damaged (below a quarter), 2 = destroyed (below 0).
  std::array<SpritePtr, 3> spriteTower{};
  Ref<ak::SpriteRenderer> spriteRenderer;
  // An archer on the tower and its height above the tower's centre on each picture: 0 intact,
  // then one per entry of spriteTower.
  struct Standing {
    Ref<Node> archer;
    std::array<float, 4> localY{};
  };
  std::vector<Standing> standing;

  // Takes a strike of `hp` hit points. The thresholds are strict: at exactly half, a quarter or
  // zero the picture stays, and a tower at exactly 0 still stands.
  void GetHit(float hp);

 protected:
  void Start() override;

 private:
  void Show(int picture);
};

}  // namespace ak
