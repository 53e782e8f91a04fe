// BattleLayers: the physics layers of the battle's colliders and the pairs that are tested at
// all. Arrows meet enemies and the field, skill areas meet enemies, enemies meet the tower;
// nothing of one kind tests its own kind, so a crowd of enemies or a volley of arrows costs the
// broadphase no pairs.
#pragma once

namespace ak {

struct BattleLayers {
  static constexpr int Field = 8;  // the "Background" area arrows leave the field through
  static constexpr int Tower = 9;
  static constexpr int Enemy = 10;
  static constexpr int Arrow = 11;
  static constexpr int Skill = 12;

  // Sets the current engine's layer matrix for the battle's layers; other layers keep theirs.
  static void Configure();
};

}  // namespace ak
