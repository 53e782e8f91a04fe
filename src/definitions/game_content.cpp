// GameContent's lookups.
#include "definitions/game_content.h"

namespace ak {

// Linear scan: with duplicate names the first kind in file order wins.
EnemyTemplate GameContent::FindEnemy(std::string_view name) const {
  for (const EnemyTemplate& kind : enemies)
    if (kind->name == name) return kind;
  return nullptr;
}

// The pointer aims into skillValues, so changing that vector can leave it dangling.
const SkillContent* GameContent::FindSkillValues(Skill skill) const {
  for (const SkillContent& values : skillValues)
    if (values.skill == skill) return &values;
  return nullptr;
}

}  // namespace ak
