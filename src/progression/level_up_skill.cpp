// The skill level-up: the level check, the coins, then the profile and the record in one batch.
#include "progression/level_up_skill.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "datastore/data_batch.h"
#include "definitions/game_define.h"
#include "platform/system/log.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_skill.h"
#include "progression/watch_video.h"

namespace ak {

// Raises the level of an existing skill record and takes a flat price from the profile. Level and
// coins are tested before the question; on yes the profile is fetched again, while the record
// found earlier is reused, and both go to the store in one batch whose callback reports success.
void LevelUpSkill::OnExecute() {
  UserDataService& service = UserDataService::Instance();
  std::shared_ptr<UserSkill> record = service.GetUserSkill(skill);
  std::shared_ptr<UserInfo> info = service.GetUserInfo();
  if (!record || !info) {
    Log::Error(
        "LevelUpSkill: the skill is not unlocked or the profile is not loaded; nothing "
        "bought.");
    return;
  }
  // Levels 0 and 1 can still rise, so the last purchase ends at 2, the last index of
  // SkillCoolDownTime.
  if (record->Level > 1) {
    Error(Localize::Text(LocalizeKeys::AlreadyMaxLevel));
    return;
  }
  if (info->Coin < GameDefine::LevelUpSkillPrice) return ShowNotEnoughCoin();
  auto self = shared_from_this();
  Confirm(Localize::Text(LocalizeKeys::SkillLevelUpConfirm), [self, record] {
    std::shared_ptr<UserInfo> profile = UserDataService::Instance().GetUserInfo();
    if (!profile) return;
    profile->Coin -= GameDefine::LevelUpSkillPrice;
    record->Level += 1;
    DataService::DataBatch batch = UserData::Instance().NewDataBatch();
    batch.Put(profile);
    batch.Put(record);
    batch.Execute([self] {
      PlayBuy();
      self->Success();
    });
  });
}

}  // namespace ak
