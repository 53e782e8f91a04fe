// MapScreen: the map of the stages, reached from the home screen and, after every battle, from
// the battle's way home. Each showing starts game time again (an end popup left it at 0), plays
// the home music a frame later, shows the coin counter and tells the tutorial the map is up. Its
// back button returns to the home screen.
//
// For now the map holds no stage cells: the scrolling cell list, its saved position and the
// buy-archer button come with the map's own work.
#pragma once

#include "ui/screen.h"

namespace ak::UI {

class MapScreen : public Screen {
 public:
  static constexpr const char* MapScrollNormalize = "MapScrollNormalize";

  // Arguments are ignored; the screen's action queue is not run.
  void OnShow(const ViewArgs& param) override;
  // The back button: to the home screen, with the screen fade.
  void Back();
};

}  // namespace ak::UI
