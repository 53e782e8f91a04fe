// AdmobManager: the game's advertising — a banner, interstitials between battles and rewarded
// videos that pay coins — over a mobile advertising SDK, one persistent object for the whole run.
//
// The game has no advertising SDK yet, so nothing ever loads: no ad is available, ShowInterstitial
// writes a line and shows nothing, and ShowRewarded answers false at once, exactly as it does
// while no video is loaded. The configuration fields are in place for when the SDK arrives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/dont_destroy_mono_singleon.h"

namespace ak {

enum class LoadAdType { Rewarded = 0, Interstitial = 1 };

class AdmobManager : public DontDestroyMonoSingleon<AdmobManager> {
 public:
  // Seconds before the whole unit list is tried again after every id failed.
  static constexpr float RETRY_AD_DURATION = 10;
  // Seconds between the close of an interstitial and the next interstitial load.
  static constexpr float DELAY_LOAD_INTERSTITIAL = 30;

  // --- configuration, set on the scene object ---
  std::string iOSBannerId;
  std::vector<std::string> iOSInterstitialList;
  std::vector<std::string> iOSRewardedList;
  std::string androidBannerId;                       // empty: no banner
  std::vector<std::string> androidInterstitialList;  // tried in this order
  std::vector<std::string> androidRewardedList;      // tried in this order
  bool showTestSuite = false;
  bool usingTestUnit = false;

  // Adds a persistent "AdmobManager" object when there is none; returns the instance.
  static AdmobManager* CreateInstanceIfNot();

  std::string GetBannerId() const { return androidBannerId; }
  const std::vector<std::string>& GetRewardedList() const { return androidRewardedList; }
  const std::vector<std::string>& GetInterstitialList() const { return androidInterstitialList; }

  // Shows the loaded interstitial, if there is one; otherwise only writes a line.
  void ShowInterstitial();
  // Shows a rewarded video; `callback` gets true when the player earned the reward. With no
  // video loaded it gets false before this returns.
  void ShowRewarded(std::function<void(bool)> callback);
  bool IsInterstitialAvailable() const { return false; }
  bool IsRewardedAvailable() const { return false; }

  // AdmobUtils.Log: every line of the manager starts "AdmobManager# ".
  static void Log(const std::string& msg);
};

}  // namespace ak
