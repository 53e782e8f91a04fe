#include "app/window_app.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game_boot.h"
#include "app/sound_clips.h"
#include "app/stage_shortcut.h"
#include "foundation/setting_service.h"
#include "platform/audio/audio_library.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system/application.h"
#include "platform/system/log.h"
#include "platform/system/web_request.h"
#include "screens/home_screen_templates.h"
#ifdef __EMSCRIPTEN__
#include "app/web_page.h"
#endif

namespace ak {

bool ParseWindowSize(const std::string& text, int* width, int* height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto number = [](std::string_view part, int* out) {
    if (part.empty()) return false;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), *out);
    return error == std::errc() && end == part.data() + part.size() && *out >= 1 && *out <= 16384;
  };
  std::string_view all(text);
  return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

int RunWindowApp(const WindowAppOptions& options) {
  SdlOptions sdl;
  if (!ParseWindowSize(options.window, &sdl.width, &sdl.height)) {
    Log::Error("--window " + options.window + ": give the size as WIDTHxHEIGHT, e.g. 1280x720.");
    return 1;
  }
  auto owned = std::make_unique<Engine>();
  Engine& engine = *owned;
  if (!options.assetsDir.empty()) engine.resources().SetAssetsRoot(options.assetsDir);
  sdl.fullscreen = options.fullscreen;
  sdl.fontPath = options.font;
  sdl.artDir = (std::filesystem::path(engine.resources().assetsRoot()) / "art").string();
  sdl.screenshotPath = options.screenshot;
  sdl.frames = options.frames > 0 ? options.frames : (options.screenshot.empty() ? 0 : 60);
  // A screenshot shows the same moment on every machine.
  sdl.fixedStep = !options.screenshot.empty();
  // A player's frames never wait for a raster; a screenshot shows every picture.
  sdl.artWaits = !options.screenshot.empty();
  for (const ArtAtSize& art :
       HomeScreenArt(static_cast<float>(sdl.width), static_cast<float>(sdl.height)))
    sdl.artAhead.push_back({art.name, art.width, art.height});
  // The reachability probe waits until the home screen shows. On a desktop each probe runs in a
  // helper process, so the game's memory never holds libcurl and its TLS library; main joins the
  // pool before the process ends.
  WebRequest::DeferLoading();
  sdl.afterFirstScreen = [] { WebRequest::LoadDeferred(); };
#ifndef __EMSCRIPTEN__
  WebRequest::UseHelperProcess();
#endif

  // SDL's video first, while no other thread is at work; then the game is set up before the window
  // opens: its profile is read, and the home screen's pictures are made, while the window starts.
  std::string why;
  if (!SdlBackend::StartVideo(sdl.title, &why)) {
    Log::Error("Archer Keep cannot start: " + why + ".");
    return 1;
  }
  RegisterSoundClips(engine.GetSystem<AudioLibrary>(), AK_SOUNDS_DIR);
  SettingService::Instance().UpdateEnergySetting();
  GameController* game = StartGame(&why);
  if (!game) {
    Log::Error("Archer Keep cannot start: " + why + ".");
    SDL_Quit();
    return 2;
  }
  int exitCode = 1;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Create(engine, sdl, &why, &exitCode);
  if (!backend) {
    Log::Error("Archer Keep cannot start: " + why + ".");
    Application::RunQuitHandlers();  // the store, opening on its worker, is closed first
    return exitCode;
  }
  if (options.stage > 0 && !OpenStageAfterStartUp(game, options.stage)) return 1;
  if (!options.press.empty()) PressAfterStartUp(game, options.press);
#ifdef __EMSCRIPTEN__
  // The browser runs the frames from here on; the engine and the backend live with the page.
  RunInPage(std::move(owned), std::move(backend));
  return 0;
#else
  int code = backend->Run();
  // The backend lets go of the engine's systems before the engine goes.
  backend.reset();
  return code;
#endif
}

}  // namespace ak
