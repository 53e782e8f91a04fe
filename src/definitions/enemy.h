// Enemy and EnemyGen: how a stage's enemies travel from its definition (a group per kind) into
// the running battle's spawner (one entry per enemy).
#pragma once

#include "definitions/enemy_kind.h"

namespace ak {

// One enemy group of a stage.
struct Enemy {
  EnemyTemplate enemy{};  // the kind to spawn
  int count = 0;          // how many of it the stage spawns
  float timeGen = 1.0f;   // seconds to wait before each of them is spawned
};

// One scheduled spawn of a running battle.
struct EnemyGen {
  float GenTime = 1.0f;   // seconds to wait before it is spawned
  EnemyTemplate Enemy{};  // the kind to spawn
};

}  // namespace ak
