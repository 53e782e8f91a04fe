// SettingService: owns the energy-saving setting. It is stored as the presence of the key
// "SaveEnergy" in the preference store and, when applied, halves the frame rate.
#pragma once

#include <string>

#include "foundation/service.h"

namespace ak {

class SettingService : public Service<SettingService> {
 public:
  static constexpr const char* SaveEnergyKey = "SaveEnergy";

  bool SaveEnergy() const;
  // Stores the setting (int 1, or the key deleted) and applies it.
  void SetSaveEnergy(bool value);
  // Applies the stored setting: a new frame every 2 vertical blanks while saving, else every one.
  void UpdateEnergySetting();
};

}  // namespace ak
