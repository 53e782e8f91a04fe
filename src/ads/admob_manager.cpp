// AdmobManager and AdmobUtils: the unit walks, the retries, the show requests and the banner.
#include "ads/admob_manager.h"

#include "foundation/runner.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

// --- AdmobUtils ---

void AdmobUtils::Load(AdFormat format, const std::string& label, const std::string& unitId,
                      AdCallback onSuccess, Callback onError) {
  std::string msg = label + "," + unitId;
  AdNetwork* network = AdSdk::Current();
  // With no network the error callback runs inside this call, so a LoadQueue walk falls through
  // its remaining ids at once.
  if (!network) {
    Log(msg + ",Error");
    if (onError) onError();
    return;
  }
  std::shared_ptr<Ad> ad = format == AdFormat::Rewarded ? network->CreateRewarded(unitId)
                                                        : network->CreateInterstitial(unitId);
  std::weak_ptr<Ad> weak = ad;
  // The ad holds its own handlers, so they hold it weakly; the queued event keeps it alive.
  ad->OnAdLoaded = [weak, msg, onSuccess] {
    Log(msg + ",Success");
    std::shared_ptr<Ad> loaded = weak.lock();
    if (onSuccess && loaded) onSuccess(loaded);
  };
  ad->OnAdFailedToLoad = [msg, onError](const std::string&) {
    Log(msg + ",Error");
    if (onError) onError();
  };
  // The handlers are in place before the load starts, so even a result delivered during LoadAd
  // reaches them.
  ad->LoadAd();
}

void AdmobUtils::LoadRewarded(const std::string& unitId, AdCallback onSuccess, Callback onError) {
  Load(AdFormat::Rewarded, "LoadRewarded", unitId, std::move(onSuccess), std::move(onError));
}

void AdmobUtils::LoadInterstitial(const std::string& unitId, AdCallback onSuccess,
                                  Callback onError) {
  Load(AdFormat::Interstitial, "LoadInterstitial", unitId, std::move(onSuccess),
       std::move(onError));
}

// The returned handle is what the list loaders stop to cancel a waiting retry. The delays after an
// ad closes drop it, so those cannot be cancelled and check their manager ref instead.
std::shared_ptr<RunInfo> AdmobUtils::Delay(float seconds, Callback action) {
  return Runner::Delay(seconds, std::move(action), true);
}

// The call is fully qualified because plain Log in here names this function, not the logging
// class.
void AdmobUtils::Log(const std::string& msg) {
  ::ak::Log::Info("AdmobManager# " + msg);
}

// --- AdmobManager ---

AdmobManager* AdmobManager::CreateInstanceIfNot() {
  // The result is read back from `instance`, so this depends on the component registering itself
  // there as it is added.
  if (!instance) Node::Create("AdmobManager")->AddComponent<AdmobManager>();
  return instance.get();
}

void AdmobManager::Start() {
  Initialize();
}

void AdmobManager::OnDestroy() {
  // Only the registered instance takes its banner down; a duplicate manager leaves without doing
  // anything.
  if (instance.get() != this) return;
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
}

void AdmobManager::Initialize() {
  AdNetwork* network = AdSdk::Current();
  if (!network) return;
  // The ref tests false once the manager is destroyed, so a network that becomes ready late does
  // nothing. The other callbacks in this class use the same guard.
  Ref<AdmobManager> self(this);
  network->Initialize([self] {
    if (!self) return;
    // An empty list is not loaded at all: its queue would fail at once and schedule a retry every
    // 10 s.
    if (!self->androidRewardedList.empty()) self->LoadRewardedList();
    if (!self->androidInterstitialList.empty()) self->LoadInterstitialList();
    if (!self->androidBannerId.empty()) self->RequestBanner();
  });
}

void AdmobManager::RequestBanner() {
  AdNetwork* network = AdSdk::Current();
  if (!network) return;
  // The old banner goes before the id is looked at, so a call with an empty id and no test units
  // just removes it.
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
  if (androidBannerId.empty() && !usingTestUnit) return;
  std::string id = usingTestUnit ? network->TestUnit(AdFormat::Banner) : androidBannerId;
  bannerView = network->CreateBanner(id);
  bannerView->LoadAd();
  bannerView->Show();
}

