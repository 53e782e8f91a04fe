// NotifyPopup: a message with OK, opened by the controller's Notify. Arguments: (message text,
// OK action or nothing). Notify passes nothing as the OK action and hands its own callback to
// ShowPopup instead, so that callback runs however the popup is closed.
#pragma once

#include "platform/core/object.h"
#include "ui/popup.h"

namespace ak {
class Text;
}

namespace ak::UI {

class NotifyPopup final : public Popup {
 public:
  Ref<Text> txtMessage;
  Action onOk;

  void OnShow(const ViewArgs& data) override;
  void OnOk() { Close(onOk); }
};

}  // namespace ak::UI
