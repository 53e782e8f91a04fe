// TopElement: the map's top bar — the arrow-upgrade button showing the current arrow's picture,
// and the button that opens the skill popup.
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

  void OnShow(const ViewArgs& data) override;
  void UpdateArrowButton();
  void OpenSkillPopup();
  // At the top arrow level a notice says so; otherwise the upgrade popup opens with this bar.
  void UpgradeArrow();
};

}  // namespace ak::UI
