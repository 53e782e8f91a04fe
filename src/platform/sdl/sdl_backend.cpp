#include "platform/sdl/sdl_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/screen_capture.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/sdl_art.h"
#include "platform/sdl/sdl_capture_backend.h"
#include "platform/sdl/sdl_clipboard_share_sheet.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_text.h"
#include "platform/system/application.h"
#include "platform/system/log.h"
#include "platform/system/share_helper.h"
#include "platform/system/thread_pool.h"

namespace ak {
namespace {

// A frame longer than this (a breakpoint, a dragged window) counts as this long, so the game
// does not leap ahead.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr float kFixedStep = 1.0f / 60.0f;
// The limiter wakes this much before a frame is due, so vsync lands it on its blank.
constexpr double kLimiterSlackSeconds = 0.001;
// How long a backgrounded game waits for its data to be written.
constexpr auto kBackgroundBudget = std::chrono::milliseconds(1000);
// How long quitting waits for a sound device that is still opening.
constexpr auto kAudioOpenWait = std::chrono::seconds(2);
// Blocks at least this large get pages of their own, given back to the system when freed.
constexpr int kOwnPagesBytes = 128 * 1024;

// Pictures come and go a few megabytes at a time (a raster, then its texture, for every screen).
// glibc would raise its own-pages threshold past each one it frees, carve the next ones from the
// shared heap and keep that much free there: every screen and battle would leave the process
// larger. Fixed thresholds give every large block its own pages and hand back a free heap top.
void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kOwnPagesBytes);
  mallopt(M_TRIM_THRESHOLD, 2 * kOwnPagesBytes);
#endif
}

}  // namespace

SdlBackend::SdlBackend(Engine& engine, SdlOptions options)
    : _engine(engine), _options(std::move(options)) {}

std::unique_ptr<SdlBackend> SdlBackend::Create(Engine& engine, const SdlOptions& options,
                                               std::string* why, int* exitCode) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend(engine, options));
  std::string reason;
  int code = 1;
  if (!backend->Start(&reason, &code)) {
    if (why) *why = reason;
    if (exitCode) *exitCode = code;
    return nullptr;
  }
  return backend;
}

bool SdlBackend::StartVideo(const std::string& title, std::string* why) {
  if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == (SDL_INIT_VIDEO | SDL_INIT_EVENTS))
    return true;
  // One tap is one press: no mouse copies of touches and no touch copies of the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *why = std::string("cannot open a display: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool SdlBackend::Start(std::string* why, int* exitCode) {
  KeepLargeBlocksOutOfTheHeap();
  // The font first: without it there is nothing to show, and no window should flash up.
  std::string fontWhy;
  auto font = FontLocator::Find(_options.fontPath, &fontWhy);
  if (!font) {
    *why = fontWhy;
    *exitCode = kNoFontExitCode;
    return false;
  }

  if (!StartVideo(_options.title, why)) return false;
  _sdlStarted = true;

  // The first screen's art is rasterised on the art worker while the window starts.
  _art = std::make_unique<SdlArt>(nullptr, _options.artDir);
  _art->SetWaits(_options.artWaits);
  for (const SdlOptions::ArtAhead& ahead : _options.artAhead)
    _art->Prefetch(ahead.name, ahead.width, ahead.height);

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             _options.width, _options.height, flags);
  if (!_window) {
    *why = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(_window, 320, 180);
  _renderer =
      SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!_renderer) {
    Log::Info(std::string("No hardware renderer (") + SDL_GetError() + "); drawing in software.");
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_renderer) {
    *why = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  Log::Info(std::string("Drawing with the ") + rendererName() + " renderer.");

  std::string textWhy;
  _text = SdlText::Open(_renderer, *font, &textWhy);
  if (!_text) {
    *why = textWhy;
    *exitCode = kNoFontExitCode;
    return false;
  }
  _art->SetRenderer(_renderer);
  _drawer = std::make_unique<SdlRenderer>(_renderer, *_art, *_text);
  _input = std::make_unique<SdlInput>();

  RenderTargets& targets = _engine.GetSystem<RenderTargets>();
  _art->SetRuntimeLookup([&targets](std::string_view name) { return targets.FindTexture(name); });
  _capture = std::make_shared<SdlCaptureBackend>(_renderer, *_drawer);
  targets.SetBackend(_capture);
  _engine.GetSystem<RenderSystem>().SetPresenter([this](const DrawList& list) { Present(list); });
  _engine.GetSystem<RenderSystem>().SetArtPreparer(
      [this](const DrawList& ahead) { _drawer->Prepare(ahead); });
  ShareHelper::SetShareSheet(std::make_shared<SdlClipboardShareSheet>());
  UpdateSize();

  // A renderer's first present and first textured draw are its slowest (a software one builds
  // its shaders then): done here, while the profile is read and the pictures are made on their
  // threads, so the first frame is like any other. The window shows black until that frame; what
  // the first screen needs of the finished pictures goes up now, whole.
  _drawer->Prime();
  SDL_RenderPresent(_renderer);
  _art->UploadFinished();
  return true;
}

