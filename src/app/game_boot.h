// The game's first scene: the templates and scenes registered on the current engine, the
// persistent objects built — the catalogues (GlobalData), the audio manager, the UI controller
// and the game controller — and, with the controller's first frame, the start-up sequence.
// The window and the headless program both start here; so do the start-up tests.
#pragma once

#include <string>

namespace ak {

class GameController;

// Needs the content loaded (ContentService) and the application configured. Returns the
// controller, or null with `why` set when the configuration cannot be read.
GameController* StartGame(std::string* why);

}  // namespace ak
