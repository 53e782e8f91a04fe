// The stage table: the cells a stage builder has generated, as JSON (`archer-keep stages --json`)
// or as a readable table.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "battle/level_generator.h"

namespace ak {

// An array with one object per cell, in stage order: numberlevel, hpMaxFactor, speedMoveFactor,
// background (the art name, or null) and groups (enemy kind name, count, timeGen).
nlohmann::ordered_json StageTableJson(const LevelGenerator& generator);

// One line per cell: stage, factors, background and "count x kind every timeGen s" groups.
std::string StageTableText(const LevelGenerator& generator);

}  // namespace ak
