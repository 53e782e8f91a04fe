// The two computed rules of GameDefine.
#include "definitions/game_define.h"

#include <algorithm>
#include <cmath>

namespace ak {

float GameDefine::SkillCoolDown(int level) {
  return SkillCoolDownTime[static_cast<size_t>(std::clamp(level, 0, MaxSkillLevel))];
}

float GameDefine::ArrowDamage(int arrowLevel) {
  // Both operands float, so std::pow stays in single precision as the rule asks.
  return BaseArrowDamage * std::pow(ArrowDamageFactor, static_cast<float>(arrowLevel));
}

}  // namespace ak
