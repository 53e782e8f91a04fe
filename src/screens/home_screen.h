// HomeScreen: the title screen, first shown by start-up and returned to from the map. Each
// showing runs the screen's queued actions (a rating prompt, a notice), restores normal game
// speed, starts the home music a frame later and hides the coin counter and the top bar. Its
// buttons: Play (to the map), Settings, Rate, Share, More games and Privacy policy.
#pragma once

#include <string>

#include "ui/screen.h"

namespace ak::UI {

class HomeScreen : public Screen {
 public:
  // After a showing, the tutorial hears that the home screen has settled.
  static constexpr float ShowFinishDelay = 0.2f;

  // Arguments are ignored.
  void OnShow(const ViewArgs& param) override;

  void Play();
  void Setting();
  void Rate();
  void Share();
  void MoreGames();
  void PrivacyPolicy();

  // The link Share offers: the store page of this app for the running platform.
  static std::string ShareLink();
  // Opens `url` in the browser; a link that could not be opened is said in a notice.
  static void OpenLink(const std::string& url);

 private:
  // Starts the first-play tutorial when it is due, and announces the end of the showing.
  void CheckTutorial();
};

}  // namespace ak::UI
