/*
 * The preference store is the only state: getters read it on each call, and SetSaveEnergy must
 * write before UpdateEnergySetting reads the key back.
 */
#include "foundation/setting_service.h"

#include "foundation/player_setting.h"
#include "platform/system/application.h"

namespace ak {

bool SettingService::SaveEnergy() const {
  return PlayerSetting::HasKey(SaveEnergyKey);
}

void SettingService::SetSaveEnergy(bool value) {
  if (value) {
    PlayerSetting::SetInt(SaveEnergyKey, 1);
  } else {
    // A stored 0 would still read as on, since SaveEnergy tests only that the key exists.
    PlayerSetting::DeleteKey(SaveEnergyKey);
  }
  UpdateEnergySetting();
}

void SettingService::UpdateEnergySetting() {
  Application::SetSyncInterval(SaveEnergy() ? 2 : 1);
}

int SettingService::GameSpeed() const {
  return PlayerSetting::GetInt(GameSpeedKey, 1) == FastSpeed ? FastSpeed : 1;
}

void SettingService::SetGameSpeed(int speed) {
  PlayerSetting::SetInt(GameSpeedKey, speed == FastSpeed ? FastSpeed : 1);
}

}  // namespace ak
