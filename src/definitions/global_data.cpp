// GlobalData's one lookup.
#include "definitions/global_data.h"

namespace ak {

const SkillData* GlobalData::GetSkillData(Skill skillType) const {
  for (const SkillData& row : ListSkillData)
    if (row.Type == skillType) return &row;
  return nullptr;
}

}  // namespace ak
