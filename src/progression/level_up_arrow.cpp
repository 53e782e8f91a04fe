// The arrow upgrade's checks, in the order the rules give them.
#include "progression/level_up_arrow.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "definitions/game_define.h"
#include "definitions/global_data.h"
#include "foundation/formatter.h"
#include "platform/system/log.h"
#include "progression/user_data_service.h"
#include "progression/watch_video.h"

namespace ak {

// Checks the level, the stage and then the coins against the next catalogue row, asks for
// confirmation, and charges the profile fetched when the player agrees. The sound and the success
// report wait for the store's callback.
void LevelUpArrow::OnExecute() {
  GlobalData* data = GlobalData::Instance();
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  if (!data || !info) {
    Log::Error("LevelUpArrow: the arrow catalogue or the profile is not loaded; nothing bought.");
    return;
  }
  const auto& rows = data->ArrowDataList;
  // With 10 rows the top level is 9: level 8 may still buy row 9, level 9 stops here. The cast
  // keeps the comparison signed, since a negative level turned unsigned would pass for the top.
  if (info->ArrowLevel >= static_cast<int>(rows.size()) - 1) {
    Error(Localize::Text(LocalizeKeys::AlreadyMaxLevel));
    return;
  }
  // A damaged profile's negative level reads row 0, not memory before the table.
  const ArrowData& row = rows[std::max(0, info->ArrowLevel + 1)];
  int cost = row.Cost;
  if (info->MaxStage < row.RequireStage) {
    Error(Localize::Text(LocalizeKeys::RequireStage, {std::to_string(row.RequireStage)}));
    return;
  }
  if (info->Coin < cost) return ShowNotEnoughCoin();
  auto self = shared_from_this();
  Confirm(Localize::Text(LocalizeKeys::LevelUpArrowConfirm, {Formatter::FormatNumber(cost)}),
          [self, cost] {
            // The price charged is the one shown: cost is captured by value, as this lambda can
            // outlive the call.
            UserDataService& service = UserDataService::Instance();
            std::shared_ptr<UserInfo> profile = service.GetUserInfo();
            if (!profile) return;
            profile->Coin -= cost;
            profile->ArrowLevel += 1;
            service.PutUserInfo(profile, [self] {
              PlayBuy();
              self->Success();
            });
          });
}

}  // namespace ak
