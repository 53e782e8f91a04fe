// AdmobManager: the instance and the show requests.
#include "ads/admob_manager.h"

#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

AdmobManager* AdmobManager::CreateInstanceIfNot() {
  if (!instance) Node::Create("AdmobManager")->AddComponent<AdmobManager>();
  return instance.get();
}

// Without an SDK nothing is ever loaded, so both requests take their not-loaded path.
void AdmobManager::ShowInterstitial() {
  Log("ShowInterstitial,NotLoaded");
}

void AdmobManager::ShowRewarded(std::function<void(bool)> callback) {
  Log("ShowRewarded,NotLoaded");
  if (callback) callback(false);
}

void AdmobManager::Log(const std::string& msg) {
  ::ak::Log::Info("AdmobManager# " + msg);
}

}  // namespace ak
