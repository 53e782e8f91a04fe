// SettingService: owns the energy-saving setting and the battle speed. Energy saving is stored as
// the presence of the key "SaveEnergy" in the preference store and, when applied, halves the frame
// rate. The battle speed (the play screen's 1x / 2x button) is the integer under "GameSpeed",
// remembered across battles and runs; anything but 2 there reads as 1.
#pragma once

#include <string>

#include "foundation/service.h"

namespace ak {

class SettingService : public Service<SettingService> {
 public:
  static constexpr const char* SaveEnergyKey = "SaveEnergy";
  static constexpr const char* GameSpeedKey = "GameSpeed";
  static constexpr int FastSpeed = 2;

  bool SaveEnergy() const;
  // Stores the setting (int 1, or the key deleted) and applies it.
  void SetSaveEnergy(bool value);
  // Applies the stored setting: a new frame every 2 vertical blanks while saving, else every one.
  void UpdateEnergySetting();

  // 1 or FastSpeed: the time scale a running battle plays at.
  int GameSpeed() const;
  void SetGameSpeed(int speed);
};

}  // namespace ak
