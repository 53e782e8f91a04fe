// The house-ad network: fills, failures and the hand-over to the presenter.
#include "platform/system/ad_desktop_network.h"

#include "platform/core/engine.h"
#include "platform/system/log.h"

namespace ak {

DesktopAdNetwork::DesktopAdNetwork(DesktopAdConfig config,
                                   std::shared_ptr<HouseAdPresenter> presenter)
    : _config(std::move(config)), _presenter(std::move(presenter)) {}

// The callback is posted to the engine's dispatcher rather than called from here; without a
// callback no engine is needed.
void DesktopAdNetwork::Initialize(std::function<void()> onComplete) {
  if (onComplete) Engine::Current().dispatcher().Post(std::move(onComplete));
}

std::string DesktopAdNetwork::TestUnit(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner:
      return _config.testBanner;
    case AdFormat::Interstitial:
      return _config.testInterstitial;
    case AdFormat::Rewarded:
      return _config.testRewarded;
  }
  return {};
}

// The outcome is reported before Load returns, so the ad's listeners must be ready by then.
void DesktopAdNetwork::Load(const std::shared_ptr<Ad>& ad) {
  if (_config.failingUnits.count(ad->unitId()))
    ad->NotifyFailedToLoad("No house ad for " + ad->unitId());
  else
    ad->NotifyLoaded();
}

void DesktopAdNetwork::Show(const std::shared_ptr<Ad>& ad) {
  if (!_presenter) {
    ad->NotifyFailedToShow("No presenter for house ads");
    return;
  }
  // A banner is simply switched on and returns here, without the opening and closed notifications.
  if (ad->format() == AdFormat::Banner) {
    _presenter->Banner(ad->unitId(), true);
    return;
  }
  float seconds =
      ad->format() == AdFormat::Rewarded ? _config.rewardedLength : _config.interstitialCloseAfter;
  // The presenter's callback holds the ad weakly, so it does not keep it alive; if the ad is gone
  // by then, neither reward nor close is reported.
  std::weak_ptr<Ad> weak = ad;
  bool rewarded = ad->format() == AdFormat::Rewarded;
  // Sent before Present, so opening precedes closed even if the presenter finishes at once.
  ad->NotifyOpening();
  _presenter->Present(ad->format(), ad->unitId(), seconds, [weak, rewarded](bool completed) {
    std::shared_ptr<Ad> shown = weak.lock();
    if (!shown) return;
    // The reward comes before the close. A rewarded ad that was not completed reports only the
    // close.
    if (rewarded && completed) shown->NotifyUserEarnedReward();
    shown->NotifyClosed();
  });
}

void DesktopAdNetwork::Hide(const std::shared_ptr<Ad>& ad) {
  if (_presenter && ad->format() == AdFormat::Banner) _presenter->Banner(ad->unitId(), false);
}

// Only a banner is taken down; a full-screen ad already handed over is left to the presenter.
void DesktopAdNetwork::Destroy(const std::shared_ptr<Ad>& ad) {
  if (_presenter && ad->format() == AdFormat::Banner) _presenter->Banner(ad->unitId(), false);
}

}  // namespace ak
