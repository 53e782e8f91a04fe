// Skill's member names for the data store.
#include "definitions/skill.h"

namespace ak {

const DataService::EnumType& DescribeEnum(Skill) {
  static const DataService::EnumType type = DataService::EnumType::Of<Skill>(
      "Skill", {{"ice", Skill::ice}, {"boom", Skill::boom}, {"lighting", Skill::lighting}});
  return type;
}

}  // namespace ak
