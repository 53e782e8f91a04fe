// The rewarded-video action.
#include "progression/watch_video.h"

#include "ads/admob_manager.h"
#include "definitions/game_define.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"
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

namespace {

void Tell(const char* key) {
  if (IUIController* ui = UIController::Instance()) ui->NotifyText(Localize::Instance().Get(key));
}

}  // namespace

void WatchVideo::OnExecute() {
  auto self = std::static_pointer_cast<WatchVideo>(shared_from_this());
  AdmobManager* ads = AdmobManager::CreateInstanceIfNot();
  // A video that cannot start pays nothing, as one closed early: the player is told which.
  if (!ads->IsRewardedAvailable())
    Tell(AdSdk::Current() ? LocalizeKeys::VideoNotReady : LocalizeKeys::VideoAdsOff);
  bool started = ads->IsRewardedAvailable();
  ads->ShowRewarded([self, started](bool earned) {
    if (earned) {
      UserInfoService::Instance().IncreaseCoin(CommonDefine::VideoReward);
      if (IUIController* ui = UIController::Instance())
        ui->ShowPopup(ViewType{"IncreaseCoinPopup", ViewKind::Popup},
                      ViewArgs{int32_t{CommonDefine::VideoReward}});
    } else if (started) {
      Tell(LocalizeKeys::RewardNotPaid);
    }
    self->Success();
  });
}

}  // namespace ak
