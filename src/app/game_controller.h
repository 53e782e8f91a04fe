// GameController: the game's application controller. Its start brings the game up in a fixed
// order — localisation, the "Home" scene, the preloaded screens and popups, the player's data
// store with its three models, the click sound — and, once the store reports back, the first
// profile, the previous version's migration and the home screen (without a fade).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datastore/store_notice.h"
#include "foundation/game_controller_base.h"

namespace ak {

class GameController final : public GameControllerBase<GameController> {
 public:
  // The views created at start-up so that their first showing is immediate, in creation order.
  static const std::vector<std::string>& PreloadedScreens();
  static const std::vector<std::string>& PreloadedPopups();
  // The scene behind the home screen (the march).
  static constexpr const char* HomeScene = "Home";
  // What the player reads about a store notice, in the current language.
  static std::string NoticeText(const DataService::StoreNotice& notice);

  // Builds the home screen; the other preloaded views follow once it shows (PreloadRest).
  void InitUi();
  void InitData();
  void InitAudio();
  void OnInitSuccess();

  // True once the home screen has been switched to.
  bool started() const { return _started; }
  // Every view preloaded after the home screen has been built.
  bool preloaded() const { return _preloaded; }
  // Frames the home screen shows before the other views are built: its first frames are the GL
  // driver's slowest (its first draws of each kind), and the map's build alone takes ~5 ms.
  static constexpr int kPreloadAfterFrames = 15;

 protected:
  // The controller that became the instance asks for the profile at once, so that it is read
  // while the window opens.
  void OnAwake() override;
  void OnStart() override;
  void OnEnd() override;

 private:
  // The rating service loads the localisation table (the text resource "Localize").
  static void InitLocalize();

  bool _started = false;
  bool _preloaded = false;
  // The preloaded views after the home screen, one a frame from kPreloadAfterFrames on; the map's
  // pictures made ahead.
  Routine PreloadRest();
  // Shows the notices gathered during start-up one after the other, then runs `then`.
  void ShowStartUpNotices(Action then);

  // The store's notices that arrived before the home screen; shown first, each once.
  std::vector<std::string> _startUpNotices;
  int64_t _backgroundHandler = 0;
};

}  // namespace ak
