// UserInfo's property table.
#include "progression/user_info.h"

namespace ak {

// Builds the table that pairs property names with the profile's fields; GetClass returns this same
// table for an instance.
const DataService::ModelClass& UserInfo::Class() {
  using DataService::MakeProperty;
  // A function-local static is built once, on the first call, so the returned reference stays
  // valid afterwards. The quoted names are the stored ones: rename one and existing profiles read
  // that field back as its zero value.
  static const DataService::ModelClass type =
      DataService::ModelClass::Define<UserInfo, DataService::Model>(
          "UserInfo", {
                          MakeProperty("Coin", &UserInfo::Coin),
                          MakeProperty("MaxStage", &UserInfo::MaxStage),
                          MakeProperty("ArrowLevel", &UserInfo::ArrowLevel),
                          MakeProperty("PlayCount", &UserInfo::PlayCount),
                          MakeProperty("InterstitialCounter", &UserInfo::InterstitialCounter),
                          MakeProperty("ClickRateCount", &UserInfo::ClickRateCount),
                          MakeProperty("ShowRatePopup", &UserInfo::ShowRatePopup),
                          MakeProperty("MoreArcher", &UserInfo::MoreArcher),
                      });
  return type;
}

}  // namespace ak
