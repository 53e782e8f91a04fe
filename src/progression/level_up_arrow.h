// LevelUpArrow: buys the next arrow level — the next row of the arrow catalogue — once its stage
// requirement is met, for that row's cost.
#pragma once

#include "progression/user_action.h"

namespace ak {

class LevelUpArrow final : public UserAction {
 protected:
  void OnExecute() override;
};

}  // namespace ak
