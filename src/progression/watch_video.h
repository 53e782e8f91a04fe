// WatchVideo: the free-coins action. Shows a rewarded video; when the player watched it to the
// end it adds CommonDefine::VideoReward coins and shows them counting up in IncreaseCoinPopup.
// It reports success in every case, paid or not (closed early, none available).
// ShowNotEnoughCoin is the purchases' short-of-coins offer.
#pragma once

#include "progression/user_action.h"

namespace ak {

// What a purchase does when it finds the coins short: offers the free-coin video through
// NotEnoughCoinPopup, when that popup is part of the game.
void ShowNotEnoughCoin();

class WatchVideo final : public UserAction {
 protected:
  void OnExecute() override;
};

}  // namespace ak
