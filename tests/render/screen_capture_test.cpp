// ScreenCapture on the headless backend: the picture arrives at the end of the frame the camera
// rendered into its target, the camera goes back to the target it had (also when the capture is
// cut short), bad requests are refused, and a camera's view is the main camera's world list moved
// and scaled to the target.
#include "platform/render/screen_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/log_capture.h"

namespace ak {
namespace {

// Keeps the lists it is asked to draw.
class RecordingCapture final : public ICaptureBackend {
 public:
  // The list is only lent for the call, so its commands are copied into the frame. Pixels take
  // four bytes each and the loop writes the first of every four, leaving the other channels as
  // they came in. Returning true reports the render as done.
  bool Render(const DrawList& list, Texture2D& out) override {
    std::vector<DrawCommand> commands(list.commands().begin(), list.commands().end());
    frames.push_back({commands, list.clearColor, out.width, out.height});
    for (size_t i = 0; i < out.pixels.size(); i += 4) out.pixels[i] = 200;  // red everywhere
    return true;
  }
  struct Frame {
    std::vector<DrawCommand> commands;
    Color clear;
    int width, height;
  };
  std::vector<Frame> frames;
};

// It adds nothing to Component. The tests need some component to own the capture, one whose node
// can be destroyed without touching the camera.
class Host : public Component {};

// The world is declared first, so it exists before the constructor body creates nodes. The camera
// and host are plain pointers to components on those nodes, and a test that destroys a node must
// not use its pointer afterwards. The constructor runs one frame, so a capture starts in a world
// that has already stepped.
struct CaptureWorld {
  CaptureWorld() {
    Node* camNode = Node::Create("Main Camera");
    camNode->SetTag("MainCamera");
    camera = camNode->AddComponent<Camera>();
    host = Node::Create("Host")->AddComponent<Host>();
    world.Step();
  }
  RenderTargets& targets() { return world.engine().GetSystem<RenderTargets>(); }

  HeadlessWorld world;
  Camera* camera = nullptr;
  Host* host = nullptr;
};

TEST(ScreenCapture, DeliversTheSizedPictureAtTheEndOfTheNextFrameAndRestoresTheCamera) {
  CaptureWorld w;
  std::vector<SpritePtr> shots;
  RoutineHandle handle =
      ScreenCapture::Capture(w.host, w.camera, 256, 128, [&](SpritePtr s) { shots.push_back(s); });
  EXPECT_TRUE(handle.IsRunning());
  // The test keeps its own reference to the target. That lets it read the render count after the
  // camera has let go of the target.
  RenderTexturePtr target = w.targets().CameraTarget(w.camera);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->width(), 256);
  EXPECT_EQ(target->height(), 128);
  EXPECT_EQ(target->depthBits(), 32);
  EXPECT_TRUE(shots.empty()) << "nothing is rendered before the frame";

  w.world.Step();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(target->renderCount(), 1);
  const SpritePtr& shot = shots[0];
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 256);
  EXPECT_EQ(shot->height, 128);
  EXPECT_EQ(shot->pivot, (Vec2{0.5f, 0.5f}));
  Texture2DPtr texture = ScreenCapture::TextureOf(shot);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 256);
  EXPECT_EQ(texture->height, 128);
  // Four bytes per pixel: 256 * 128 * 4 = 131072.
  EXPECT_EQ(texture->pixels.size(), 256u * 128u * 4u);
  EXPECT_EQ(texture->PixelAt(0, 0), Color::Clear()) << "the headless picture is blank";
  EXPECT_FALSE(w.targets().CameraTarget(w.camera)) << "the camera renders to the screen again";
  EXPECT_FALSE(w.targets().activeTarget());

  w.world.Step();
  EXPECT_EQ(target->renderCount(), 1) << "the capture's target is not rendered any more";
  EXPECT_EQ(shots.size(), 1u);
}

// Both targets are set before the capture, so there is something other than the screen to return
// to. The first step draws into the capture's target and leaves the camera's own at zero renders;
// the second draws into its own again.
TEST(ScreenCapture, RestoresAnOffscreenTargetTheCameraHadAndTheActiveTarget) {
  CaptureWorld w;
  auto own = std::make_shared<RenderTexture>(64, 64);
  auto active = std::make_shared<RenderTexture>(32, 32);
  w.targets().SetCameraTarget(w.camera, own);
  w.targets().SetActiveTarget(active);
  SpritePtr shot;
  // The returned handle is dropped here and the picture still arrives, so a caller need not hold
  // on to it.
  ScreenCapture::Capture(w.host, w.camera, 256, 128, [&](SpritePtr s) { shot = s; });
  w.world.Step();
  ASSERT_TRUE(shot);
  EXPECT_EQ(w.targets().CameraTarget(w.camera), own);
  EXPECT_EQ(w.targets().activeTarget(), active);
  EXPECT_EQ(own->renderCount(), 0) << "during the capture the camera drew into the capture";
  w.world.Step();
  EXPECT_EQ(own->renderCount(), 1);
}

TEST(ScreenCapture, AHostDestroyedMidwayLeavesTheCameraAsItWasAndCallsNothing) {
  CaptureWorld w;
  bool called = false;
  ScreenCapture::Capture(w.host, w.camera, 100, 50, [&](SpritePtr) { called = true; });
  ASSERT_TRUE(w.targets().CameraTarget(w.camera));
  DestroyImmediate(w.host->node());
  // The camera is released during the destroy itself, before another frame runs. The step that
  // follows shows that the callback is not merely late.
  EXPECT_FALSE(w.targets().CameraTarget(w.camera));
  w.world.Step();
  EXPECT_FALSE(called);
}

