// LevelGenerator: the stage builder. From a short list of enemy kinds (EnemyData rows) it builds
// the 69 stage cells (Unlock) as its children, along a sine path across the map.
#pragma once

#include <vector>

#include "definitions/enemy_data.h"
#include "platform/core/component.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"

namespace ak {

class LevelGenerator : public Component {
 public:
  std::vector<EnemyData> listEnemy;       // kinds, in the order their groups appear in a stage
  std::vector<SpritePtr> listBackground;  // battlefield backgrounds, in map order
  const Prefab* levelPrefab = nullptr;    // the cell template; it carries an Unlock
  float x1 = 0;                           // local x of the first cell
  float x2 = 0;                           // local x of the last cell
  int round = 2;                          // full sine waves of the path across the cells
  float yMax = 0;                         // amplitude of the path in local y
  float hpMaxFactor1 = 1;                 // hit-point factor of stage 1
  float hpMaxFactor2 = 2;                 // ... of the last stage
  float speedMoveFactor1 = 1;             // speed factor of stage 1
  float speedMoveFactor2 = 2;             // ... of the last stage

  // Replaces the children with the cells "Level1" .. "Level69", in stage order.
  void Gen();
  // Destroys every direct child now.
  void ClearAllChild();
};

}  // namespace ak
