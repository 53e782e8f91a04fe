// WatchVideo: the free-coins action. Shows a rewarded video; when the player watched it to the
// end it adds CommonDefine::VideoReward coins and shows them counting up in IncreaseCoinPopup.
// It reports success in every case, paid or not (closed early, none available).
#pragma once

#include "progression/user_action.h"

namespace ak {

class WatchVideo final : public UserAction {
 protected:
  void OnExecute() override;
};

}  // namespace ak
