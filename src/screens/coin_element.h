// CoinElement: the coin counter overlay. When it first becomes active it finds the player's
// profile in the data store and shows its coins, grouped the player's way, every time the
// profile is stored — the screens never update it themselves.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "ui/element.h"

namespace ak {
class EventListener;
class Text;
class UserInfo;
}  // namespace ak

namespace ak::UI {

class CoinElement : public Element {
 public:
  Ref<Text> txtCoin;

 protected:
  // Without a profile in the store (start-up has not made one) the counter stays as designed.
  void Start() override;
  // Ends the subscription. The store's own unbinding waits for the node's destruction, and the
  // component may go alone.
  void OnDestroy() override;

 private:
  void ShowCoin(const std::shared_ptr<UserInfo>& delivered);

  // The profile read at start; replaced by any other instance the store delivers later.
  std::shared_ptr<UserInfo> _userInfo;
  std::shared_ptr<EventListener> _listener;
};

}  // namespace ak::UI
