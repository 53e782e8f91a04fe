// UserTutorial's property table.
#include "progression/user_tutorial.h"

namespace ak {

const DataService::ModelClass& UserTutorial::Class() {
  // Built on the first call and kept for the life of the process, so the reference handed out
  // stays valid.
  static const DataService::ModelClass type =
      DataService::ModelClass::Define<UserTutorial, DataService::Model>(
          "UserTutorial", {DataService::MakeProperty("Status", &UserTutorial::Status)});
  return type;
}

}  // namespace ak
