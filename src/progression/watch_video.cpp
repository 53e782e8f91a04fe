// The rewarded-video action.
#include "progression/watch_video.h"

#include "ads/admob_manager.h"
#include "definitions/game_define.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "progression/user_info_service.h"
#include "ui/ui_controller.h"

namespace ak {

// The popups are named, not included: the screens sit above the actions that show them.

void ShowNotEnoughCoin() {
  IUIController* ui = UIController::Instance();
  if (!ui || !Engine::Current().resources().LoadPrefab("Popup/NotEnoughCoinPopup")) return;
  ui->ShowPopup(ViewType{"NotEnoughCoinPopup", ViewKind::Popup}, ViewArgs{});
}

void WatchVideo::OnExecute() {
  auto self = std::static_pointer_cast<WatchVideo>(shared_from_this());
  AdmobManager::CreateInstanceIfNot()->ShowRewarded([self](bool earned) {
    if (earned) {
      UserInfoService::Instance().IncreaseCoin(CommonDefine::VideoReward);
      if (IUIController* ui = UIController::Instance())
        ui->ShowPopup(ViewType{"IncreaseCoinPopup", ViewKind::Popup},
                      ViewArgs{int32_t{CommonDefine::VideoReward}});
    }
    self->Success();
  });
}

}  // namespace ak
