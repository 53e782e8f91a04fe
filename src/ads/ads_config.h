// AdsConfig: the advertising set-up — unit ids, test units and the house network's failing units
// and countdowns, read from "content/ads.json" — and the switch that turns ads off: the
// preference "AdsOff" (1 = off) in the settings file, overridden for one run by `--ads on|off`.
// StartAds installs the desktop house-ad network (or none when ads are off) and creates the
// configured AdmobManager; the free-coin popups are the screens' own to register.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/ad_desktop_network.h"

namespace ak {

class Resources;

struct AdsConfig {
  static constexpr const char* File = "content/ads.json";
  static constexpr const char* AdsOffKey = "AdsOff";

  std::string bannerId;
  std::vector<std::string> interstitialList;
  std::vector<std::string> rewardedList;
  bool usingTestUnit = false;
  DesktopAdConfig network;

  // Parses the file's text; on an error returns nothing and `why` names the field.
  static std::optional<AdsConfig> Parse(const std::string& text, std::string* why);

  // The command line's choice for this run, if any.
  static void SetCommandLine(std::optional<bool> enabled) { _commandLine = enabled; }
  // The command line's choice, else the stored preference; on by default.
  static bool Enabled();

 private:
  static inline std::optional<bool> _commandLine;
};

// Start-up of advertising; a missing or bad ads file is logged and leaves ads off.
void StartAds(const Resources& resources);

}  // namespace ak
