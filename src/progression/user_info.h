// UserInfo: the player's profile record. Its properties, in this order, are the members of its
// stored text, followed by the inherited Id. A new profile's values are set by the profile service;
// the zero values here are what a missing member reads back as.
#pragma once

#include <cstdint>

#include "datastore/base_model.h"

namespace ak {

class UserInfo : public DataService::Model {
 public:
  int32_t Coin = 0;                 // coins owned
  int32_t MaxStage = 0;             // highest cleared stage, 0 for none
  int32_t ArrowLevel = 0;           // index into the arrow catalogue
  int32_t PlayCount = 0;            // battles started
  int32_t InterstitialCounter = 0;  // battles finished since the last interstitial request
  int32_t ClickRateCount = 0;       // times the player accepted the rating prompt
  bool ShowRatePopup = false;       // a rating prompt is due
  int32_t MoreArcher = 0;           // extra archers bought, 0 to 2

  const DataService::ModelClass& GetClass() const override { return Class(); }
  static const DataService::ModelClass& Class();
};

}  // namespace ak
