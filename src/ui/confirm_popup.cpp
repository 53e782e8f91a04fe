// ConfirmPopup: taking the question and the two answers.
#include "ui/confirm_popup.h"

#include <string>

#include "platform/ui/text.h"

namespace ak::UI {

void ConfirmPopup::OnShow(const ViewArgs& data) {
  if (txtMessage) txtMessage->text = ViewArg<std::string>(data, 0);
  onYes = ViewArg<Action>(data, 1);
  onNo = ViewArg<Action>(data, 2);
}

}  // namespace ak::UI
