// TopElement: the map's top bar — the arrow-upgrade button showing the current arrow's picture,
// the button that opens the skill popup and the coin button that offers a rewarded video
// (VideoRewardPopup); the coin button is added when the bar is created.
#pragma once

#include "platform/core/object.h"
#include "ui/element.h"

namespace ak {
class Image;
}

namespace ak::UI {

class TopElement : public Element {
 public:
  Ref<Image> ArrowButton;

  void OnCreate() override;
  void OnShow(const ViewArgs& data) override;
  void UpdateArrowButton();
  void OpenSkillPopup();
  void OpenVideoReward();
  // At the top arrow level a notice says so; otherwise the upgrade popup opens with this bar.
  void UpgradeArrow();
};

}  // namespace ak::UI
