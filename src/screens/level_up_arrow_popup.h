// LevelUpArrowPopup: the current arrow level beside the next one, the price and the gain; its
// buy button runs the LevelUpArrow purchase and, once it succeeds, closes and refreshes the top
// bar that opened it. Argument: (the opening TopElement, as Ref<TopElement>).
#pragma once

#include "platform/core/object.h"
#include "ui/popup.h"

namespace ak {
class Image;
class Text;
}  // namespace ak

namespace ak::UI {

class TopElement;

class LevelUpArrowPopup : public Popup {
 public:
  Ref<Image> LeftIcon;
  Ref<Image> RightIcon;
  Ref<Text> Level1;
  Ref<Text> Level2;
  Ref<Text> TextCost;
  Ref<Text> TextDesc;

  void OnShow(const ViewArgs& param) override;
  void UpdateIcon();
  void Upgrade();

 private:
  Ref<TopElement> _topElement;
};

}  // namespace ak::UI
