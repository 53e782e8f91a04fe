// UserInfoService over the UserData store.
#include "progression/user_info_service.h"

#include <stdexcept>

#include "progression/user_data.h"

namespace ak {

// Reads the one cached profile and changes it in place; both writing methods end in the store's
// Put, as IncreaseCoin is PutUserInfo with an adding callback.
std::shared_ptr<UserInfo> UserInfoService::GetUserInfo() {
  return UserData::Instance().GetOne<UserInfo>();
}

void UserInfoService::PutUserInfo(const UpdateCallback& onUpdate, Callback onSuccess) {
  std::shared_ptr<UserInfo> info = GetUserInfo();
  // Thrown before onUpdate runs, so the callback can rely on a non-null profile.
  if (!info)
    throw std::logic_error(
        "UserInfoService::PutUserInfo: there is no profile yet; start-up creates it once the "
        "store is ready");
  if (onUpdate) onUpdate(info);
  UserData::Instance().Put(info, std::move(onSuccess));
}

void UserInfoService::IncreaseCoin(int num, Callback onSuccess) {
  PutUserInfo([num](const std::shared_ptr<UserInfo>& info) { info->Coin += num; },
              std::move(onSuccess));
}

}  // namespace ak
