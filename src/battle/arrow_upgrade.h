// ArrowUpgrade: one entry of the battle's arrow templates, indexed by arrow level.
#pragma once

#include "platform/core/resources.h"

namespace ak {

struct ArrowUpgrade {
  const Prefab* arrow = nullptr;  // the arrow object template of this level
};

}  // namespace ak
