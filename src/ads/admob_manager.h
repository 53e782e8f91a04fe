// AdmobManager: the game's advertising — a banner, interstitials between battles and rewarded
// videos that pay coins — over the installed ad network (AdSdk), one persistent object for the
// whole run. For interstitials and rewarded videos it walks its list of unit ids until one
// fills, tries the whole list again 10 s of game time after every id failed, and keeps one ad of
// each kind loading or loaded, reloading after each use. With no network installed (ads off)
// nothing loads: ShowInterstitial does nothing and ShowRewarded answers false at once.
//
// AdmobUtils holds the loads of one id, the game-time delay and the log line "AdmobManager# ...".
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dont_destroy_mono_singleon.h"
#include "foundation/run_info.h"
#include "platform/system/ad_sdk.h"

namespace ak {

enum class LoadAdType { Rewarded = 0, Interstitial = 1 };

class AdmobUtils {
 public:
  using AdCallback = std::function<void(std::shared_ptr<Ad>)>;
  using Callback = std::function<void()>;
  // Creates the ad for `unitId`, loads it, logs ",Success" or ",Error" and calls back.
  static void LoadRewarded(const std::string& unitId, AdCallback onSuccess, Callback onError);
  static void LoadInterstitial(const std::string& unitId, AdCallback onSuccess, Callback onError);
  // `action` after `seconds` of scaled game time, not kept in the Runner's list.
  static std::shared_ptr<RunInfo> Delay(float seconds, Callback action);
  // "AdmobManager# " + msg.
  static void Log(const std::string& msg);

 private:
  static void Load(AdFormat format, const std::string& label, const std::string& unitId,
                   AdCallback onSuccess, Callback onError);
};

class AdmobManager : public DontDestroyMonoSingleon<AdmobManager> {
 public:
  using Queue = std::shared_ptr<std::deque<std::string>>;

  // Seconds before the whole unit list is tried again after every id failed.
  static constexpr float RETRY_AD_DURATION = 10;
  // Seconds between the close of an interstitial and the next interstitial load.
  static constexpr float DELAY_LOAD_INTERSTITIAL = 30;
  // Seconds of game time between a rewarded video's close and its callback.
  static constexpr float REWARD_CALLBACK_DELAY = 0.1f;

  // --- configuration, set on the scene object ---
  std::string iOSBannerId;
  std::vector<std::string> iOSInterstitialList;
  std::vector<std::string> iOSRewardedList;
  std::string androidBannerId;                       // empty: no banner
  std::vector<std::string> androidInterstitialList;  // tried in this order
  std::vector<std::string> androidRewardedList;      // tried in this order
  bool showTestSuite = false;
  bool usingTestUnit = false;

  // --- state ---
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewarded;
  std::shared_ptr<RunInfo> retryRewardedList;
  std::shared_ptr<RunInfo> retryInterstitialList;
  std::shared_ptr<BannerView> bannerView;
  bool isUserEarnedReward = false;

  // Adds a persistent "AdmobManager" object when there is none; returns the instance.
  static AdmobManager* CreateInstanceIfNot();

  // Initialises the network; once it is ready, loads what is configured.
  void Initialize();
  std::string GetBannerId() const { return androidBannerId; }
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void LoadRewardedList();
  void LoadInterstitialList();
  void LoadQueue(LoadAdType loadAdType, Queue unitIds, std::function<void()> onError);
  // Shows a rewarded video; `callback` gets true when the player earned the reward, 0.1 s of
  // game time after it closed. With no video loaded it gets false before this returns.
  void ShowRewarded(std::function<void(bool)> callback);
  // Shows the loaded interstitial, if there is one; reloads 30 s of game time after its close.
  void ShowInterstitial();
  bool IsRewardedAvailable() const;
  bool IsInterstitialAvailable() const;
  const std::vector<std::string>& GetRewardedList() const { return androidRewardedList; }
  const std::vector<std::string>& GetInterstitialList() const { return androidInterstitialList; }

  static void Log(const std::string& msg) { AdmobUtils::Log(msg); }

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace ak
