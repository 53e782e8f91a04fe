// The not-enough-coin popup.
#include "screens/not_enough_coin_popup.h"

#include <memory>

#include "definitions/game_define.h"
#include "foundation/formatter.h"
#include "platform/ui/text.h"
#include "progression/user_action.h"
#include "progression/watch_video.h"

namespace ak::UI {

void NotEnoughCoinPopup::OnShow(const ViewArgs&) {
  if (Message)
    Message->text =
        UserAction::Format(MessageFormat, Formatter::FormatNumber(CommonDefine::VideoReward));
}

void NotEnoughCoinPopup::WatchVideo() {
  std::make_shared<ak::WatchVideo>()->Execute(nullptr);
}

}  // namespace ak::UI
