// The rewarded-video action.
#include "progression/watch_video.h"

#include "ads/admob_manager.h"
#include "battle/game_define.h"
#include "progression/user_info_service.h"
#include "screens/increase_coin_popup.h"
#include "ui/ui_controller.h"

namespace ak {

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
