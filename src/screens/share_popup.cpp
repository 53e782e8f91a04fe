// SharePopup: the share button.
#include "screens/share_popup.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "platform/system/share_helper.h"
#include "screens/home_screen.h"
#include "ui/ui_controller.h"

namespace ak::UI {

// Hands the home screen's link to the platform's share helper and turns the result into a notice:
// one text for a clipboard copy, another for a failure, silence for any other result.
void SharePopup::ClickShare() {
  ShareResult result = ShareHelper::ShareText(HomeScreen::ShareLink());
  IUIController* ui = UIController::Instance();
  // The share has already been attempted here, so without a controller only the notice is lost.
  if (!ui) return;
  if (result == ShareResult::CopiedToClipboard)
    ui->NotifyText(Localize::Text(LocalizeKeys::ShareCopied));
  if (result == ShareResult::Failed) ui->NotifyText(Localize::Text(LocalizeKeys::ShareFailed));
}

}  // namespace ak::UI
