// LevelGenerator.Gen: the cells, their path on the map, factors, backgrounds and enemy groups.
#include "battle/level_generator.h"

#include <cmath>
#include <string>

#include "battle/unlock.h"
#include "definitions/game_define.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

void LevelGenerator::ClearAllChild() {
  // Collected first: destroying a child removes it from the list being walked.
  std::vector<Node*> children;
  for (int i = 0; i < node()->childCount(); ++i) children.push_back(node()->GetChild(i));
  for (Node* child : children) DestroyImmediate(child);
}

void LevelGenerator::Gen() {
  ClearAllChild();
  if (levelPrefab == nullptr) {
    Log::Error("LevelGenerator: no level template is set; no stage cells were built.");
    return;
  }

  std::vector<SpritePtr> backgrounds;
  for (int copy = 0; copy < 3; ++copy)
    backgrounds.insert(backgrounds.end(), listBackground.begin(), listBackground.end());

  constexpr int last = GameDefine::TotalStage - 1;
  const float w = static_cast<float>(round) * 6.2831855f / static_cast<float>(last);
  for (int n = 0; n <= last; ++n) {
    const float c = static_cast<float>(n) / static_cast<float>(last);
    Node* cell = Resources::Instantiate(*levelPrefab, node());
    Unlock* unlock = cell ? cell->GetComponentInChildren<Unlock>(true) : nullptr;
    if (unlock == nullptr) {
      if (cell) DestroyImmediate(cell);
      Log::Error("LevelGenerator: the level template '" + levelPrefab->path +
                 "' builds no Unlock; stopped at stage " + std::to_string(n + 1) + ".");
      return;
    }
    cell->SetActive(true);
    cell->SetName("Level" + std::to_string(n + 1));
    cell->SetLocalPosition(
        {stage_math::Lerp(x1, x2, c), yMax * std::sin(w * static_cast<float>(n)), 0});
    if (levelPrefab->localScale) cell->SetLocalScale(*levelPrefab->localScale);

    unlock->numberlevel = n + 1;
    // With no background configured the pool is empty: the cell then has none rather than an
    // index past the end.
    if (!backgrounds.empty()) {
      const float lastIndex = static_cast<float>(backgrounds.size() - 1);
      unlock->backGround = backgrounds[static_cast<size_t>(stage_math::Nearest(c * lastIndex))];
    }
    unlock->hpMaxFactor = stage_math::Lerp(hpMaxFactor1, hpMaxFactor2, c);
    unlock->speedMoveFactor = stage_math::Lerp(speedMoveFactor1, speedMoveFactor2, c);
    unlock->listEnemy.clear();
    for (const EnemyData& row : listEnemy)
      if (std::optional<Enemy> group = row.NewEnemy(n + 1)) unlock->listEnemy.push_back(*group);
  }
  Log::Info("Success");
}

}  // namespace ak
