// Reading content/app.json.
#include "foundation/app_config.h"

#include <nlohmann/json.hpp>

#include "platform/core/resources.h"
#include "platform/system/json_text.h"
#include "platform/system/url_opener.h"

namespace ak {
namespace {}  // namespace

// `why` is written without a null test, here and in Parse, so the caller must pass a real string.
bool AppConfig::Load(const Resources& resources, std::string* why) {
  std::optional<std::string> text = resources.LoadText(File);
  if (!text) {
    *why = std::string(File) + ": the file is missing from " + resources.assetsRoot();
    return false;
  }
  return Parse(*text, why);
}

// Fields are collected in a local `values` and reach _values only after the last check, so a bad
// field late in the file cannot leave a half-updated configuration.
bool AppConfig::Parse(const std::string& text, std::string* why) {
  std::string error;
  std::optional<nlohmann::json> parsed =
      ParseJsonText<nlohmann::json>(text, {.uniqueKeys = true}, &error);
  // An array such as [1] parses but is refused here, because the lookups below need an object.
  if (!parsed || !parsed->is_object()) {
    *why = std::string(File) + ": " + (parsed ? "not a JSON object" : "not valid JSON: " + error);
    return false;
  }
  const nlohmann::json& json = *parsed;
  AppConfigValues values;
  // Checks one required field and copies it out; missing, not a string and not openable share one
  // message.
  auto url = [&](const char* field, std::string* out) {
    auto it = json.find(field);
    if (it == json.end() || !it->is_string() || !UrlOpener::IsOpenableUrl(it->get<std::string>())) {
      *why = std::string(File) + ": field '" + field + "' must be an http or https URL";
      return false;
    }
    *out = it->get<std::string>();
    return true;
  };
  // The || chain stops at the first failure, so `why` names the first bad field in this order.
  if (!url("checkInternetUrl", &values.checkInternetUrl) ||
      !url("androidStoreHost", &values.androidStoreHost) ||
      !url("iosStoreHost", &values.iosStoreHost) || !url("moreGamesUrl", &values.moreGamesUrl) ||
      !url("privacyPolicyUrl", &values.privacyPolicyUrl))
    return false;
  // The type test must precede get<double>(), which throws on a text. Both limits are accepted:
  // 0.001 and 60 pass.
  auto timeout = json.find("checkInternetTimeout");
  // The probe hands curl whole milliseconds, where 0 means no time-out at all.
  if (timeout == json.end() || !timeout->is_number() || !(timeout->get<double>() >= 0.001) ||
      timeout->get<double>() > 60) {
    *why = std::string(File) +
           ": field 'checkInternetTimeout' must be a number of seconds from 0.001 to 60";
    return false;
  }
  values.checkInternetTimeout = timeout->get<float>();
  // Only the type is checked, so an empty text passes; the field itself must be present.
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
