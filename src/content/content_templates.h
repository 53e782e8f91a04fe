// Templates built from the loaded content: the catalogue holder GlobalData, the plain stage cell
// and the stage builder configured with the content's rows, path, factors and backgrounds.
#pragma once

#include "battle/level_generator.h"
#include "definitions/game_content.h"
#include "definitions/global_data.h"
#include "platform/core/resources.h"

namespace ak {

class Node;

// Resource path of the stage cell template: a node "Level" carrying an Unlock, with its
// (still bare) "UnLock" and "LevelLock" parts. The map screen gives the cell its look.
inline constexpr const char* LevelCellTemplate = "Map/Level";

// A persistent "GlobalData" object holding the arrow and skill catalogues.
GlobalData* BuildGlobalData(const GameContent& content, Node* parent = nullptr);

// Registers LevelCellTemplate with `resources` (again, harmlessly, when it is there).
void RegisterLevelCellTemplate(Resources& resources);

// A "LevelGenerator" node whose builder is configured from the content and clones `levelPrefab`;
// call Gen() on it to build the cells.
LevelGenerator* BuildLevelGenerator(const GameContent& content, const Prefab* levelPrefab,
                                    Node* parent = nullptr);

}  // namespace ak