// Each case spoils one argument and keeps the others valid, so a refusal can be put down to that
// argument. A refused request returns a handle that is not running, logs one error and leaves the
// camera without a target.
TEST(ScreenCapture, RefusesRequestsItCannotServe) {
  CaptureWorld w;
  auto callback = [](SpritePtr) {};
  struct Case {
    const char* what;
    Component* owner;
    Camera* camera;
    int width, height;
    bool withCallback;
  };
  const Case cases[] = {
      {"no owner", nullptr, w.camera, 16, 16, true},
      {"no camera", w.host, nullptr, 16, 16, true},
      {"no callback", w.host, w.camera, 16, 16, false},
      {"zero width", w.host, w.camera, 0, 16, true},
      {"negative height", w.host, w.camera, 16, -4, true},
      {"too big", w.host, w.camera, 16385, 16, true},
  };
  for (const Case& c : cases) {
    // A fresh log for each case keeps the error count from adding up over the loop.
    test::LogCapture log;
    RoutineHandle handle = ScreenCapture::Capture(
        c.owner, c.camera, c.width, c.height,
        c.withCallback ? ScreenCapture::Callback(callback) : ScreenCapture::Callback());
    EXPECT_FALSE(handle.IsRunning()) << c.what;
    EXPECT_EQ(log.Errors().size(), 1u) << c.what;
    EXPECT_FALSE(w.targets().CameraTarget(w.camera)) << c.what;
  }
}

// The canvas with its image is there to be left out: the scene holds one world sprite and one
// panel, and just one command may reach the backend.
TEST(ScreenCapture, TheCameraSeesTheWorldScaledToTheTargetWithoutTheCanvas) {
  CaptureWorld w;
  auto recorder = std::make_shared<RecordingCapture>();
  w.targets().SetBackend(recorder);
  w.camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
  Node* thing = Node::Create("Thing");
  thing->SetLocalPosition({1, -0.5f, 0});
  thing->AddComponent<SpriteRenderer>()->sprite = Sprite::Create("thing", 100, 50);  // 1 x 0.5
  Node* ui = Node::Create("Canvas");
  ui->AddComponent<Canvas>();
  Node::Create("Panel", ui)->AddComponent<Image>();

  SpritePtr shot;
  ScreenCapture::Capture(w.host, w.camera, 256, 128, [&](SpritePtr s) { shot = s; });
  w.world.Step();
  ASSERT_EQ(recorder->frames.size(), 1u);
  const RecordingCapture::Frame& frame = recorder->frames[0];
  EXPECT_EQ(frame.width, 256);
  EXPECT_EQ(frame.height, 128);
  EXPECT_EQ(frame.clear, w.camera->backgroundColor);
  ASSERT_EQ(frame.commands.size(), 1u) << "world sprites only";
  // Orthographic size 5 over 128 pixels: 12.8 pixels per unit, the camera at the centre.
  const DrawCommand& c = frame.commands[0];
  // The scale is 128 / (2 * 5) = 12.8. The sprite at (1, -0.5) lands at (128 + 12.8, 64 - 6.4) =
  // (140.8, 57.6), so y grows upwards in the target too.
  EXPECT_NEAR(c.position.x, 128 + 12.8f, 1e-3f);
  EXPECT_NEAR(c.position.y, 64 - 6.4f, 1e-3f);
  EXPECT_NEAR(c.size.x, 12.8f, 1e-3f);
  EXPECT_NEAR(c.size.y, 6.4f, 1e-3f);
  ASSERT_TRUE(shot);
  // This is the 200 that the recording backend wrote, read back as a fraction of 255. It shows
  // that the delivered sprite carries the backend's pixels.
  EXPECT_NEAR(ScreenCapture::TextureOf(shot)->PixelAt(3, 3).r, 200 / 255.0f, 1e-6f);

  // A second camera elsewhere sees the same sprite from its own place.
  Node* other = Node::Create("Other");
  other->SetLocalPosition({1, 0, 0});
  Camera* second = other->AddComponent<Camera>();
  second->orthographicSize = 2.5f;
  // Emptying the vector makes index 0 the second camera's frame. The references frame and c point
  // into the old contents and must not be read from here on.
  recorder->frames.clear();
  ScreenCapture::Capture(w.host, second, 100, 100, [](SpritePtr) {});
  w.world.Step();
  ASSERT_EQ(recorder->frames.size(), 1u);
  ASSERT_EQ(recorder->frames[0].commands.size(), 1u);
  const DrawCommand& seen = recorder->frames[0].commands[0];
  // The scale is now 100 / (2 * 2.5) = 20 pixels per unit. Camera and sprite share x = 1, so the
  // sprite is centred at 50; it lies 0.5 units below the camera, which gives y = 50 - 10 = 40.
  EXPECT_NEAR(seen.position.x, 50, 1e-3f);
  EXPECT_NEAR(seen.position.y, 50 - 0.5f * 20, 1e-3f);
  EXPECT_NEAR(seen.size.x, 20, 1e-3f);
}

TEST(ScreenCapture, ACapturedPictureIsFoundOnlyWhileItsSpriteLives) {
  CaptureWorld w;
  SpritePtr shot;
  ScreenCapture::Capture(w.host, w.camera, 8, 8, [&](SpritePtr s) { shot = s; });
  w.world.Step();
  ASSERT_TRUE(shot);
  // The name is copied because the sprite is released before the last lookup.
  std::string name = shot->name;
  EXPECT_TRUE(w.targets().FindTexture(name));
  EXPECT_FALSE(w.targets().FindTexture("enemy/orc_walk_1"));
  // This drops the only reference the test holds to the sprite. The lookup by name must then fail,
  // so the render targets do not keep a captured picture alive by themselves.
  shot.reset();
  EXPECT_FALSE(w.targets().FindTexture(name));
}

}  // namespace
}  // namespace ak
