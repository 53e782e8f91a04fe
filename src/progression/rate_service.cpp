// RateService: the flag of a due rating prompt, and the localisation start-up step.
#include "progression/rate_service.h"

#include <optional>
#include <string>
#include <utility>

#include "localisation/localize.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/system/log.h"
#include "progression/user_info_service.h"
#include "ui/ui_controller.h"

namespace ak {

// Loads the localisation text and turns battle wins into a rating prompt. OnWin raises a flag in
// the stored profile and, when online, queues an action for the home screen that lowers the flag
// and opens the popup. Profile reads and writes go through UserInfoService.
void RateService::InitLocalize() {
  const Resources& resources = Engine::Current().resources();
  std::optional<std::string> text = resources.LoadText("Localize");
  if (!text) {
    Log::Error("RateService: the text resource \"Localize\" is missing from " +
               resources.assetsRoot() + "; labels show their keys.");
    return;
  }
  Localize::Instance().Init(*text, resources.TextPath("Localize"));
}

void RateService::OnWin(int stageId) {
  std::shared_ptr<UserInfo> info = GetUserInfo();
  if (!info) {
    Log::Error("RateService::OnWin: there is no profile yet; nothing is flagged.");
    return;
  }
  // Stage 15 with ClickRateCount 1 raises the flag; with 2 it does not, though a flag raised
  // earlier still counts below.
  if (_rateStages.count(stageId) > 0 && info->ClickRateCount < MaxClickRate) {
    PutUserInfo([](const std::shared_ptr<UserInfo>& profile) { profile->ShowRatePopup = true; });
  }
  // info is the shared profile that PutUserInfo changes in place, so a flag raised just above is
  // already seen here.
  if (!info->ShowRatePopup) return;
  // Calling an empty std::function throws, so it is tested first.
  if (!_internetConnected || !_internetConnected()) return;  // kept for a later win online
  IUIController* ui = UIController::Instance();
  if (!ui) return;
  // Queued, not shown: the battle returns to the map, and the prompt waits for the home screen.
  ui->QueueAction(ViewType{"HomeScreen", ViewKind::Screen}, [](Action done) {
    RateService::Instance().PutUserInfo(
        [](const std::shared_ptr<UserInfo>& profile) { profile->ShowRatePopup = false; });
    // The controller is looked up again because this runs later; without one, done is called here
    // instead of going to the popup.
    IUIController* shower = UIController::Instance();
    if (!shower) {
      if (done) done();
      return;
    }
    shower->ShowPopup(ViewType{"RatePopup", ViewKind::Popup}, ViewArgs{done});
  });
}

std::shared_ptr<UserInfo> RateService::GetUserInfo() {
  return UserInfoService::Instance().GetUserInfo();
}

void RateService::PutUserInfo(const UpdateCallback& onUpdate, Callback onSuccess) {
  UserInfoService::Instance().PutUserInfo(onUpdate, std::move(onSuccess));
}

}  // namespace ak
