// TypeAttack: how an enemy's completed attack animation acts on the tower.
#pragma once

#include <cstdint>

#include "datastore/enum_type.h"

namespace ak {

// normal: the strike plays "EnemyAttack" and hits the tower with the enemy's damage.
// magic: the strike plays "EnemyAttack" only; the tower is never hurt.
enum class TypeAttack : int32_t { normal = 0, magic = 1 };

// Member names, so content files can spell the kind ("normal", "magic").
const DataService::EnumType& DescribeEnum(TypeAttack);

}  // namespace ak
