// BuyArcher: buys one more archer for BuyArcherCost. Unlike the other purchases the coins are
// tested after the confirmation.
#pragma once

#include "progression/user_action.h"

namespace ak {

class BuyArcher final : public UserAction {
 protected:
  void OnExecute() override;
};

}  // namespace ak
