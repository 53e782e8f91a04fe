// PlayerSetting: typed access to the persistent preference store, with defaults. Booleans are
// stored as the ints 1 and 0.
#pragma once

#include <string>

namespace ak {

class PlayerSetting {
 public:
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool def);
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int def);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float def);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
};

}  // namespace ak
