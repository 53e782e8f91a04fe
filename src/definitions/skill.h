// Skill: the three battle skills. Persisted by member name ("ice", "boom", "lighting").
#pragma once

#include <cstdint>

#include "datastore/enum_type.h"

namespace ak {

enum class Skill : int32_t { ice = 0, boom = 1, lighting = 2 };

const DataService::EnumType& DescribeEnum(Skill);

}  // namespace ak
