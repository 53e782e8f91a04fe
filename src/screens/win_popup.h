// WinPopup: the end of a won battle. It stops game time, shows the top star rating and, once its
// show transition has ended, counts the kill number up from 0 to the battle's enemies in one
// second of real time — once nothing covers it (an interstitial shown at the same moment); it
// tells the tutorial when it appears and when the count has ended.
//
// Arguments: (the battle's number of enemies, int; without it the running battle is asked).
// The opener's close callback leads back to the map.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "ui/popup.h"

namespace ak {
class Image;
class Text;
}  // namespace ak

namespace ak::UI {

class WinPopup : public Popup {
 public:
  static constexpr float CountTime = 1;

  Ref<Image> imgStar;
  Ref<Text> enemyKiller;
  std::vector<SpritePtr> star;  // at least three; a win shows star[2]

  void OnShow(const ViewArgs& param) override;
  void OnShowFinish() override;
  // Ends a count still running, so a closed popup announces nothing more.
  void OnHide() override;

 private:
  void StartCount();
  void ShowCount(float value);
  void CountFinished();

  int _totalEnemy = 0;
  TweenHandle _count;
};

}  // namespace ak::UI
