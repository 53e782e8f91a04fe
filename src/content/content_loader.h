// ContentLoader: reads and checks the content files under assets/content into one GameContent.
// Every member named below is required; members starting with '_' ("_notes") are the authors'
// own and are skipped; any other member is refused as unknown. A picture is {art, width, height},
// a clip {frames, frameDuration}, a colour [r, g, b, a] from 0 to 1.
//   enemies.json  enemies[]: name, speedMove, hpMax, dame, bonus, typeAttack (normal | magic),
//                 colorGetHit, colorNormal, sprite, walk, attack, die
//   stages.json   hpMaxFactor1/2, speedMoveFactor1/2, path {x1, x2, round, yMax}, backgrounds[],
//                 rows[]: enemy (a kind's name), FromStage (1..68), Count1, Count2, GenTime1/2
//   arrows.json   speedMove, levels[]: Sprite, Cost, RequireStage
//   skills.json   skills[] (one per skill): Type, Name, Cost, Sprite, RequireStage, dame,
//                 timeStopWithIce, radius, effect
//   battle.json   tower {hpMax, sprite, spriteTower[3]}, archers[] (three or more) {baseSpeed},
//                 shot, field {genPoint {x, y}, towerX}
#pragma once

#include <cstddef>
#include <string>

#include "definitions/game_content.h"

namespace ak {

class ContentLoader {
 public:
  // Resource names under the assets directory; they also open every error message.
  static constexpr const char* EnemiesFile = "content/enemies.json";
  static constexpr const char* StagesFile = "content/stages.json";
  static constexpr const char* ArrowsFile = "content/arrows.json";
  static constexpr const char* SkillsFile = "content/skills.json";
  static constexpr const char* BattleFile = "content/battle.json";

  // Bounds on what a content file may hold; the game's files are a few kilobytes.
  static constexpr size_t MaxFileBytes = 1 << 20;
  static constexpr int MaxDepth = 16;

  // Throws ContentError at the first fault: a file that is missing, too large, not JSON, nested
  // too deep or with a key given twice in one object, a list that is too long, a field that is
  // missing, unknown, of the wrong type or out of range, or a reference to something no file has.
  static GameContent Load(const std::string& assetsRoot);
};

}  // namespace ak
