// IncreaseCoinPopup: the count-up.
#include "screens/increase_coin_popup.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"

#include "foundation/easings.h"
#include "foundation/formatter.h"
#include "platform/ui/text.h"
#include "ui/tween_util.h"

namespace ak::UI {

void IncreaseCoinPopup::OnShow(const ViewArgs& param) {
  const int32_t gain = ViewArg<int32_t>(param, 0);
  SetCoin(gain);
  _count.Kill();
  Ref<IncreaseCoinPopup> self(this);
  _count = TweenUtil::Value(
      0, static_cast<float>(gain), CountTime, &Easings::Linear,
      [self](float value) {
        if (self) self->SetCoin(static_cast<int64_t>(value));  // toward zero
      },
      // A float holds large gains only roughly, so the last step shows the gain itself.
      [self, gain] {
        if (self) self->SetCoin(gain);
      });
}

void IncreaseCoinPopup::OnHide() {
  _count.Kill();
  Popup::OnHide();
}

void IncreaseCoinPopup::SetCoin(int64_t coin) {
  if (txtCount)
    txtCount->text = Localize::Text(LocalizeKeys::CoinGain, {Formatter::FormatNumber(coin)});
}

}  // namespace ak::UI
