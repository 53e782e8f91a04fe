// Unlock: the stage cell's look on the map and its play button.
#include "battle/unlock.h"

#include <string>

#include "platform/core/node.h"
#include "progression/user_data_service.h"
#include "ui/ui_controller.h"

namespace ak {

void Unlock::UpdateUI() {
  bool open = UserDataService::Instance().IsUnlockStage(numberlevel);
  if (levelLock) levelLock->SetActive(!open);
  if (unLock) unLock->SetActive(open);
  if (open && TextNumber) TextNumber->text = std::to_string(numberlevel);
  if (cleared) cleared->SetActive(UserDataService::Instance().IsUnlockStage(numberlevel + 1));
}

void Unlock::playLevel() {
  if (!UserDataService::Instance().IsUnlockStage(numberlevel)) return;
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  // The play screen is reached by its registry name: the battle does not depend on the screens.
  ui->SwitchScreen(ViewType{"PlayScreen", ViewKind::Screen}, ViewArgs{Ref<Unlock>(this)});
}

}  // namespace ak
