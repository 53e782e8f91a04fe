// RateService: decides when the game asks the player to rate it. Winning one of the chosen
// stages raises the profile's ShowRatePopup flag, unless the player has already accepted the
// prompt MaxClickRate times. It also loads the localisation table at start-up.
//
// The prompt itself (queued on the home screen while the device is online) joins with the home
// screen and the rating popup; until then the flag is raised and kept.
#pragma once

#include <functional>
#include <memory>
#include <set>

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
  // Called on every won battle with the stage's number.
  void OnWin(int stageId);

  // The shared profile; null before start-up has created it.
  std::shared_ptr<UserInfo> GetUserInfo();
  // Changes the profile in place through onUpdate and stores it.
  void PutUserInfo(const UpdateCallback& onUpdate, Callback onSuccess = nullptr);

  const std::set<int>& rateStages() const { return _rateStages; }

 private:
  std::set<int> _rateStages{5, 15, 25};
};

}  // namespace ak
