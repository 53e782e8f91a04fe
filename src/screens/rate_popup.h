// RatePopup: the rating prompt the home screen shows from its queue. Its argument is the queued
// action's completion callback; however the popup is closed, the callback runs once after the
// popup has closed, so the home screen goes on with its next queued action. The rate button
// counts the acceptance in the profile and, once closed, opens this app's store page.
//
// Arguments: (completion callback, an Action, or nothing).
#pragma once

#include <string>

#include "ui/popup.h"

namespace ak::UI {

class RatePopup : public Popup {
 public:
  void OnShow(const ViewArgs& param) override;
  void OnHide() override;

  // The rate button.
  void Rate();

  // The page Rate opens: the Android store's app-details page of this app.
  static std::string StoreLink();

 private:
  Action _done;
};

}  // namespace ak::UI
