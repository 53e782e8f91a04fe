// HomeController: the home scene's procession, its single instance. Every second one enemy,
// picked at random, is placed at the spawn point on one of three lanes and walks across the scene
// 1.3 times as fast as in battle, until it passes the target point and is removed.
#pragma once

#include <vector>

#include "foundation/mono_reference.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"

namespace ak {

class Node;

class HomeController : public MonoReference<HomeController> {
 public:
  static constexpr float SpawnInterval = 1;  // seconds of game time between two marchers
  static constexpr float MarchSpeedFactor = 1.3f;

  std::vector<const Prefab*> ListEnemy;  // the enemy templates that may march
  Ref<Node> GenPoint;
  Ref<Node> TargetPoint;  // a marcher is removed once its x is beyond this point's x
  std::vector<float> enemyPositions{0.4f, 0.0f, -0.4f};

 protected:
  void Start() override;

 private:
  Routine March();
};

}  // namespace ak
