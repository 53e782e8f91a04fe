// UserDataService: the rules over the player's profile (UserInfo) and unlocked skills (UserSkill)
// in the UserData store — creating the first profile, migrating the previous version's progress
// from the preference store, the questions the battle and the screens ask, and the simple changes.
//
// Every change takes the shared cached profile, changes it in place and hands it to the store,
// which takes its stored text at once and writes it on its worker: a read right after a change
// sees the new value before the write has finished. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "definitions/skill.h"
#include "foundation/service.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"

namespace ak {

class UserDataService : public Service<UserDataService> {
 public:
  using Callback = std::function<void()>;
  using UpdateCallback = std::function<void(const std::shared_ptr<UserInfo>&)>;

  // The game-rule values these rules need.
  static constexpr int32_t DefaultCoin = 500;
  static constexpr int32_t TotalStage = 69;
  static constexpr int32_t MaxSkillLevel = 2;
  static constexpr float BaseArrowDamage = 1.0f;
  static constexpr float ArrowDamageFactor = 1.5f;
  // Seconds of recharge, indexed by skill level.
  static constexpr std::array<float, MaxSkillLevel + 1> SkillCoolDownTime{10.0f, 7.5f, 5.0f};

  // The previous version's preference keys: the coin balance, and "star0" … "star99", present
  // when old stage i + 1 was cleared.
  static constexpr const char* MoneyKey = "coin";
  static constexpr const char* StarKey = "star";
  static constexpr int OldStageCount = 100;
  // The store flag committed with the migrated coins: once it is set they are never added again,
  // whenever the old key's removal is cut short.
  static constexpr uint32_t OldCoinMigratedFlag = 1;

  // The cached profile itself; null before start-up has created it.
  std::shared_ptr<UserInfo> GetUserInfo();
  void PutUserInfo(const std::shared_ptr<UserInfo>& info, Callback onSuccess = nullptr);
  // Creates the first profile (500 coins, the ice skill at level 0) when there is none. It is in
  // the cache, and onSuccess has run, before the call returns; its write follows on the worker.
  void InitUserInfo(Callback onSuccess = nullptr);
  // Carries the previous version's cleared stages and coins over, once; onSuccess when done.
  void CheckMigrateFromVer12(Callback onSuccess = nullptr);
  void MigrateUnlockStage(Callback onSuccess = nullptr);
  int GetOldCoin();
  void RemoveOldCoin();

  bool IsUnlockStage(int stage);
  void ClearStage(int stage, Callback onSuccess = nullptr);
  void IncreaseCoin(int num, Callback onSuccess = nullptr);

  bool IsUnlockSkill(Skill skill);
  std::shared_ptr<UserSkill> GetUserSkill(Skill skill);
  int GetSkillLevel(Skill skill);
  bool IsMaxSkillLevel(Skill skill);
  float GetSkillCoolDownTime(Skill skill);

  bool IsMaxArrowLevel();
  float GetArrowDamage();
  bool IsMaxArcher();

  void UnlockAll(Callback onSuccess = nullptr);
  void UpdateInfo(const UpdateCallback& onUpdate, Callback onSuccess = nullptr);

  // How many rows the arrow catalogue has (its top level is that count − 1). The catalogue's
  // holder sets this when it loads; until then no arrow level counts as the top.
  void SetArrowLevelCount(std::function<int()> count) { _arrowLevelCount = std::move(count); }

 private:
  // The profile, for the rules that cannot be answered without one. Start-up creates it before
  // any screen asks; a caller that comes earlier gets a clear error instead of a null profile.
  std::shared_ptr<UserInfo> RequireUserInfo(const char* operation);

  std::function<int()> _arrowLevelCount;
};

}  // namespace ak
