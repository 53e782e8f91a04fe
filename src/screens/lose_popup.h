// LosePopup: the end of a lost battle. It stops game time and tells the tutorial when it appears
// and when its show transition has ended. No arguments; the opener's close callback leads back
// to the map.
#pragma once

#include "ui/popup.h"

namespace ak::UI {

class LosePopup : public Popup {
 public:
  void OnShow(const ViewArgs& param) override;
  void OnShowFinish() override;
};

}  // namespace ak::UI
