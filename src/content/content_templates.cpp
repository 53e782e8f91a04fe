// Builders of the content-configured objects.
#include "content/content_templates.h"

#include "battle/unlock.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace ak {

// Turns loaded content into nodes with configured components. Both scene builders open a
// BuildScope before adding their component and fill its fields while the scope lasts, so the
// fields are set before Awake; the stage cell is only registered, as a function that builds it on
// demand.
GlobalData* BuildGlobalData(const GameContent& content, Node* parent) {
  BuildScope build;  // fields first, as content on a scene object would be, then Awake
  Node* node = Node::Create("GlobalData", parent);
  auto* data = node->AddComponent<GlobalData>();
  data->ArrowDataList = content.arrows;
  data->ListSkillData = content.skills;
  return data;
}

void RegisterLevelCellTemplate(Resources& resources) {
  // The function captures nothing, so the registration does not depend on any content staying
  // alive.
  resources.RegisterPrefab(LevelCellTemplate, [](Node* parent) {
    Node* cell = Node::Create("Level", parent);
    auto* unlock = cell->AddComponent<Unlock>();
    Node* open = Node::Create("UnLock", cell);
    Node* locked = Node::Create("LevelLock", cell);
    // Both parts are children of the cell that points to them.
    unlock->unLock = open;
    unlock->levelLock = locked;
    return cell;
  });
}

LevelGenerator* BuildLevelGenerator(const GameContent& content, const Prefab* levelPrefab,
                                    Node* parent) {
  BuildScope build;
  Node* node = Node::Create("LevelGenerator", parent);
  auto* generator = node->AddComponent<LevelGenerator>();
  const StageBuilderContent& stages = content.stages;
  generator->listEnemy = stages.rows;
  generator->listBackground = stages.backgrounds;
  // Passed on as a pointer, so the prefab must stay alive until Gen() has cloned it.
  generator->levelPrefab = levelPrefab;
  generator->x1 = stages.x1;
  generator->x2 = stages.x2;
  generator->round = stages.round;
  generator->yMax = stages.yMax;
  generator->hpMaxFactor1 = stages.hpMaxFactor1;
  generator->hpMaxFactor2 = stages.hpMaxFactor2;
  generator->speedMoveFactor1 = stages.speedMoveFactor1;
  generator->speedMoveFactor2 = stages.speedMoveFactor2;
  return generator;
}

}  // namespace ak
