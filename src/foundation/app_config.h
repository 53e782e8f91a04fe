// AppConfig: the application's configured addresses — the reachability probe and its time-out,
// the store pages the share text links to, the maker's page and the privacy policy — read from
// the text resource "content/app.json" at start-up.
#pragma once

#include <string>

#include "foundation/service.h"

namespace ak {

class Resources;

struct AppConfigValues {
  std::string checkInternetUrl = "https://example.com/";
  float checkInternetTimeout = 5;  // seconds
  std::string androidStoreHost = "https://play.google.com";
  std::string iosStoreHost = "https://apps.apple.com";
  std::string iosAppId = "";
  std::string moreGamesUrl = "";
  std::string privacyPolicyUrl = "";
};

class AppConfig : public Service<AppConfig> {
 public:
  static constexpr const char* File = "content/app.json";

  // Reads and checks the file; on an error the values stay as they were and `why` says which
  // file and field is wrong.
  bool Load(const Resources& resources, std::string* why);
  // The same over the file's text.
  bool Parse(const std::string& text, std::string* why);

  const AppConfigValues& values() const { return _values; }
  void Set(AppConfigValues values) { _values = std::move(values); }

 private:
  AppConfigValues _values;
};

}  // namespace ak
