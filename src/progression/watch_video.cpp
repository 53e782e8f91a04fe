// The rewarded-video action.
#include "progression/watch_video.h"

#include "ads/admob_manager.h"
#include "battle/game_define.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "progression/user_info_service.h"
#include "screens/increase_coin_popup.h"
#include "screens/not_enough_coin_popup.h"
#include "ui/ui_controller.h"

namespace ak {

void ShowNotEnoughCoin() {
  IUIController* ui = UIController::Instance();
  if (!ui || !Engine::Current().resources().LoadPrefab("Popup/NotEnoughCoinPopup")) return;
  ui->ShowPopup<UI::NotEnoughCoinPopup>();
}

void WatchVideo::OnExecute() {
  auto self = std::static_pointer_cast<WatchVideo>(shared_from_this());
  AdmobManager::CreateInstanceIfNot()->ShowRewarded([self](bool earned) {
    if (earned) {
      UserInfoService::Instance().IncreaseCoin(CommonDefine::VideoReward);
      if (IUIController* ui = UIController::Instance())
        ui->ShowPopup<UI::IncreaseCoinPopup>(ViewArgs{int32_t{CommonDefine::VideoReward}});
    }
    self->Success();
  });
}

}  // namespace ak
