// TypeAttack's member names.
#include "definitions/type_attack.h"

namespace ak {

const DataService::EnumType& DescribeEnum(TypeAttack) {
  // Built once, on the first call; later calls return the same object, so the reference stays
  // valid.
  static const DataService::EnumType type = DataService::EnumType::Of<TypeAttack>(
      "TypeAttack", {{"normal", TypeAttack::normal}, {"magic", TypeAttack::magic}});
  return type;
}

}  // namespace ak
