// The browser page around the game (the WebAssembly build only). The page's script (web/pre.js)
// mounts the saved data (IndexedDB) at the data directory before start-up; from here on:
//   - the browser's animation frames run the backend's frames;
//   - after a frame whose pool items wrote files, and whenever the page is hidden or left (a phone
//     may end a hidden tab without warning), the data directory is saved back to IndexedDB;
//   - the browser's back button is the back key;
//   - the "turn your phone" hint over an upright screen reads from the localisation table.
#pragma once

#include <memory>

namespace ak {

class Engine;
class SdlBackend;

// Returns at once; the engine and the backend stay alive as long as the page.
void RunInPage(std::unique_ptr<Engine> engine, std::unique_ptr<SdlBackend> backend);

}  // namespace ak
