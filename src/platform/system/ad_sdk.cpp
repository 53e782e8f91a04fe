// Ads: their state and the main-thread delivery of their events.
#include "platform/system/ad_sdk.h"

#include "platform/core/engine.h"

namespace ak {

Ad::Ad(std::weak_ptr<AdNetwork> network, AdFormat format, std::string unitId)
    : _network(std::move(network)), _format(format), _unitId(std::move(unitId)) {}

void Ad::LoadAd() {
  std::shared_ptr<AdNetwork> network = _network.lock();
  // Ignored calls return without an event, so a caller waiting on a handler hears nothing from a
  // destroyed ad or one whose network is gone.
  if (_destroyed || _loading || _loaded || !network) return;
  // Stays set until the queued result is delivered, not merely until the network answers, so
  // repeated calls in between start no second load.
  _loading = true;
  network->Load(shared_from_this());
}

void Ad::Show() {
  std::shared_ptr<AdNetwork> network = _network.lock();
  if (_destroyed || !network) return;
  // A banner skips the loaded and shown checks: it may be shown before its load has finished, and
  // again after Hide.
  if (_format == AdFormat::Banner) {
    _visible = true;
    network->Show(shared_from_this());
    return;
  }
  if (!_loaded || _shown) {
    NotifyFailedToShow("The ad is not loaded");
    return;
  }
  // Nothing clears _shown, so an interstitial or rewarded ad refuses a second Show even if it was
  // loaded again.
  _shown = true;
  _loaded = false;
  network->Show(shared_from_this());
}

void Ad::Hide() {
  std::shared_ptr<AdNetwork> network = _network.lock();
  if (_destroyed || !network || _format != AdFormat::Banner) return;
  _visible = false;
  network->Hide(shared_from_this());
}

void Ad::Destroy() {
  if (_destroyed) return;
  // Set before the network is told, so events already queued are dropped on delivery and a nested
  // Destroy returns at once.
  _destroyed = true;
  _loaded = false;
  _visible = false;
  if (std::shared_ptr<AdNetwork> network = _network.lock()) network->Destroy(shared_from_this());
}

void Ad::Deliver(std::function<void(Ad&)> event) {
  // The queued event keeps the ad alive until it is delivered, so a load in flight needs no
  // other owner.
  auto run = [ad = shared_from_this(), event = std::move(event)] {
    // Tested at delivery rather than when queued, since the ad may be destroyed in between.
    if (!ad->_destroyed) event(*ad);
  };
  // Posted even from the main thread, so no handler runs inside the call that caused it.
  if (Engine* engine = Engine::TryCurrent()) engine->dispatcher().Post(std::move(run));
}

void Ad::NotifyLoaded() {
  // The flags change inside the queued event, so IsLoaded turns true in the same step that calls
  // OnAdLoaded.
  Deliver([](Ad& ad) {
    ad._loading = false;
    ad._loaded = true;
    if (ad.OnAdLoaded) ad.OnAdLoaded();
  });
}

void Ad::NotifyFailedToLoad(const std::string& message) {
  // The message is captured by value because the caller's string may be gone when the event runs.
  Deliver([message](Ad& ad) {
    ad._loading = false;
    if (ad.OnAdFailedToLoad) ad.OnAdFailedToLoad(message);
  });
}

void Ad::NotifyOpening() {
  Deliver([](Ad& ad) {
    if (ad.OnAdOpening) ad.OnAdOpening();
  });
}

void Ad::NotifyClosed() {
  Deliver([](Ad& ad) {
    if (ad.OnAdClosed) ad.OnAdClosed();
  });
}

void Ad::NotifyFailedToShow(const std::string& message) {
  Deliver([message](Ad& ad) {
    if (ad.OnAdFailedToShow) ad.OnAdFailedToShow(message);
  });
}

void Ad::NotifyUserEarnedReward() {
  Deliver([](Ad& ad) {
    if (ad.OnUserEarnedReward) ad.OnUserEarnedReward();
  });
}

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& unitId) {
  // The weak pointer is empty unless a shared_ptr already owns the network, and an ad made with an
  // empty one neither loads nor shows.
  return std::make_shared<Ad>(weak_from_this(), AdFormat::Banner, unitId);
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<Ad>(weak_from_this(), AdFormat::Interstitial, unitId);
}

std::shared_ptr<RewardedAd> AdNetwork::CreateRewarded(const std::string& unitId) {
  return std::make_shared<Ad>(weak_from_this(), AdFormat::Rewarded, unitId);
}

void AdSdk::Install(std::shared_ptr<AdNetwork> network) {
  _network = std::move(network);
}

}  // namespace ak