void SdlBackend::StartAfterFirstScreen(const DrawList& list) {
  if (_firstScreenDone) return;
  ++_framesPresented;
  bool whole = !list.empty() && _drawer->lastWaiting() == 0;
  if (!whole && _framesPresented < kFirstScreenFrames) return;
  _firstScreenDone = true;
  // Loading libraries (the mixer's, libcurl's) holds the dynamic loader's lock, which the GL
  // driver takes too as it builds its first shaders: so this starts once the first screen is up.
#ifndef __EMSCRIPTEN__
  // Video is up, so the audio thread is the only one starting a subsystem now.
  if (_options.audio) _audioOpening = SdlAudioBackend::OpenAsync();
#endif
  if (_options.afterFirstScreen) _options.afterFirstScreen();
}

SdlBackend::~SdlBackend() {
  // Everything that points into this backend lets go first.
  if (Engine* engine = Engine::TryCurrent(); engine == &_engine) {
    if (auto* render = _engine.FindSystem<RenderSystem>()) {
      render->SetPresenter(nullptr);
      render->SetArtPreparer(nullptr);
    }
    if (auto* targets = _engine.FindSystem<RenderTargets>()) targets->SetBackend(nullptr);
    if (auto* audio = _engine.FindSystem<AudioSystem>()) audio->SetBackend(nullptr);
  }
  ShareHelper::SetShareSheet(nullptr);
  bool audioSettled = true;
  if (_audioOpening.valid()) {
    // A device still opening is waited for a little; past that it is left to the process's end
    // rather than pulled from under the thread opening it.
    audioSettled = _audioOpening.wait_for(kAudioOpenWait) == std::future_status::ready;
    if (audioSettled) _audioOpening.get();
  }
  _capture.reset();
  _drawer.reset();
  _art.reset();
  _text.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_sdlStarted && audioSettled) SDL_Quit();
}

const char* SdlBackend::rendererName() const {
  SDL_RendererInfo info;
  if (!_renderer || SDL_GetRendererInfo(_renderer, &info) != 0) return "unknown";
  return info.name;
}

void SdlBackend::UpdateSize() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  SDL_GetRendererOutputSize(_renderer, &_pixelW, &_pixelH);
  _input->SetWindowSize(ww, wh, _pixelW, _pixelH);
  if (_pixelW > 0 && _pixelH > 0) _engine.GetSystem<Display>().SetSize(_pixelW, _pixelH);
}

void SdlBackend::UpdatePause() {
  Application::SetPaused(_minimised || _unfocused || _background);
}

void SdlBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  OpenAudioOnGesture(e);
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Application::Quit();
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Application::Quit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          _minimised = true;
          UpdatePause();
          Application::RunBackgroundHandlers(kBackgroundBudget);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          _minimised = false;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          _unfocused = true;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          _unfocused = false;
          UpdatePause();
          break;
        default:
          break;
      }
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      // A phone may end a backgrounded game without a word: what is queued is written now.
      _background = true;
      UpdatePause();
      Application::RunBackgroundHandlers(kBackgroundBudget);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      _background = false;
      UpdatePause();
      return;
    case SDL_KEYDOWN:
      if (e.key.repeat) return;
      if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
        ToggleFullscreen();
        return;
      }
      if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
        RequestScreenshot(SdlScreenshot::NextPath(Application::persistentDataPath(),
                                                  std::chrono::system_clock::now()));
        return;
      }
      return;
    default:
      _input->Handle(e, _engine.input());
      return;
  }
}

void SdlBackend::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Error(std::string("Full screen could not be switched: ") + SDL_GetError());
  UpdateSize();
}

void SdlBackend::RequestScreenshot(std::string path) {
  _shotPath = std::move(path);
  _shotSync = false;
}

