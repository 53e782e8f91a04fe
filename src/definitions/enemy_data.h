// EnemyData: one row of the stage builder, an enemy kind and how its group grows from the stage
// where it enters the game up to the last stage.
#pragma once

#include <optional>

#include "definitions/enemy.h"

namespace ak {

struct EnemyData {
  EnemyTemplate Enemy{};  // the kind to spawn
  int FromStage = 1;      // first stage with this kind
  int Count1 = 2;         // group size at FromStage
  int Count2 = 20;        // group size at the last stage
  float GenTime1 = 1.0f;  // seconds before each spawn at FromStage
  float GenTime2 = 1.0f;  // seconds before each spawn at the last stage

  // The group of this kind in `stage`, or none when the kind is absent from it: before
  // FromStage, when the interpolated count rounds below 1, and (0 / 0) for a row that enters
  // at the last stage itself.
  std::optional<ak::Enemy> NewEnemy(int stage) const;
};

// The builder's arithmetic, shared with anyone who must agree with it to the last bit.
namespace stage_math {

// a + (b - a) x t with t first clamped to [0, 1], in single precision.
float Lerp(float a, float b, float t);
// The integer nearest to x; a value exactly halfway goes to the even neighbour (6.5 -> 6).
int Nearest(float x);

}  // namespace stage_math

}  // namespace ak
