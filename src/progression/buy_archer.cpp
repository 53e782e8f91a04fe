// The archer purchase.
#include "progression/buy_archer.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "definitions/game_define.h"
#include "foundation/formatter.h"
#include "progression/user_data_service.h"
#include "progression/watch_video.h"

namespace ak {

// Sells one extra archer: asks with the price shown, then reads the profile afresh, tests the
// coins and lets UpdateInfo change and store it. Success is reported straight after, and the
// captured self keeps the action alive until the player answers.
void BuyArcher::OnExecute() {
  auto self = shared_from_this();
  Confirm(Localize::Text(LocalizeKeys::BuyArcherConfirm,
                         {Formatter::FormatNumber(GameDefine::BuyArcherCost)}),
          [self] {
            UserDataService& service = UserDataService::Instance();
            std::shared_ptr<UserInfo> info = service.GetUserInfo();
            if (!info) return;
            // A balance equal to the price passes and ends at 0; a smaller one stops before
            // anything changes.
            if (info->Coin < GameDefine::BuyArcherCost) return ShowNotEnoughCoin();
            service.UpdateInfo([](const std::shared_ptr<UserInfo>& profile) {
              profile->Coin -= GameDefine::BuyArcherCost;
              profile->MoreArcher += 1;
            });
            // The write is not waited for: the cached profile already holds the change.
            PlayBuy();
            self->Success();
          });
}

}  // namespace ak
