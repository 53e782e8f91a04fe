// UserData: the player's data store, the one store of the game. Its class name is also the name
// of its database file in the data directory.
#pragma once

#include "datastore/data_service.h"

namespace ak {

class UserData : public DataService::DataService<UserData> {
 public:
  static constexpr const char* DatabaseName = "UserData";

  UserData() = default;
};

}  // namespace ak
