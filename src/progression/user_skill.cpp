// UserSkill's property table.
#include "progression/user_skill.h"

namespace ak {

const DataService::ModelClass& UserSkill::Class() {
  using DataService::MakeProperty;
  // A function-local static is initialised once, on the first call, even when threads race to it;
  // later calls return the same object.
  static const DataService::ModelClass type =
      DataService::ModelClass::Define<UserSkill, DataService::Model>(
          "UserSkill", {
                           MakeProperty("Type", &UserSkill::Type),
                           MakeProperty("Level", &UserSkill::Level),
                       });
  return type;
}

}  // namespace ak
