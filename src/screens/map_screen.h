// MapScreen: the horizontally scrolling map of the stage cells, reached from the home screen and,
// after every battle, from the battle's way home. Each showing starts game time again (an end
// popup left it at 0), plays the home music a frame later, refreshes every cell's locked or
// unlocked look, shows the top bar and the coin counter, tells the tutorial the map is up, shows
// the buy-archer button unless the archers are at their maximum, and scrolls back to where the
// player left the map. The position is stored (preference "MapScrollNormalize") when the map is
// hidden. Its back button returns to the home screen.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "ui/screen.h"

namespace ak {
class Node;
class ScrollRect;
class Unlock;
}  // namespace ak

namespace ak::UI {

class MapScreen : public Screen {
 public:
  static constexpr const char* MapScrollNormalize = "MapScrollNormalize";

  // --- set by the template ---
  Ref<ScrollRect> scrollRect;  // horizontal; 0 = left end, 1 = right end
  Ref<Node> BuyArcherButton;

  // Collects the cells of the subtree once and scrolls to the left end.
  void OnCreate() override;
  // Arguments are ignored; the screen's action queue is not run.
  void OnShow(const ViewArgs& param) override;
  // Stores the scroll position.
  void OnHide() override;

  // Shown exactly when another archer may still be bought.
  void UpdateBuyArcherButton();
  // The buy-archer button: the purchase (confirmation, coin check); a success hides the button
  // until the next showing.
  void BuyArcher();
  // The back button: to the home screen, with the screen fade.
  void Back();

  // The stage cells, in tree order.
  const std::vector<Ref<Unlock>>& cells() const { return unlocks; }

 private:
  std::vector<Ref<Unlock>> unlocks;
};

}  // namespace ak::UI
