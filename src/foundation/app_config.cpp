// Reading content/app.json.
#include "foundation/app_config.h"

#include <nlohmann/json.hpp>

#include "platform/core/resources.h"

namespace ak {
namespace {

bool IsWebUrl(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

bool AppConfig::Load(const Resources& resources, std::string* why) {
  std::optional<std::string> text = resources.LoadText(File);
  if (!text) {
    *why = std::string(File) + ": the file is missing from " + resources.assetsRoot();
    return false;
  }
  return Parse(*text, why);
}

bool AppConfig::Parse(const std::string& text, std::string* why) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    *why = std::string(File) + ": not a JSON object";
    return false;
  }
  AppConfigValues values;
  auto url = [&](const char* field, std::string* out) {
    auto it = json.find(field);
    if (it == json.end() || !it->is_string() || !IsWebUrl(it->get<std::string>())) {
      *why = std::string(File) + ": field '" + field + "' must be an http or https URL";
      return false;
    }
    *out = it->get<std::string>();
    return true;
  };
  if (!url("checkInternetUrl", &values.checkInternetUrl) ||
      !url("androidStoreHost", &values.androidStoreHost) ||
      !url("iosStoreHost", &values.iosStoreHost) || !url("moreGamesUrl", &values.moreGamesUrl) ||
      !url("privacyPolicyUrl", &values.privacyPolicyUrl))
    return false;
  auto timeout = json.find("checkInternetTimeout");
  if (timeout == json.end() || !timeout->is_number() || timeout->get<double>() <= 0 ||
      timeout->get<double>() > 60) {
    *why =
        std::string(File) + ": field 'checkInternetTimeout' must be a number of seconds in (0, 60]";
    return false;
  }
  values.checkInternetTimeout = timeout->get<float>();
  auto appId = json.find("iosAppId");
  if (appId == json.end() || !appId->is_string()) {
    *why = std::string(File) + ": field 'iosAppId' must be a text";
    return false;
  }
  values.iosAppId = appId->get<std::string>();
  _values = std::move(values);
  return true;
}

}  // namespace ak
