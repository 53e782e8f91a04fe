// ConfirmPopup: a question with yes and no, opened by the controller's Confirm. Arguments:
// (message text, yes action or nothing, no action or nothing). The chosen action runs after the
// popup has closed; closing it any other way (the back key) runs neither.
#pragma once

#include "platform/core/object.h"
#include "ui/popup.h"

namespace ak {
class Text;
}

namespace ak::UI {

class ConfirmPopup final : public Popup {
 public:
  Ref<Text> txtMessage;
  Action onYes;
  Action onNo;

  void OnShow(const ViewArgs& data) override;
  void OnYes() { Close(onYes); }
  void OnNo() { Close(onNo); }
};

}  // namespace ak::UI
