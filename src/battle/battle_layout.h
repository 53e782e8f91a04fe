// BattleLayout: the geometry the content files do not carry — where the archers stand on the
// tower, the size of the arrows, the archers' and the health bar's art, the share of an enemy's
// picture its collider covers, and the draw order of the battle's layers. Everything that sets
// the game's balance (speeds, hit points, damage, timings, the field) comes from the content.
#pragma once

namespace ak {

struct BattleLayout {
  // Draw order: background, tower, archers, then enemies at lane + 5 (5..9) with their health
  // bars one above, then arrows and skill effects over everything on the field.
  static constexpr int BackgroundOrder = -100;
  static constexpr int TowerOrder = 1;
  static constexpr int ArcherOrder = 3;
  static constexpr int ArrowOrder = 20;
  static constexpr int EffectOrder = 30;

  // The archers' art, "<ArcherArt>_shot_<n>", and its size in pixels.
  static constexpr const char* ArcherArt = "archer/archer";
  static constexpr int ArcherPixels = 120;
  // Archer i stands on the tower's top, ArcherSlots[i] tower widths right of its centre (archer
  // 0 in the middle), its feet ArcherSink of its height below the top edge.
  static constexpr float ArcherSlots[3] = {0.0f, -0.3f, 0.3f};
  static constexpr float ArcherSink = 0.2f;
  // Where each slot's footing lies on each of the tower's pictures, in tower heights below its
  // footing on the intact tower: [intact, damaged, badly damaged, destroyed][slot]. The broken
  // tower's archers stand on its rubble.
  static constexpr float ArcherDrop[4][3] = {
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.333f, 0.4125f, 0.392f}};
  // The shooting point, in archer heights above the archer's centre.
  static constexpr float ShootPointRise = 0.1f;

  // The flying arrow's art per level, "<ArrowArt><level>", drawn pointing up.
  static constexpr const char* ArrowArt = "arrow/arrow_";
  static constexpr int ArrowWidthPixels = 16;
  static constexpr int ArrowHeightPixels = 64;
  // The arrow's collider, world units, along its flight.
  static constexpr float ArrowColliderWidth = 0.1f;
  static constexpr float ArrowColliderLength = 0.5f;

  // An enemy's trigger box covers this share of its picture's width and height.
  static constexpr float EnemyColliderShare = 0.6f;
  // The health bar over each enemy.
  static constexpr const char* HpBarArt = "enemy/hp_bar";
  static constexpr int HpBarWidthPixels = 80;
  static constexpr int HpBarHeightPixels = 10;
  static constexpr float HpBarGap = 0.1f;  // world units above the picture's top

  // The home scene's landscape, drawn a view high.
  static constexpr const char* HomeArt = "ui/home_back";
  static constexpr int HomeArtWidth = 1280;
  static constexpr int HomeArtHeight = 720;
};

}  // namespace ak
