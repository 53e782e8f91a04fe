// RateService: decides when the game asks the player to rate it. Winning one of the chosen
// stages raises the profile's ShowRatePopup flag, unless the player has already accepted the
// prompt MaxClickRate times. While the flag is raised, every win made online (as of the last
// reachability probe) queues the prompt on the home screen: when the home screen next runs its
// queue, the flag is stored false and the rating popup shown. Offline the flag is kept for a
// later win. It also loads the localisation table at start-up.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "foundation/service.h"
#include "progression/user_info.h"

namespace ak {

class RateService : public Service<RateService> {
 public:
  using Callback = std::function<void()>;
  using UpdateCallback = std::function<void(const std::shared_ptr<UserInfo>&)>;

  static constexpr int MaxClickRate = 2;

  // Reads the text resource "Localize" and hands it to the localisation service. A missing
  // resource is one error line and leaves the service uninitialised.
  void InitLocalize();
  // Called on every won battle with the stage's number: flags and queues the prompt.
  void OnWin(int stageId);

  // The shared profile; null before start-up has created it.
  std::shared_ptr<UserInfo> GetUserInfo();
  // Changes the profile in place through onUpdate and stores it.
  void PutUserInfo(const UpdateCallback& onUpdate, Callback onSuccess = nullptr);

  const std::set<int>& rateStages() const { return _rateStages; }

  // What the last reachability probe found. The start-up wires it to the application
  // controller; unwired, the game counts as offline.
  void SetInternetCheck(std::function<bool()> connected) {
    _internetConnected = std::move(connected);
  }

 private:
  std::set<int> _rateStages{5, 15, 25};
  std::function<bool()> _internetConnected;
};

}  // namespace ak
