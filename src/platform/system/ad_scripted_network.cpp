// The scripted network's answers.
#include "platform/system/ad_scripted_network.h"

#include "platform/core/engine.h"

namespace ak {

void ScriptedAdNetwork::Script(const std::string& unitId, std::vector<bool> results) {
  std::deque<bool>& queue = _script[unitId];
  // Appends, so a second call for the same unit lengthens the results still waiting instead of
  // replacing them.
  queue.insert(queue.end(), results.begin(), results.end());
}

void ScriptedAdNetwork::Initialize(std::function<void()> onComplete) {
  if (!onComplete) return;
  Engine::Current().dispatcher().Post(std::move(onComplete));
}

std::string ScriptedAdNetwork::TestUnit(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner:
      return "test-banner";
    case AdFormat::Interstitial:
      return "test-interstitial";
    case AdFormat::Rewarded:
      return "test-rewarded";
  }
  return "test";
}

void ScriptedAdNetwork::Load(const std::shared_ptr<Ad>& ad) {
  loads.push_back(ad->unitId());
  created.push_back(ad);
  bool ok = defaultResult;
  auto it = _script.find(ad->unitId());
  // A used-up queue stays in the map, so it is checked for emptiness too. After Script("a",
  // {false}), the first load of "a" fails and the second takes defaultResult.
  if (it != _script.end() && !it->second.empty()) {
    ok = it->second.front();
    it->second.pop_front();
  }
  if (ok)
    ad->NotifyLoaded();
  else
    ad->NotifyFailedToLoad("No fill");
}

void ScriptedAdNetwork::Show(const std::shared_ptr<Ad>& ad) {
  // Banners are neither counted in shows nor kept in open, so Finish has no effect on them.
  if (ad->format() == AdFormat::Banner) return;
  ++shows;
  if (failShow) {
    ad->NotifyFailedToShow("Scripted failure");
    return;
  }
  open = ad;
  ad->NotifyOpening();
}

void ScriptedAdNetwork::Finish(bool earned) {
  if (!open) return;
  // The local keeps the ad alive while open is already empty, so a second Finish does nothing.
  std::shared_ptr<Ad> ad = std::move(open);
  open.reset();
  if (earned) ad->NotifyUserEarnedReward();
  ad->NotifyClosed();
}

}  // namespace ak
