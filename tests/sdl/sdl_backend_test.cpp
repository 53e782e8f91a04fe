// The SDL backend on the engine: a 256 x 128 capture of the camera through ScreenCapture shows
// the world, SDL events become pointer events without touch-mouse doubles, window and app events
// become the application's pause and background, the main loop runs its frames and the quit
// handlers, sharing lands on the clipboard, the font is found without fontconfig's program, and a
// screenshot that cannot be written says so.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/system/application.h"
#include "platform/system/share_helper.h"
#include "sdl/sdl_test_support.h"

namespace ak {
namespace {

using test::Rgb;
using test::RgbAt;

class Host : public Component {};

TEST(SdlBackend, CapturesTheCameraViewAt256By128) {
  test::SdlWorld world;
  AK_REQUIRE_DISPLAY(world);
  world.WriteArt("test/green", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                               R"(<rect width="10" height="10" fill="#00ff00"/></svg>)");
  Node* camNode = Node::Create("Main Camera");
  camNode->SetTag("MainCamera");
  Camera* camera = camNode->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 1, 1};
  // Two by one world units in the middle, a quarter of the view's height tall.
  Node* box = Node::Create("Box");
  box->AddComponent<SpriteRenderer>()->sprite = Sprite::Create("test/green", 200, 100);
  Host* host = Node::Create("Host")->AddComponent<Host>();

  SpritePtr shot;
  ScreenCapture::Capture(host, camera, 256, 128, [&](SpritePtr s) { shot = s; });
  world.engine.Tick(1.0f / 60);
  ASSERT_TRUE(shot);
  Texture2DPtr pixels = ScreenCapture::TextureOf(shot);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 256);
  EXPECT_EQ(pixels->height, 128);
  EXPECT_EQ(RgbAt(*pixels, 128, 64), (Rgb{0, 255, 0})) << "the sprite in the middle";
  EXPECT_EQ(RgbAt(*pixels, 128 + 10, 64 + 5), (Rgb{0, 255, 0}));
  EXPECT_EQ(RgbAt(*pixels, 5, 5), (Rgb{0, 0, 255})) << "the camera's background";
  EXPECT_EQ(RgbAt(*pixels, 128 + 30, 64), (Rgb{0, 0, 255})) << "12.8 px per unit: 1 unit wide";
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

TEST(SdlInput, MouseAndTouchBecomePointerEventsWithoutDoubles) {
  using Kind = PointerEvent::Kind;
  SdlInput translate;
  translate.SetWindowSize(640, 360, 1280, 720);  // two pixels per window unit
  InputState input;
  const SDL_Event events[] = {
      MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
      MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID),  // a touch's mouse copy
      MouseButton(SDL_MOUSEBUTTONUP, 30, 40),
      MouseButton(SDL_MOUSEBUTTONUP, 30, 40),  // a release with no press
      Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f),
      Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f),
      Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),  // the mouse's touch copy
      Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f),
      Finger(SDL_FINGERUP, 7, 0.75f, 0.25f),
      Finger(SDL_FINGERMOTION, 42, 0.1f, 0.1f),  // a finger never seen going down
      Finger(SDL_FINGERDOWN, 11, 0.0f, 1.0f),    // takes the lifted finger's id
      Key(SDL_KEYUP, SDL_SCANCODE_AC_BACK),
  };
  for (const SDL_Event& e : events) translate.Handle(e, input);
  input.BeginFrame();
  struct Expected {
    Kind kind;
    Vec2 at;
    int pointer;
  };
  const Expected expected[] = {
      {Kind::Press, {20, 720 - 40}, 0}, {Kind::Release, {60, 720 - 80}, 0},
      {Kind::Press, {320, 540}, 1},     {Kind::Press, {640, 360}, 2},
      {Kind::Move, {960, 540}, 1},      {Kind::Release, {960, 540}, 1},
      {Kind::Press, {0, 0}, 1},
  };
  const auto& got = input.events();
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, expected[i].kind) << i;
    EXPECT_EQ(got[i].position, expected[i].at) << i;
    EXPECT_EQ(got[i].pointerId, expected[i].pointer) << i;
  }
  EXPECT_TRUE(input.backReleased());
  EXPECT_EQ(translate.heldPointers(), 2u);

  InputState esc;
  translate.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), esc);
  esc.BeginFrame();
  EXPECT_FALSE(esc.backReleased()) << "the back key counts when it is released";
  translate.Handle(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), esc);
  esc.BeginFrame();
  EXPECT_TRUE(esc.backReleased());
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(SdlBackend, WindowAndAppEventsBecomePauseBackgroundAndQuit) {
  test::SdlWorld world;
  AK_REQUIRE_DISPLAY(world);
  Application::SetPaused(false);
  std::vector<bool> pauses;
  int backgrounds = 0;
  int64_t pauseId = Application::AddPauseHandler([&](bool p) { pauses.push_back(p); });
  int64_t backgroundId = Application::AddBackgroundHandler([&](Application::Deadline deadline) {
    ++backgrounds;
    EXPECT_LE(deadline - std::chrono::steady_clock::now(), std::chrono::milliseconds(1000));
  });

  SdlBackend& sdl = *world.backend;
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // still the same pause
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));    // unfocused yet: still paused
  EXPECT_TRUE(Application::paused());
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(Application::paused());
  sdl.HandleEvent(AppEvent(SDL_APP_WILLENTERBACKGROUND));
  sdl.HandleEvent(AppEvent(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(backgrounds, 2) << "minimised, then sent to the background";

  EXPECT_FALSE(Application::quitRequested());
  sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuitRequest();
  Application::RemovePauseHandler(pauseId);
  Application::RemoveBackgroundHandler(backgroundId);
}

TEST(SdlBackend, RunsItsFramesThenTheQuitHandlersAndFollowsTheWindowSize) {
  test::SdlWorld world;
  AK_REQUIRE_DISPLAY(world);
  EXPECT_EQ(Screen::width(), 320);
  EXPECT_EQ(Screen::height(), 180);

  Application::ClearQuitRequest();
  SdlOptions options;
  options.width = 400;
  options.height = 240;
  options.frames = 3;
  options.fixedStep = true;
  options.audio = false;
  options.artDir = world.artDir().string();
  world.backend.reset();
  std::string why;
  int code = 0;
  auto backend = SdlBackend::Create(world.engine, options, &why, &code);
  ASSERT_TRUE(backend) << why;
  int quitHandlerRuns = 0;
  int64_t id = Application::AddQuitHandler([&] { ++quitHandlerRuns; });
  EXPECT_EQ(backend->Run(), 0);
  Application::RemoveQuitHandler(id);
  Application::ClearQuitRequest();
  EXPECT_EQ(world.engine.time().frameCount, 3);
  EXPECT_NEAR(world.engine.time().realtime, 3.0 / 60, 1e-6) << "fixed steps";
  EXPECT_EQ(quitHandlerRuns, 1);
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 240);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// A picture freed and the next one made, as every screen change does, must not leave the next one
// in the shared heap, where it would keep the process large after it is gone.
TEST(SdlBackend, LargePicturesGoBackToTheSystemWhenFreed) {
  test::SdlWorld world;
  AK_REQUIRE_DISPLAY(world);
  auto footprint = [] {
    struct mallinfo2 info = mallinfo2();
    return info.arena + info.hblkhd;
  };
  auto makeAndFree = [](size_t bytes) {
    void* block = std::malloc(bytes);
    ASSERT_TRUE(block);
    static_cast<volatile char*>(block)[bytes - 1] = 1;
    std::free(block);
  };
  makeAndFree(4 << 20);
  size_t before = footprint();
  makeAndFree(3 << 20);
  EXPECT_LE(footprint(), before + (64 << 10));
}
#endif

TEST(SdlScreenshot, AFileThatCannotBeWrittenIsAFailure) {
  // /dev/full takes the open and fails the writes: only a checked write and close tell.
  for (const char* path : {"/dev/full", "/proc/no-such-folder/shot.png"}) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    std::string why;
    EXPECT_FALSE(SdlScreenshot::SavePng(surface, path, &why)) << path;
    EXPECT_NE(why.find(path), std::string::npos) << why;
  }
}

