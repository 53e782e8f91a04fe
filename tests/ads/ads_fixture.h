// AdsTest: the battle screens' headless world with the scripted ad network installed and the
// free-coin popups registered; Manager builds an ad manager with the given units and lets it
// initialise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "platform/system/ad_scripted_network.h"
#include "screens/screens_fixture.h"
#include "screens/video_reward_popup.h"

namespace ak::test {

using Ids = std::vector<std::string>;

class AdsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    network = std::make_shared<ScriptedAdNetwork>();
    AdSdk::Install(network);
    RegisterVideoRewardPopups();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    AdSdk::Install(nullptr);
    ScreensTest::TearDown();
  }

  struct Units {
    Ids rewarded = {};
    Ids interstitial = {};
    std::string banner = {};
    bool usingTestUnit = false;
  };
  AdmobManager* Manager(const Units& units) {
    AdmobManager* manager = nullptr;
    {
      BuildScope build;
      manager = Node::Create("AdmobManager")->AddComponent<AdmobManager>();
      manager->androidRewardedList = units.rewarded;
      manager->androidInterstitialList = units.interstitial;
      manager->androidBannerId = units.banner;
      manager->usingTestUnit = units.usingTestUnit;
    }
    Run(0.1f);  // Start, the network's start-up and the first walks
    return manager;
  }
  // The manager with one rewarded unit that fills.
  AdmobManager* RewardedReady() {
    AdmobManager* manager = Manager({.rewarded = {"r"}});
    EXPECT_TRUE(manager->IsRewardedAvailable());
    return manager;
  }
  size_t Loads(const std::string& id) const {
    return static_cast<size_t>(std::count(network->loads.begin(), network->loads.end(), id));
  }

  std::shared_ptr<ScriptedAdNetwork> network;
};

}  // namespace ak::test
