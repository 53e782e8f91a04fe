// UserInfoService: the small profile service of the rewarded video and the play screen — read the
// shared profile, change it and store it, add coins. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service.h"
#include "progression/user_info.h"

namespace ak {

class UserInfoService : public Service<UserInfoService> {
 public:
  using Callback = std::function<void()>;
  using UpdateCallback = std::function<void(const std::shared_ptr<UserInfo>&)>;

  // The cached profile itself; null before start-up has created it.
  std::shared_ptr<UserInfo> GetUserInfo();
  // Calls onUpdate on the profile when it is set, then stores the profile.
  void PutUserInfo(const UpdateCallback& onUpdate, Callback onSuccess = nullptr);
  void IncreaseCoin(int num, Callback onSuccess = nullptr);
};

}  // namespace ak
