// The skill unlock: checks, confirmation, then the coins and the new record in one batch.
#include "progression/unlock_skill.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "datastore/data_batch.h"
#include "definitions/game_define.h"
#include "definitions/global_data.h"
#include "foundation/guid_helper.h"
#include "platform/system/log.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_skill.h"
#include "progression/watch_video.h"

namespace ak {

// Sells a skill the player does not own: stage and coins are checked first, then on yes the cost
// is taken and a new record created, both stored in one batch. Success is reported from the
// batch's callback.
void UnlockSkill::OnExecute() {
  GlobalData* global = GlobalData::Instance();
  const SkillData* data = global ? global->GetSkillData(SkillType) : nullptr;
  UserDataService& service = UserDataService::Instance();
  std::shared_ptr<UserInfo> info = service.GetUserInfo();
  if (!data || !info) {
    Log::Error("UnlockSkill: the skill catalogue or the profile is not loaded; nothing bought.");
    return;
  }
  // A second record of one skill would break "one record per skill"; an owned skill is not sold
  // again.
  if (service.IsUnlockSkill(SkillType)) return;
  if (info->MaxStage < data->RequireStage) {
    Error(Localize::Text(LocalizeKeys::RequireStage, {std::to_string(data->RequireStage)}));
    return;
  }
  int cost = data->Cost;
  if (info->Coin < cost) return ShowNotEnoughCoin();
  // shared_from_this yields a UserAction pointer; the cast is needed because the lambda reads
  // SkillType, which is declared in this class.
  auto self = std::static_pointer_cast<UnlockSkill>(shared_from_this());
  Confirm(Localize::Text(LocalizeKeys::UnlockConfirm), [self, cost] {
    UserDataService& users = UserDataService::Instance();
    std::shared_ptr<UserInfo> profile = users.GetUserInfo();
    // Ownership is tested again because it may have changed while the question was open; a second
    // yes must neither charge twice nor add a second record.
    if (!profile || users.IsUnlockSkill(self->SkillType)) return;
    UserData& store = UserData::Instance();
    DataService::DataBatch batch = store.NewDataBatch();
    profile->Coin -= cost;
    batch.Put(profile);
    auto skill = std::make_shared<UserSkill>();
    skill->Id = GuidHelper::NewGuid();
    skill->Type = self->SkillType;
    skill->Level = 0;
    batch.Put(skill);
    batch.Execute([self] {
      // The caller's callback waits for this notice to close, while the sound plays as soon as the
      // notice has been requested.
      self->Success(Localize::Text(LocalizeKeys::UnlockSuccess));
      PlayBuy();
    });
  });
}

}  // namespace ak
