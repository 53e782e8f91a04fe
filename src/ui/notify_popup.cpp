// NotifyPopup: taking the message and the OK action.
#include "ui/notify_popup.h"

#include <string>

#include "platform/ui/text.h"

namespace ak::UI {

void NotifyPopup::OnShow(const ViewArgs& data) {
  if (txtMessage) txtMessage->text = ViewArg<std::string>(data, 0);
  onOk = ViewArg<Action>(data, 1);
}

}  // namespace ak::UI
