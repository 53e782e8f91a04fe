// SdlBackend: the engine in a window. It opens the window (resizable, landscape, 1280 x 720 by
// default; F11 toggles full screen) with a hardware renderer, or the software one where there is
// none, and wires the engine to it: the draw list is executed and presented in the render phase,
// screen captures render into target textures, SDL events become pointer events and the back
// key, the display size follows the window, sharing goes to the clipboard, and sound moves to
// SDL2_mixer as soon as a device has opened.
//
// Run() is the main loop: real time per frame with long hitches clamped, the application's sync
// interval applied (vsync plus a frame limiter, so an interval of 2 halves the rate), minimising,
// focus and the mobile background events reported as the application's pause, and the quit
// handlers run before anything is torn down. F12 saves a PNG under the data directory. SDL is
// started here and shut down when the backend goes; one backend per process.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_audio_backend.h"

namespace ak {

class DrawList;
class Engine;
class SdlArt;
class SdlCaptureBackend;
class SdlInput;
class SdlRenderer;
class SdlText;

struct SdlOptions {
  std::string title = "Archer Keep";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string fontPath;  // a font file; empty asks fontconfig for DejaVu Sans
  std::string artDir;    // where <sprite name>.svg files live
  // Frames to run before quitting; 0 runs until the player quits.
  int frames = 0;
  // Saved from the last of `frames` frames.
  std::string screenshotPath;
  // Every frame advances the clock by exactly 1/60 s and no frame waits for the display: for
  // screenshots and checks that must not depend on the machine's speed.
  bool fixedStep = false;
  bool audio = true;
  // Art drawn in the frame it is first asked for, its raster waited for (screenshots and checks);
  // false draws it once the art worker has made it, so no frame waits for a raster.
  bool artWaits = true;
  // Art the first screen shows, with the pixel size it is drawn at: rasterised while SDL and the
  // window start.
  struct ArtAhead {
    std::string name;
    float width = 0;
    float height = 0;
  };
  std::vector<ArtAhead> artAhead;
  // Runs once the first screen has been presented with every picture it asked for (after
  // kFirstScreenFrames frames at the latest), with the sound device's opening: work a start
  // need not wait for, which would otherwise contend with it.
  std::function<void()> afterFirstScreen;
};

class SdlBackend {
 public:
  // Exit code of a start-up that found no font.
  static constexpr int kNoFontExitCode = 2;
  // The frames after which the work of afterFirstScreen starts even if a picture is still missing.
  static constexpr int kFirstScreenFrames = 120;

  // Starts SDL on `engine`. Null, with `*why` (one line) and `*exitCode` set, when there is no
  // display, no renderer or no font.
  static std::unique_ptr<SdlBackend> Create(Engine& engine, const SdlOptions& options,
                                            std::string* why, int* exitCode);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Runs frames until the application quits (or `frames` have run); then the quit handlers.
  // Returns the process exit code: 0, or 1 when the asked-for screenshot could not be written.
  int Run();
  // One pass of Run's loop: the events, then one engine frame unless the window is hidden. False
  // once the application has quit (or `frames` have run). A browser page calls it from its
  // animation frame after BeginFrames, and Finish once it returned false.
  bool Frame();
  void BeginFrames();
  // The quit handlers; returns Run's exit code.
  int Finish();
  // Handles everything SDL has queued; Run does this every frame.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);

  // The next presented frame is saved as a PNG at `path`, written off the main thread.
  void RequestScreenshot(std::string path);
  void ToggleFullscreen();

  SDL_Window* window() const { return _window; }
  SDL_Renderer* renderer() const { return _renderer; }
  const char* rendererName() const;
  // Where the last presented frame's time went, for the benchmarks and the developer's eye.
  struct FrameCost {
    double presentMs = 0;  // drawing the list and presenting it, art included
    double artMs = 0;      // of that, rasters waited for and pictures uploaded
    int artWaiting = 0;    // sprites not drawn because their picture was still being made
  };
  const FrameCost& lastFrameCost() const { return _lastFrameCost; }
  // Installs the mixer once it has opened; until then sound stays on the silent backend.
  void PollAudio();
  // A page may start sound only after the player's first gesture: the mixer opens then.
  void OpenAudioOnGesture(const SDL_Event& event);
  bool audioReady() const { return _audioReady; }

  // SDL's video and events, with the game's hints. SDL may fork a helper process here (the
  // session bus's launcher), so a program calls this before any other thread is at work; Create
  // calls it too, and later calls do nothing.
  static bool StartVideo(const std::string& title, std::string* why);

 private:
  SdlBackend(Engine& engine, SdlOptions options);
  bool Start(std::string* why, int* exitCode);
  void Present(const DrawList& list);
  void UpdateSize();
  void UpdatePause();
  void ApplySyncInterval();
  void WaitForFrame(uint64_t frameStart);
  // After each present: once the first screen is whole, the sound device and afterFirstScreen.
  void StartAfterFirstScreen(const DrawList& list);

  Engine& _engine;
  SdlOptions _options;
  bool _sdlStarted = false;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SdlText> _text;
  std::unique_ptr<SdlArt> _art;
  std::unique_ptr<SdlRenderer> _drawer;
  std::shared_ptr<SdlCaptureBackend> _capture;
  std::unique_ptr<SdlInput> _input;
  std::future<std::shared_ptr<SdlAudioBackend>> _audioOpening;
  bool _audioReady = false;

  int _pixelW = 0, _pixelH = 0;
  bool _minimised = false, _unfocused = false, _background = false;
  int _appliedInterval = -1;
  bool _vsync = false;
  int _refreshRate = 60;

  std::string _shotPath;   // saved from the next presented frame
  bool _shotSync = false;  // the last frame's: written before Run returns
  bool _shotFailed = false;
  uint64_t _sceneLoads = 0;  // scene loads the art cache has been told of
  FrameCost _lastFrameCost;
  uint64_t _last = 0;  // the previous frame's start
  int _framesRun = 0;
  int _framesPresented = 0;
  bool _firstScreenDone = false;
};

}  // namespace ak
