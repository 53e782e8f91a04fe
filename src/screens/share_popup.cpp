// SharePopup: the share button.
#include "screens/share_popup.h"

#include "platform/system/share_helper.h"
#include "screens/home_screen.h"
#include "ui/ui_controller.h"

namespace ak::UI {

void SharePopup::ClickShare() {
  ShareResult result = ShareHelper::ShareText(HomeScreen::ShareLink());
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  if (result == ShareResult::CopiedToClipboard) ui->NotifyText(HomeScreen::ShareCopiedNotice);
  if (result == ShareResult::Failed) ui->NotifyText(HomeScreen::ShareFailedNotice);
}

}  // namespace ak::UI
