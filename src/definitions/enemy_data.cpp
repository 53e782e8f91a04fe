// EnemyData.NewEnemy and the builder's interpolation and rounding.
#include "definitions/enemy_data.h"

#include <cmath>

#include "definitions/game_define.h"
#include "platform/core/math.h"

namespace ak {

namespace stage_math {

float Lerp(float a, float b, float t) {
  return ak::Lerp(a, b, Clamp01(t));
}

int Nearest(float x) {
  // Spelled out rather than std::nearbyint: the result must not depend on the rounding mode
  // someone else may have left in the floating-point environment.
  float below = std::floor(x);
  float rest = x - below;
  if (rest > 0.5f || (rest == 0.5f && std::fmod(below, 2.0f) != 0.0f)) below += 1.0f;
  return static_cast<int>(below);
}

}  // namespace stage_math

std::optional<Enemy> EnemyData::NewEnemy(int stage) const {
  // A kind never appears before its first stage. The fraction below already says so for rows
  // entering up to the last stage; for a row entering later both of its terms are negative
  // before FromStage, which would read as "fully grown" in every stage.
  if (stage < FromStage) return std::nullopt;
  float t = static_cast<float>(stage - FromStage) /
            static_cast<float>(GameDefine::TotalStage - FromStage);
  if (t < 0.0f || std::isnan(t)) return std::nullopt;
  int count = stage_math::Nearest(
      stage_math::Lerp(static_cast<float>(Count1), static_cast<float>(Count2), t));
  if (count < 1) return std::nullopt;
  ak::Enemy group;
  group.enemy = Enemy;
  group.count = count;
  group.timeGen = stage_math::Lerp(GenTime1, GenTime2, t);
  return group;
}

}  // namespace ak
