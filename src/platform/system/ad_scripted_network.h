// ScriptedAdNetwork: an ad network for tests. Each load of a unit id succeeds or fails as the
// test scripted it (unscripted loads succeed), every load is written down, and a shown ad stays
// open until the test finishes it — watched to the end (reward, then close) or closed early.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/ad_sdk.h"

namespace ak {

class ScriptedAdNetwork : public AdNetwork {
 public:
  // The next loads of `unitId` answer these results in turn; later ones answer `defaultResult`.
  void Script(const std::string& unitId, std::vector<bool> results);
  bool defaultResult = true;

  void Initialize(std::function<void()> onComplete) override;
  std::string TestUnit(AdFormat format) const override;
  void Load(const std::shared_ptr<Ad>& ad) override;
  void Show(const std::shared_ptr<Ad>& ad) override;

  // Ends the open interstitial or rewarded ad: the reward event first when `earned`, then closed.
  void Finish(bool earned);
  // The open ad fails to show instead of opening.
  bool failShow = false;

  std::vector<std::string> loads;            // unit ids, in load order
  std::vector<std::shared_ptr<Ad>> created;  // every ad that asked to load
  std::shared_ptr<Ad> open;                  // the ad on screen, if any
  int shows = 0;

 private:
  std::map<std::string, std::deque<bool>> _script;
};

}  // namespace ak