void SdlBackend::Present(const DrawList& list) {
  auto started = std::chrono::steady_clock::now();
  if (uint64_t loads = _engine.scenes().loads(); loads != _sceneLoads) {
    _sceneLoads = loads;
    _art->SceneChanged();
  }
  _drawer->Draw(list, _pixelH);
  if (!_shotPath.empty()) {
    SDL_Surface* shot = SdlScreenshot::Read(_renderer);
    std::string path = std::move(_shotPath);
    _shotPath.clear();
    if (_shotSync) {
      std::string why;
      if (SdlScreenshot::SavePng(shot, path, &why)) {
        Log::Info("Screenshot saved to " + path);
      } else {
        Log::Error("Screenshot not saved: " + why);
        _shotFailed = true;
      }
    } else if (shot) {
      Application::Pool().Run([shot, path] {
        std::string why;
        if (SdlScreenshot::SavePng(shot, path, &why)) {
          Log::Info("Screenshot saved to " + path);
        } else {
          Log::Error("Screenshot not saved: " + why);
        }
      });
    }
  }
  SDL_RenderPresent(_renderer);
  _art->EndFrame();
  _text->EndFrame();
  _lastFrameCost.presentMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  _lastFrameCost.artMs = _art->TakeBusyMs();
  _lastFrameCost.artWaiting = _drawer->lastWaiting();
  StartAfterFirstScreen(list);
}

void SdlBackend::PollAudio() {
  if (_audioReady || !_audioOpening.valid()) return;
  if (_audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  std::shared_ptr<SdlAudioBackend> mixer = _audioOpening.get();
  _audioReady = true;
  if (!mixer) return;
  // Voices already playing on the silent backend start again on the mixer.
  _engine.GetSystem<AudioSystem>().SetBackend(std::move(mixer));
  Log::Info("Audio: the mixer is open.");
}

void SdlBackend::OpenAudioOnGesture(const SDL_Event& e) {
#ifdef __EMSCRIPTEN__
  bool gesture = e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN;
  if (!gesture || !_options.audio || _audioReady || _audioOpening.valid()) return;
  // No threads in the page: the device opens here, on the frame after the tap.
  std::promise<std::shared_ptr<SdlAudioBackend>> opened;
  std::string why;
  auto mixer = SdlAudioBackend::Open(&why);
  if (!mixer) Log::Info("Audio: " + why + "; the game runs silently.");
  opened.set_value(std::move(mixer));
  _audioOpening = opened.get_future();
  PollAudio();
#else
  (void)e;
#endif
}

void SdlBackend::ApplySyncInterval() {
  int interval = _options.fixedStep ? 0 : Application::syncInterval();
  if (interval == _appliedInterval) return;
  _appliedInterval = interval;
  _engine.GetSystem<Display>().SetVSyncCount(interval);
  _vsync = interval > 0 && SDL_RenderSetVSync(_renderer, 1) == 0;
  if (interval == 0) SDL_RenderSetVSync(_renderer, 0);
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(_window);
  _refreshRate =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
          ? mode.refresh_rate
          : 60;
}

void SdlBackend::WaitForFrame(uint64_t frameStart) {
  if (_appliedInterval <= 0) return;
  // vsync alone gives one frame per blank; the limiter makes it one per `interval` blanks, and
  // keeps the rate where vsync does nothing (software rendering, a virtual display).
  double period = static_cast<double>(_appliedInterval) / _refreshRate - kLimiterSlackSeconds;
  double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
#ifdef __EMSCRIPTEN__
  // The browser paces the frames; waiting here would only stall the page.
  (void)spent;
  (void)period;
#else
  if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
#endif
}

int SdlBackend::Run() {
  BeginFrames();
  while (Frame()) {
  }
  return Finish();
}

void SdlBackend::BeginFrames() {
  _last = SDL_GetPerformanceCounter();
  _framesRun = 0;
}

bool SdlBackend::Frame() {
  if (Application::quitRequested()) return false;
  PumpEvents();
  if (Application::quitRequested()) return false;
  if (_minimised || _background) {
    // Nothing is shown: no frames, just wait for the window to come back (a page gets no
    // animation frames while hidden, so it has nothing to wait for).
#ifndef __EMSCRIPTEN__
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 250)) HandleEvent(event);
#endif
    _last = SDL_GetPerformanceCounter();
    return true;
  }
  PollAudio();
  ApplySyncInterval();
  uint64_t now = SDL_GetPerformanceCounter();
  double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  float dt = _options.fixedStep
                 ? kFixedStep
                 : std::min(static_cast<float>((now - _last) / frequency), kMaxFrameSeconds);
  _last = now;
  bool lastFrame = _options.frames > 0 && _framesRun + 1 >= _options.frames;
  if (lastFrame && !_options.screenshotPath.empty()) {
    _shotPath = _options.screenshotPath;
    _shotSync = true;
  }
  _engine.Tick(dt);
  ++_framesRun;
  if (lastFrame) {
    if (!_options.screenshotPath.empty() && _shotSync && !_shotPath.empty()) {
      Log::Error("Screenshot not saved: the last frame was never presented.");
      _shotFailed = true;
    }
    Application::Quit();
  }
  if (!_options.fixedStep) WaitForFrame(now);
  return true;
}

int SdlBackend::Finish() {
  Application::RunQuitHandlers();
  return _shotFailed ? 1 : 0;
}

}  // namespace ak
