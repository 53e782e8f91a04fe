// UserDataService: the profile rules, the first profile and the migration.
#include "progression/user_data_service.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "foundation/action_util.h"
#include "foundation/guid_helper.h"
#include "foundation/player_setting.h"
#include "foundation/saturating.h"
#include "platform/system/log.h"
#include "progression/user_data.h"

namespace ak {

std::shared_ptr<UserInfo> UserDataService::GetUserInfo() {
  return UserData::Instance().GetOne<UserInfo>();
}

std::shared_ptr<UserInfo> UserDataService::RequireUserInfo(const char* operation) {
  std::shared_ptr<UserInfo> info = GetUserInfo();
  if (!info)
    throw std::logic_error(std::string("UserDataService::") + operation +
                           ": there is no profile yet; start-up creates it (InitUserInfo) once "
                           "the store is ready");
  return info;
}

void UserDataService::PutUserInfo(const std::shared_ptr<UserInfo>& info, Callback onSuccess) {
  UserData::Instance().Put(info, std::move(onSuccess));
}

void UserDataService::InitUserInfo(Callback onSuccess) {
  if (GetUserInfo()) {
    ActionUtil::Execute(onSuccess);
    return;
  }
  auto info = std::make_shared<UserInfo>();
  info->Id = GuidHelper::NewGuid();
  info->Coin = DefaultCoin;
  auto ice = std::make_shared<UserSkill>();
  ice->Id = GuidHelper::NewGuid();
  ice->Type = Skill::ice;
  ice->Level = 0;
  // The rows are in the cache as soon as the batch is queued; the start goes on without waiting
  // for the disk (a write that fails is told by the store's own notice and saved again later).
  DataService::DataBatch batch = UserData::Instance().NewDataBatch();
  batch.Put(info);
  batch.Put(ice);
  batch.Execute();
  ActionUtil::Execute(onSuccess);
}

// --- the previous version's progress -------------------------------------------------------------

void UserDataService::CheckMigrateFromVer12(Callback onSuccess) {
  MigrateUnlockStage([this, onSuccess = std::move(onSuccess)] {
    int coin = GetOldCoin();
    if (coin <= 0) {  // a zero or negative old balance leaves its key in place
      ActionUtil::Execute(onSuccess);
      return;
    }
    // The old key goes only once the coins are in the database: removed earlier, a write that
    // failed or a quit before the commit would lose them for good. The flag commits with the
    // coins, so a start that ended between the commit and the key's removal (a quit, a kill)
    // finds the flag and only removes the key.
    UserData& store = UserData::Instance();
    if (store.HasFlag(OldCoinMigratedFlag)) {
      RemoveOldCoin();
      ActionUtil::Execute(onSuccess);
      return;
    }
    std::shared_ptr<UserInfo> info = RequireUserInfo("CheckMigrateFromVer12");
    info->Coin = info->Coin > INT32_MAX - coin ? INT32_MAX : info->Coin + coin;
    store.PutFlagged(info, OldCoinMigratedFlag, [this, onSuccess] {
      RemoveOldCoin();
      ActionUtil::Execute(onSuccess);
    });
  });
}

void UserDataService::MigrateUnlockStage(Callback onSuccess) {
  std::shared_ptr<UserInfo> info = RequireUserInfo("MigrateUnlockStage");
  int maxStage = info->MaxStage;
  for (int i = 0; i < OldStageCount; ++i)
    if (PlayerSetting::HasKey(StarKey + std::to_string(i))) maxStage = i + 1;
  if (info->MaxStage < maxStage) {
    info->MaxStage = maxStage;
    PutUserInfo(info, std::move(onSuccess));
    return;
  }
  ActionUtil::Execute(onSuccess);
}

int UserDataService::GetOldCoin() {
  return PlayerSetting::HasKey(MoneyKey) ? PlayerSetting::GetInt(MoneyKey, 0) : 0;
}

void UserDataService::RemoveOldCoin() {
  PlayerSetting::DeleteKey(MoneyKey);
}

// --- stages and coins --------------------------------------------------------------------------

bool UserDataService::IsUnlockStage(int stage) {
  return RequireUserInfo("IsUnlockStage")->MaxStage + 1 >= stage;
}

void UserDataService::ClearStage(int stage, Callback onSuccess) {
  std::shared_ptr<UserInfo> info = RequireUserInfo("ClearStage");
  if (info->MaxStage < stage) {
    info->MaxStage = stage;
    PutUserInfo(info, std::move(onSuccess));
    return;
  }
  ActionUtil::Execute(onSuccess);
}

void UserDataService::IncreaseCoin(int num, Callback onSuccess) {
  std::shared_ptr<UserInfo> info = RequireUserInfo("IncreaseCoin");
  info->Coin = SaturatingAdd(info->Coin, num);
  PutUserInfo(info, std::move(onSuccess));
}

void UserDataService::UnlockAll(Callback onSuccess) {
  std::shared_ptr<UserInfo> info = RequireUserInfo("UnlockAll");
  info->MaxStage = TotalStage;
  DataService::DataBatch batch = UserData::Instance().NewDataBatch();
  batch.Put(info);
  batch.Execute(std::move(onSuccess));
}

void UserDataService::UpdateInfo(const UpdateCallback& onUpdate, Callback onSuccess) {
  std::shared_ptr<UserInfo> info = RequireUserInfo("UpdateInfo");
  if (onUpdate) onUpdate(info);
  PutUserInfo(info, std::move(onSuccess));
}

// --- skills ------------------------------------------------------------------------------------

std::shared_ptr<UserSkill> UserDataService::GetUserSkill(Skill skill) {
  for (const std::shared_ptr<UserSkill>& record : UserData::Instance().GetAll<UserSkill>())
    if (record->Type == skill) return record;
  return nullptr;
}

bool UserDataService::IsUnlockSkill(Skill skill) {
  return GetUserSkill(skill) != nullptr;
}

int UserDataService::GetSkillLevel(Skill skill) {
  std::shared_ptr<UserSkill> record = GetUserSkill(skill);
  // The level comes from the stored text; one outside the table must not read past it.
  return record ? std::clamp(record->Level, 0, MaxSkillLevel) : 0;
}

bool UserDataService::IsMaxSkillLevel(Skill skill) {
  std::shared_ptr<UserSkill> record = GetUserSkill(skill);
  return record && record->Level >= MaxSkillLevel;
}

float UserDataService::GetSkillCoolDownTime(Skill skill) {
  return SkillCoolDownTime[static_cast<size_t>(GetSkillLevel(skill))];
}

// --- arrows and archers ------------------------------------------------------------------------

bool UserDataService::IsMaxArrowLevel() {
  std::shared_ptr<UserInfo> info = RequireUserInfo("IsMaxArrowLevel");
  if (!_arrowLevelCount) {
    Log::Error(
        "UserDataService::IsMaxArrowLevel: the arrow catalogue is not known yet "
        "(SetArrowLevelCount); treating the arrow as at its top level");
    return true;
  }
  return info->ArrowLevel >= _arrowLevelCount() - 1;
}

float UserDataService::GetArrowDamage() {
  float level = static_cast<float>(RequireUserInfo("GetArrowDamage")->ArrowLevel);
  return BaseArrowDamage * std::pow(ArrowDamageFactor, level);
}

bool UserDataService::IsMaxArcher() {
  return RequireUserInfo("IsMaxArcher")->MoreArcher > 1;
}

}  // namespace ak
