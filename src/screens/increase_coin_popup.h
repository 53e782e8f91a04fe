// IncreaseCoinPopup: a coin gain counting up, shown after coins were paid out (a rewarded
// video). Arguments: (the gain, int32). It shows the whole gain at once, then counts from 0 to
// it over 0.8 s of real time and ends on the whole gain.
#pragma once

#include <cstdint>

#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "ui/popup.h"

namespace ak {
class Text;
}

namespace ak::UI {

class IncreaseCoinPopup : public Popup {
 public:
  static constexpr float CountTime = 0.8f;

  Ref<Text> txtCount;

  void OnShow(const ViewArgs& param) override;
  void OnHide() override;
  // "+ {0}" with the grouped number.
  void SetCoin(int64_t coin);

 private:
  TweenHandle _count;
};

}  // namespace ak::UI
