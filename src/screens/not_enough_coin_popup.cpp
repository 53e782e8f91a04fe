// The not-enough-coin popup.
#include "screens/not_enough_coin_popup.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include <memory>

#include "definitions/game_define.h"
#include "foundation/formatter.h"
#include "platform/ui/text.h"
#include "progression/watch_video.h"

namespace ak::UI {

// Puts the formatted video reward into the message, if that label is set, and starts the rewarded
// video on request.
void NotEnoughCoinPopup::OnShow(const ViewArgs&) {
  if (Message)
    Message->text = Localize::Text(LocalizeKeys::NotEnoughCoin,
                                   {Formatter::FormatNumber(CommonDefine::VideoReward)});
}

void NotEnoughCoinPopup::WatchVideo() {
  // No callback is passed, so nothing in this class reacts to the outcome.
  std::make_shared<ak::WatchVideo>()->Execute(nullptr);
}

}  // namespace ak::UI
