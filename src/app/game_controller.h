// GameController: the game's application controller. Its start brings the game up in a fixed
// order — localisation, the "Home" scene, the preloaded screens and popups, the player's data
// store with its three models, the click sound — and, once the store reports back, the first
// profile, the previous version's migration and the home screen (without a fade).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/game_controller_base.h"

namespace ak {

class GameController final : public GameControllerBase<GameController> {
 public:
  // The views created at start-up so that their first showing is immediate, in creation order.
  static const std::vector<std::string>& PreloadedScreens();
  static const std::vector<std::string>& PreloadedPopups();
  // Shown on the home screen when the store had to set an unreadable database aside.
  static constexpr const char* DatabaseResetNotice =
      "Your saved game could not be read. It was kept aside and a new game was started.";

  void InitUi();
  void InitData();
  void InitAudio();
  void OnInitSuccess();

  // True once the home screen has been switched to.
  bool started() const { return _started; }

 protected:
  void OnStart() override;
  void OnEnd() override;

 private:
  // The rating service loads the localisation table (the text resource "Localize").
  static void InitLocalize();

  bool _started = false;
  bool _databaseReset = false;  // this start had to set an unreadable database aside
  int64_t _backgroundHandler = 0;
};

}  // namespace ak
