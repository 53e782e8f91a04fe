// VideoRewardPopup: offers a rewarded video for free coins ("+ 1,000"); its video button runs the
// WatchVideo action, which pays and shows IncreaseCoinPopup above it. Opened by the top bar's
// coin button. RegisterVideoRewardPopups adds the templates of this popup and of
// NotEnoughCoinPopup.
#pragma once

#include "platform/core/object.h"
#include "ui/popup.h"

namespace ak {
class Text;
void RegisterVideoRewardPopups();
}  // namespace ak

namespace ak::UI {

class VideoRewardPopup : public Popup {
 public:
  Ref<Text> txtCount;
  void OnShow(const ViewArgs& param) override;
  // The video button.
  void WatchVideo();

 protected:
  void Start() override;
};

}  // namespace ak::UI
