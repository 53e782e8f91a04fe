// GlobalData: the catalogue holder of arrow levels (ArrowData) and battle skills (SkillData),
// one persistent object for the whole run.
#pragma once

#include <string>
#include <vector>

#include "definitions/skill.h"
#include "foundation/mono_persistent.h"
#include "platform/render/sprite.h"

namespace ak {

// Row i describes arrow level i. Row 0 is the starting arrow: its Cost and RequireStage are
// never paid or tested.
struct ArrowData {
  SpritePtr Sprite{};    // icon of the arrow (arrow button, level-up popup)
  int Cost = 0;          // coins to reach this level from the one below
  int RequireStage = 0;  // the highest cleared stage must be at least this to buy it
};

struct SkillData {
  Skill Type = Skill::ice;
  std::string Name{};    // display name in the skill popup
  int Cost = 0;          // coins to unlock the skill
  SpritePtr Sprite{};    // icon (skill button, skill popup)
  int RequireStage = 0;  // the highest cleared stage must be at least this to unlock it
};

class GlobalData : public MonoPersistent<GlobalData> {
 public:
  // Index = arrow level; the top level is size() - 1. Content guarantees at least one row.
  std::vector<ArrowData> ArrowDataList;
  // Content guarantees one row per Skill, so callers use a skill's row without testing.
  std::vector<SkillData> ListSkillData;

  // The first row of `skillType`, or null when the catalogue has none. The pointer is valid until
  // ListSkillData changes.
  const SkillData* GetSkillData(Skill skillType) const;
};

}  // namespace ak
