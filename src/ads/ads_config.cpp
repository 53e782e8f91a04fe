// The ads file, the on/off switch and the start-up of advertising.
#include "ads/ads_config.h"

#include <nlohmann/json.hpp>

#include "ads/admob_manager.h"
#include "ads/house_ad_view.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/system/application.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"

namespace ak {
namespace {

using nlohmann::json;

// Turns the ads file into an AdsConfig and starts advertising from it. Small readers check one
// optional field each: an absent key keeps the default, a wrong value fails with a reason, and
// Parse gives up at the first failure. StartAds installs a network, or none, and then creates the
// manager if there is none yet. The network goes in first because the manager asks AdSdk for it
// when it starts.
bool ReadString(const json& j, const char* key, std::string& out, std::string* why) {
  if (!j.contains(key)) return true;
  if (!j[key].is_string()) {
    if (why) *why = std::string(AdsConfig::File) + ": \"" + key + "\" must be a string";
    return false;
  }
  out = j[key].get<std::string>();
  return true;
}

bool ReadList(const json& j, const char* key, std::vector<std::string>& out, std::string* why) {
  if (!j.contains(key)) return true;
  bool ok = j[key].is_array();
  // The order of the tests matters: get<std::string>() throws on another type, so it runs only
  // after is_string(). An empty id is refused, an empty list is accepted.
  if (ok)
    for (const json& item : j[key]) ok = ok && item.is_string() && !item.get<std::string>().empty();
  if (!ok) {
    if (why) *why = std::string(AdsConfig::File) + ": \"" + key + "\" must be a list of unit ids";
    return false;
  }
  out = j[key].get<std::vector<std::string>>();
  return true;
}

bool ReadSeconds(const json& j, const char* key, float& out, std::string* why) {
  if (!j.contains(key)) return true;
  // Both ends are allowed. The range is checked as a double, before narrowing: 600.00001 is
  // refused here, though as a float it would round to 600.
  if (!j[key].is_number() || j[key].get<double>() < 0 || j[key].get<double>() > 600) {
    if (why)
      *why = std::string(AdsConfig::File) + ": \"" + key + "\" must be seconds from 0 to 600";
    return false;
  }
  out = j[key].get<float>();
  return true;
}

}  // namespace

std::optional<AdsConfig> AdsConfig::Parse(const std::string& text, std::string* why) {
  std::string error;
  std::optional<json> parsed = ParseJsonText<json>(text, {.uniqueKeys = true}, &error);
  // Valid JSON that is not an object, such as [], fails too, with its own reason, because the
  // lookups below go by key.
  if (!parsed || !parsed->is_object()) {
    if (why)
      *why = std::string(File) + ": " + (parsed ? "not a JSON object" : "not valid JSON: " + error);
    return std::nullopt;
  }
  const json& j = *parsed;
  AdsConfig c;
  std::vector<std::string> failing;
  // The chain stops at the first failing reader, so `why` names the first bad field in this order.
  if (!ReadString(j, "bannerId", c.bannerId, why) ||
      !ReadList(j, "interstitialList", c.interstitialList, why) ||
      !ReadList(j, "rewardedList", c.rewardedList, why) ||
      !ReadList(j, "failingUnits", failing, why) ||
      !ReadSeconds(j, "interstitialCloseAfter", c.network.interstitialCloseAfter, why) ||
      !ReadSeconds(j, "rewardedLength", c.network.rewardedLength, why))
    return std::nullopt;
  if (j.contains("usingTestUnit")) {
    if (!j["usingTestUnit"].is_boolean()) {
      if (why) *why = std::string(File) + ": \"usingTestUnit\" must be true or false";
      return std::nullopt;
    }
    c.usingTestUnit = j["usingTestUnit"].get<bool>();
  }
  if (j.contains("testUnits")) {
    const json& t = j["testUnits"];
    if (!t.is_object() || !ReadString(t, "banner", c.network.testBanner, why) ||
        !ReadString(t, "interstitial", c.network.testInterstitial, why) ||
        !ReadString(t, "rewarded", c.network.testRewarded, why)) {
      // A failing reader has already filled `why`, so an empty one means that \"testUnits\" itself
      // is not an object. This needs `why` to be empty when Parse is called, as it is in StartAds.
      if (why && why->empty()) *why = std::string(File) + ": \"testUnits\" must be an object";
      return std::nullopt;
    }
  }
  c.network.failingUnits.insert(failing.begin(), failing.end());
  return c;
}

bool AdsConfig::Enabled() {
  if (_commandLine) return *_commandLine;
  // Only a stored 1 turns ads off; a missing preference or any other number leaves them on.
  return Application::Preferences().GetInt(AdsOffKey, 0) != 1;
}

void StartAds(const Resources& resources) {
  // Stays at its defaults on each path that turns ads off, so the manager is still created, but
  // with no unit ids.
  AdsConfig config;
  if (!AdsConfig::Enabled()) {
    AdSdk::Install(nullptr);
    Log::Info("AdmobManager# Ads are off");
  } else if (std::optional<std::string> text = resources.LoadText(AdsConfig::File); !text) {
    AdSdk::Install(nullptr);
    Log::Error(std::string(AdsConfig::File) + " is missing; ads are off");
  } else {
    std::string why;
    std::optional<AdsConfig> parsed = AdsConfig::Parse(*text, &why);
    if (!parsed) {
      AdSdk::Install(nullptr);
      Log::Error(why + "; ads are off");
    } else {
      config = *parsed;
      AdSdk::Install(std::make_shared<DesktopAdNetwork>(config.network,
                                                        std::make_shared<HouseAdPresenterView>()));
    }
  }
  // A repeated call replaces the network but keeps the existing manager and the ids it was given.
  if (AdmobManager::Instance()) return;
  BuildScope build;  // the configuration before the manager wakes
  auto* manager = Node::Create("AdmobManager")->AddComponent<AdmobManager>();
  manager->androidBannerId = config.bannerId;
  manager->androidInterstitialList = config.interstitialList;
  manager->androidRewardedList = config.rewardedList;
  manager->usingTestUnit = config.usingTestUnit;
}

}  // namespace ak
