// NotEnoughCoinPopup: shown when a purchase finds the coins short; it says so and offers a
// rewarded video for free coins, like VideoRewardPopup.
#pragma once

#include "platform/core/object.h"
#include "ui/popup.h"

namespace ak {
class Text;
}

namespace ak::UI {

class NotEnoughCoinPopup : public Popup {
 public:
  Ref<Text> Message;
  void OnShow(const ViewArgs& param) override;
  void WatchVideo();
};

}  // namespace ak::UI
