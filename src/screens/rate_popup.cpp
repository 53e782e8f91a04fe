// RatePopup: the kept completion callback and the rate button.
#include "screens/rate_popup.h"

#include <memory>
#include <utility>

#include "ads/analytics.h"
#include "foundation/app_config.h"
#include "foundation/saturating.h"
#include "platform/system/application.h"
#include "progression/rate_service.h"
#include "progression/user_info.h"
#include "screens/home_screen.h"

namespace ak::UI {

// Holds the completion callback from show to hide, so that whichever way the popup closes, the
// callback is released at one place. The rate button updates the profile first and then closes,
// leaving the analytics event and the store page to the close callback.
void RatePopup::OnShow(const ViewArgs& param) {
  _done = ViewArg<Action>(param, 0, nullptr);
}

void RatePopup::OnHide() {
  Popup::OnHide();
  // Emptied before the call, so a callback that shows this popup again does not have its new one
  // wiped afterwards, and a second hide finds nothing to run.
  Action done = std::move(_done);
  _done = nullptr;
  if (done) done();
}

std::string RatePopup::StoreLink() {
  return AppConfig::Instance().values().androidStoreHost +
         "/store/apps/details?id=" + Application::identifier();
}

void RatePopup::Rate() {
  RateService::Instance().PutUserInfo([](const std::shared_ptr<UserInfo>& profile) {
    // Saturating: a count at its maximum stays there instead of overflowing.
    profile->ClickRateCount = SaturatingAdd(profile->ClickRateCount, 1);
  });
  Close([] {
    Analytics::Instance().LogEvent(CommonEventLog::ClickRate);
    HomeScreen::OpenLink(StoreLink());
  });
}

}  // namespace ak::UI