void AdmobManager::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdmobManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdmobManager::LoadRewardedList() {
  rewarded.reset();
  // A call from elsewhere may find a retry still waiting; stopping it keeps that retry from
  // starting another walk later.
  if (retryRewardedList) {
    retryRewardedList->Stop();
    retryRewardedList.reset();
  }
  // The walk pops ids from a copy, so the configured list stays whole for the next try. It is
  // shared because each step's callback carries the same queue on.
  auto queue = std::make_shared<std::deque<std::string>>(androidRewardedList.begin(),
                                                         androidRewardedList.end());
  Ref<AdmobManager> self(this);
  LoadQueue(LoadAdType::Rewarded, queue, [self] {
    if (self)
      self->retryRewardedList = AdmobUtils::Delay(RETRY_AD_DURATION, [self] {
        if (self) self->LoadRewardedList();
      });
  });
}

void AdmobManager::LoadInterstitialList() {
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  if (retryInterstitialList) {
    retryInterstitialList->Stop();
    retryInterstitialList.reset();
  }
  auto queue = std::make_shared<std::deque<std::string>>(androidInterstitialList.begin(),
                                                         androidInterstitialList.end());
  Ref<AdmobManager> self(this);
  LoadQueue(LoadAdType::Interstitial, queue, [self] {
    if (self)
      self->retryInterstitialList = AdmobUtils::Delay(RETRY_AD_DURATION, [self] {
        if (self) self->LoadInterstitialList();
      });
  });
}

// Tries the first id and, on failure, calls itself with the same queue one id shorter. With A and
// B both failing it loads A, then B, then finds the queue empty and runs onError, which schedules
// the retry. A fill ends the walk and leaves the later ids untried.
void AdmobManager::LoadQueue(LoadAdType loadAdType, Queue unitIds, std::function<void()> onError) {
  if (!unitIds || unitIds->empty()) {
    if (onError) onError();
    return;
  }
  std::string id = unitIds->front();
  unitIds->pop_front();
  Ref<AdmobManager> self(this);
  auto next = [self, loadAdType, unitIds, onError] {
    if (self) self->LoadQueue(loadAdType, unitIds, onError);
  };
  AdNetwork* network = AdSdk::Current();
  if (loadAdType == LoadAdType::Interstitial) {
    // The test unit replaces the id but not the count: three configured ids still give up to three
    // attempts, all at the test unit.
    if (usingTestUnit && network) id = network->TestUnit(AdFormat::Interstitial);
    AdmobUtils::LoadInterstitial(
        id,
        [self](std::shared_ptr<Ad> ad) {
          if (self) self->interstitial = std::move(ad);
        },
        next);
  } else {
    if (usingTestUnit && network) id = network->TestUnit(AdFormat::Rewarded);
    AdmobUtils::LoadRewarded(
        id,
        [self](std::shared_ptr<Ad> ad) {
          if (self) self->rewarded = std::move(ad);
        },
        next);
  }
}

bool AdmobManager::IsRewardedAvailable() const {
  return rewarded && rewarded->IsLoaded();
}

bool AdmobManager::IsInterstitialAvailable() const {
  return interstitial && interstitial->IsLoaded();
}

void AdmobManager::ShowInterstitial() {
  if (!IsInterstitialAvailable()) {
    Log("ShowInterstitial,NotLoaded");
    return;
  }
  Ref<AdmobManager> self(this);
  // The shown ad stays in `interstitial` through the 30 s wait, until LoadInterstitialList
  // destroys it.
  interstitial->OnAdClosed = [self] {
    AdmobUtils::Delay(DELAY_LOAD_INTERSTITIAL, [self] {
      if (self) self->LoadInterstitialList();
    });
  };
  interstitial->Show();
}

void AdmobManager::ShowRewarded(std::function<void(bool)> callback) {
  if (!IsRewardedAvailable()) {
    Log("ShowRewarded,NotLoaded");
    if (callback) callback(false);
    return;
  }
  // Cleared before each show, so a reward earned in an earlier video cannot pay for this one.
  isUserEarnedReward = false;
  Ref<AdmobManager> self(this);
  rewarded->OnUserEarnedReward = [self] {
    if (self) self->isUserEarnedReward = true;
  };
  rewarded->OnAdClosed = [self, callback] {
    // The flag is read 0.1 s after the close, not at the close, so a reward event that arrives
    // just behind it still counts. If the manager is gone by then, the callback does not run.
    AdmobUtils::Delay(REWARD_CALLBACK_DELAY, [self, callback] {
      if (!self) return;
      if (callback) callback(self->isUserEarnedReward);
      self->LoadRewardedList();
    });
  };
  rewarded->Show();
}

}  // namespace ak
