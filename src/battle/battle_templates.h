// The battle's templates and scenes, built from the loaded content: "Enemy/<kind>" per enemy
// kind, "Arrow/<level>" per arrow level, "Tower", "Archer", "Skill/<skill>" and "Effect/<skill>"
// per skill (with "Effect/ice_enemy", the ice on a frozen enemy), and the scenes "Gameplay" and
// "Home". Art follows the convention of enemy_kind.h: frame n of a clip is "<art>_<clip>_<n>".
#pragma once

#include <string>

#include "definitions/game_content.h"
#include "definitions/skill.h"

namespace ak {

class Engine;

struct BattleTemplates {
  static constexpr const char* GameplayScene = "Gameplay";
  static constexpr const char* HomeScene = "Home";
  static constexpr const char* TowerPath = "Tower";
  static constexpr const char* ArcherPath = "Archer";
  static constexpr const char* IceOnEnemyPath = "Effect/ice_enemy";

  static std::string ArrowPath(int level);
  static std::string SkillPath(Skill skill);
  static std::string EffectPath(Skill skill);
  // "ice", "boom", "lighting".
  static std::string SkillName(Skill skill);
};

// Registers every battle template and both scenes with the current engine, from a copy of
// `content` the builders keep. Calling it again replaces them.
void RegisterBattleContent(const GameContent& content);

}  // namespace ak
