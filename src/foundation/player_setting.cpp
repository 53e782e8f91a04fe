/*
 * Forwards each call to the store that Application::Preferences() returns, fetched anew every
 * time, so nothing is cached here. Only the bool pair adds logic, because it keeps its values as
 * ints.
 */
#include "foundation/player_setting.h"

#include "platform/system/application.h"
#include "platform/system/preference_store.h"

namespace ak {

void PlayerSetting::SetBool(const std::string& key, bool value) {
  Application::Preferences().SetInt(key, value ? 1 : 0);
}

bool PlayerSetting::GetBool(const std::string& key, bool def) {
  PreferenceStore& prefs = Application::Preferences();
  // HasKey comes first so that a stored 0 reads as false even when def is true. Any positive int
  // reads as true, a negative one as false.
  return prefs.HasKey(key) ? prefs.GetInt(key, 0) > 0 : def;
}

void PlayerSetting::SetInt(const std::string& key, int value) {
  Application::Preferences().SetInt(key, value);
}

int PlayerSetting::GetInt(const std::string& key, int def) {
  return Application::Preferences().GetInt(key, def);
}

void PlayerSetting::SetFloat(const std::string& key, float value) {
  Application::Preferences().SetFloat(key, value);
}

float PlayerSetting::GetFloat(const std::string& key, float def) {
  return Application::Preferences().GetFloat(key, def);
}

bool PlayerSetting::HasKey(const std::string& key) {
  return Application::Preferences().HasKey(key);
}

void PlayerSetting::DeleteKey(const std::string& key) {
  Application::Preferences().DeleteKey(key);
}

}  // namespace ak
