// The advertising SDK as the game sees it: a network that initialises, and ads made for a unit id
// — banners, interstitials and rewarded videos — that load, report themselves loaded, show and are
// destroyed. Every event (loaded, failed to load, opening, closed, failed to show, user earned
// reward) reaches its handler on the main thread during a later frame, never inside the call that
// caused it; a destroyed ad hears nothing more.
//
//   auto ad = AdSdk::Current()->CreateRewarded("unit");
//   ad->OnAdLoaded = [] { ... };
//   ad->LoadAd();
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ak {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

class AdNetwork;

class Ad : public std::enable_shared_from_this<Ad> {
 public:
  using Handler = std::function<void()>;
  using ErrorHandler = std::function<void(const std::string& message)>;

  Ad(std::weak_ptr<AdNetwork> network, AdFormat format, std::string unitId);

  Handler OnAdLoaded;
  ErrorHandler OnAdFailedToLoad;
  Handler OnAdOpening;
  Handler OnAdClosed;
  ErrorHandler OnAdFailedToShow;
  Handler OnUserEarnedReward;  // rewarded videos only

  AdFormat format() const { return _format; }
  const std::string& unitId() const { return _unitId; }

  // Starts loading with an empty request; a second load while one is in flight is ignored.
  void LoadAd();
  // Loaded and not yet shown or destroyed.
  bool IsLoaded() const { return _loaded && !_destroyed; }
  // Interstitials and rewarded videos are shown once; a banner is shown and hidden at will.
  void Show();
  void Hide();
  void Destroy();
  bool destroyed() const { return _destroyed; }
  bool visible() const { return _visible; }

  // --- the network's side: each queues the event for the main thread ---
  void NotifyLoaded();
  void NotifyFailedToLoad(const std::string& message);
  void NotifyOpening();
  void NotifyClosed();
  void NotifyFailedToShow(const std::string& message);
  void NotifyUserEarnedReward();

 private:
  void Deliver(std::function<void(Ad&)> event);

  std::weak_ptr<AdNetwork> _network;  // an ad outliving its network does nothing
  AdFormat _format;
  std::string _unitId;
  bool _loading = false;
  bool _loaded = false;
  bool _shown = false;
  bool _visible = false;
  bool _destroyed = false;
};

using BannerView = Ad;
using InterstitialAd = Ad;
using RewardedAd = Ad;

// One advertising network, always owned by a shared_ptr (AdSdk keeps the installed one). Its ads
// hold it weakly: once it is gone they neither load nor show.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  virtual ~AdNetwork() = default;
  // `onComplete` runs on the main thread once the network is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // A smart-size banner at the bottom of the screen.
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId);
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId);
  // The network's published test unit of a format.
  virtual std::string TestUnit(AdFormat format) const = 0;

  // --- called by Ad ---
  virtual void Load(const std::shared_ptr<Ad>& ad) = 0;
  virtual void Show(const std::shared_ptr<Ad>& ad) = 0;
  virtual void Hide(const std::shared_ptr<Ad>&) {}
  virtual void Destroy(const std::shared_ptr<Ad>&) {}
};

// The installed network; none means ads are off and nothing is shown.
class AdSdk {
 public:
  static void Install(std::shared_ptr<AdNetwork> network);
  static AdNetwork* Current() { return _network.get(); }

 private:
  static inline std::shared_ptr<AdNetwork> _network;
};

}  // namespace ak
