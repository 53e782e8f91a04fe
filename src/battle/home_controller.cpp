// HomeController: the march routine.
#include "battle/home_controller.h"

#include "battle/enemy_controller.h"
#include "foundation/random_helper.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "ui/auto_destroy.h"

namespace ak {

// Start checks the scene's setup once and hands over to March, an endless routine that waits,
// clones a random template and places it on a random lane. The target position is read once,
// before the loop, and given to each clone's AutoDestroy, while the spawn point is read anew for
// each marcher.
void HomeController::Start() {
  if (ListEnemy.empty() || !GenPoint || !TargetPoint) {
    Log::Error(
        "HomeController: no marching enemies, spawn point or target point is set; the "
        "home scene stays empty.");
    return;
  }
  StartRoutine(March());
}

Routine HomeController::March() {
  const Vec3 target = TargetPoint->position();
  while (true) {
    co_await WaitSeconds{SpawnInterval};
    const Prefab* prefab =
        ListEnemy[static_cast<size_t>(RandomHelper::RandInt(static_cast<int>(ListEnemy.size())))];
    Node* clone = prefab ? Resources::Instantiate(*prefab, nullptr) : nullptr;
    if (!clone) continue;
    auto* enemy = clone->GetComponent<EnemyController>();
    if (enemy) enemy->speedFactor = MarchSpeedFactor;
    clone->AddComponent<AutoDestroy>()->Position = target;
    int lane = RandomHelper::RandInt(static_cast<int>(enemyPositions.size()));
    // Lower lanes draw in front: by default lane 0 at y 0.4 gets order 5, lane 2 at y -0.4 gets 7.
    if (enemy && enemy->SpriteRenderer) enemy->SpriteRenderer->sortingOrder = lane + 5;
    Vec3 at = GenPoint ? GenPoint->position() : Vec3{};
    clone->SetPosition(at + Vec3{0, enemyPositions[static_cast<size_t>(lane)], 0});
  }
}

}  // namespace ak
