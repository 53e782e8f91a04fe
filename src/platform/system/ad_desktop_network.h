// DesktopAdNetwork: the desktop build's house-ad network. Loads answer on the next frame; the
// units named in `failingUnits` never fill, so the manager's fall-back order shows in the log.
// Showing an ad hands it to the presenter, which draws it: an interstitial card that can be
// closed once its countdown ran out, a rewarded video whose countdown must run to the end to pay
// (closing it early pays nothing), and a banner strip.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/system/ad_sdk.h"

namespace ak {

struct DesktopAdConfig {
  std::string testBanner = "house-test-banner";
  std::string testInterstitial = "house-test-interstitial";
  std::string testRewarded = "house-test-rewarded";
  std::set<std::string> failingUnits;
  float interstitialCloseAfter = 3;  // seconds of real time before the card can be closed
  float rewardedLength = 5;          // seconds of real time the video runs
};

// Draws the house ads. `Present` shows an interstitial or rewarded ad and calls `onEnd` once,
// with true when a rewarded video ran to the end; `Banner` shows or hides the strip.
class HouseAdPresenter {
 public:
  virtual ~HouseAdPresenter() = default;
  virtual void Present(AdFormat format, const std::string& unitId, float seconds,
                       std::function<void(bool completed)> onEnd) = 0;
  virtual void Banner(const std::string& unitId, bool visible) = 0;
};

class DesktopAdNetwork : public AdNetwork {
 public:
  DesktopAdNetwork(DesktopAdConfig config, std::shared_ptr<HouseAdPresenter> presenter);

  void Initialize(std::function<void()> onComplete) override;
  std::string TestUnit(AdFormat format) const override;
  void Load(const std::shared_ptr<Ad>& ad) override;
  void Show(const std::shared_ptr<Ad>& ad) override;
  void Hide(const std::shared_ptr<Ad>& ad) override;
  void Destroy(const std::shared_ptr<Ad>& ad) override;

  const DesktopAdConfig& config() const { return _config; }

 private:
  DesktopAdConfig _config;
  std::shared_ptr<HouseAdPresenter> _presenter;
};

}  // namespace ak
