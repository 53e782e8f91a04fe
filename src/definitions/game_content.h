// GameContent: everything the content files of assets/content configure, after loading and
// checking: enemy kinds, the stage builder's rows and inputs, the arrow and skill catalogues with
// the skills' battle values, the tower, the archers and the battlefield.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/enemy_data.h"
#include "definitions/enemy_kind.h"
#include "definitions/global_data.h"
#include "definitions/skill.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace ak {

// The stage builder's inputs (content/stages.json).
struct StageBuilderContent {
  std::vector<EnemyData> rows{};
  std::vector<SpritePtr> backgrounds{};
  float x1 = 0;
  float x2 = 0;
  int round = 2;
  float yMax = 0;
  float hpMaxFactor1 = 1;
  float hpMaxFactor2 = 2;
  float speedMoveFactor1 = 1;
  float speedMoveFactor2 = 2;
};

// The battle values of one skill template (content/skills.json).
struct SkillContent {
  Skill skill = Skill::ice;
  float dame = 0;             // damage to each enemy the area hits
  float timeStopWithIce = 3;  // lifetime of the area and its effects, and the freeze of each hit
  float radius = 1;           // world radius of the area's trigger circle
  SpritePtr effect{};         // the effect's picture
};

// content/battle.json
struct TowerContent {
  float hpMax = 100;
  SpritePtr sprite{};                      // intact
  std::array<SpritePtr, 3> spriteTower{};  // damaged, badly damaged, destroyed
};

struct ArcherContent {
  float baseSpeed = 1;  // multiplier of the archer's animation speed
};

struct FieldContent {
  Vec2 genPoint{};   // world spawn point; lanes are offset from its y
  float towerX = 0;  // world x of the tower's front, where walking enemies stop
};

struct GameContent {
  std::vector<EnemyTemplate> enemies{};
  StageBuilderContent stages{};
  std::vector<ArrowData> arrows{};          // index = arrow level
  float arrowSpeed = 10;                    // world units per second
  std::vector<SkillData> skills{};          // one row per skill, in file order
  std::vector<SkillContent> skillValues{};  // the same rows' battle values
  TowerContent tower{};
  std::vector<ArcherContent> archers{};  // in tower order; archer 0 always plays
  ClipTiming shot{};                     // the archers' shot clip: one arrow per completed clip
  FieldContent field{};

  // Null when no kind has that name.
  EnemyTemplate FindEnemy(std::string_view name) const;
  // Null when the skill has no row (the loader makes sure each has one).
  const SkillContent* FindSkillValues(Skill skill) const;
};

}  // namespace ak
