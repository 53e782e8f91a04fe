// SharePopup: an offer to share the game's store link. Nothing in the game opens it yet; it is
// registered so that a later screen can. Its arguments are ignored.
#pragma once

#include "ui/popup.h"

namespace ak::UI {

class SharePopup : public Popup {
 public:
  void OnShow(const ViewArgs&) override {}

  // Shares the store link as text, exactly as the home screen's Share button does.
  void ClickShare();
  // Kept for the layout's second button; there is no such network to post to here.
  void ClickFacebook() {}
};

}  // namespace ak::UI
