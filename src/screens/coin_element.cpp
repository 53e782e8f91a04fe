// CoinElement: one read of the profile, then a subscription to its changes.
#include "screens/coin_element.h"

#include "foundation/formatter.h"
#include "platform/system/log.h"
#include "platform/ui/text.h"
#include "progression/user_data.h"
#include "progression/user_info.h"

namespace ak::UI {

void CoinElement::Start() {
  if (!txtCoin) Log::Error("CoinElement on '" + name() + "' has no txtCoin to show the coins in");
  UserData& store = UserData::Instance();
  _userInfo = store.GetOne<UserInfo>();
  if (!_userInfo) return;
  // Held by this element: the store drops the listener with the element's node, and OnDestroy
  // drops it should the component go alone, so the callback never reaches a dead element. The
  // store also delivers the stored record once, shortly after subscribing: the first fill.
  _listener = store.OnDataChange<UserInfo>(
      _userInfo->Id, [this](std::shared_ptr<UserInfo> info) { ShowCoin(info); }, this);
}

void CoinElement::OnDestroy() {
  UserData::Instance().RemoveListener(_listener);
  _listener = nullptr;
}

void CoinElement::ShowCoin(const std::shared_ptr<UserInfo>& delivered) {
  // The profile service changes the store's one cached profile in place, so the delivered record
  // is usually the one read at start. When a different instance was stored under the same id,
  // that one is the profile now; a deletion delivers nothing, and the last profile stays shown.
  if (delivered) _userInfo = delivered;
  if (txtCoin) txtCoin->text = Formatter::FormatNumber(_userInfo->Coin);
}

}  // namespace ak::UI
