// ContentLoader: reads and checks the content files under assets/content (enemy kinds, stages,
// arrows, skills, battle values) into one GameContent. The files and their members are described
// in the README's content section; each file's "_notes" member is for its authors and is skipped.
#pragma once

#include <string>

#include "content/game_content.h"

namespace ak {

class ContentLoader {
 public:
  // Resource names under the assets directory; they also open every error message.
  static constexpr const char* EnemiesFile = "content/enemies.json";
  static constexpr const char* StagesFile = "content/stages.json";
  static constexpr const char* ArrowsFile = "content/arrows.json";
  static constexpr const char* SkillsFile = "content/skills.json";
  static constexpr const char* BattleFile = "content/battle.json";

  // Throws ContentError at the first fault: a file that is missing or not JSON, a field that is
  // missing, unknown, of the wrong type or out of range, or a reference to something no file has.
  static GameContent Load(const std::string& assetsRoot);
};

}  // namespace ak