TEST(SdlBackend, SharingPutsTheTextOnTheClipboard) {
  test::SdlWorld world;
  AK_REQUIRE_DISPLAY(world);
  EXPECT_EQ(ShareHelper::ShareText("Archer Keep, have a go"), ShareResult::CopiedToClipboard);
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "Archer Keep, have a go");
  SDL_free(text);
  world.backend.reset();
  EXPECT_EQ(ShareHelper::ShareText("x"), ShareResult::CopiedToClipboard);
  EXPECT_NE(dynamic_cast<HeadlessShareSheet*>(&ShareHelper::shareSheet()), nullptr)
      << "the backend takes its sheet with it";
}

// The game's font is found without starting fontconfig's program when it sits where the font
// package puts it: with no fc-match on the PATH the lookup still succeeds, and an explicit path
// still wins or fails plainly.
TEST(FontLocator, FindsTheKnownFontWithoutAskingFontconfig) {
  if (!std::filesystem::is_regular_file(FontLocator::kKnownPath))
    GTEST_SKIP() << FontLocator::kKnownPath << " is not installed";
  const char* oldPath = std::getenv("PATH");
  std::string saved = oldPath ? oldPath : "";
  setenv("PATH", "/nonexistent", 1);
  std::string why;
  std::optional<std::string> found = FontLocator::Find("", &why);
  std::optional<std::string> asked = FontLocator::AskFontconfig(FontLocator::kFamily);
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(found, std::string(FontLocator::kKnownPath)) << why;
  EXPECT_FALSE(asked) << "fc-match was not on the PATH";

  EXPECT_EQ(FontLocator::Find(FontLocator::kKnownPath, &why), std::string(FontLocator::kKnownPath));
  EXPECT_FALSE(FontLocator::Find("/nonexistent/font.ttf", &why));
  EXPECT_NE(why.find("/nonexistent/font.ttf"), std::string::npos) << why;
}

}  // namespace
}  // namespace ak
