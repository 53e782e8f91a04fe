// Screen capture: off-screen render targets, pixel read-back and ScreenCapture, which renders
// what a camera sees into an image of a chosen size and hands it back as a sprite.
//
//   ScreenCapture::Capture(owner, Camera::main(), 256, 128, [](SpritePtr shot) { ... });
//
// A camera pointed at a RenderTexture (RenderTargets::SetCameraTarget) is drawn into it in every
// render phase by the capture backend: the SDL backend renders into a target texture and reads
// the pixels back, the headless one hands back a blank image of the asked size. Captured sprites
// are drawable like art: backends find their pixels by sprite name (RenderTargets::FindTexture).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"

namespace ak {

class Camera;
class Component;

// A CPU-side picture: 8 bits per channel, RGBA in memory, rows from the top down (as image files
// store them). PixelAt uses the engine's convention instead: (0, 0) is the lower-left pixel.
struct Texture2D {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes

  Texture2D() = default;
  Texture2D(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  Color PixelAt(int x, int y) const;
};

using Texture2DPtr = std::shared_ptr<const Texture2D>;

// An off-screen render target. It holds what was last rendered into it.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits = 32)
      : _width(width), _height(height), _depthBits(depthBits), _contents(width, height) {}

  int width() const { return _width; }
  int height() const { return _height; }
  int depthBits() const { return _depthBits; }
  // How often a camera has been rendered into it.
  int renderCount() const { return _renderCount; }
  const Texture2D& contents() const { return _contents; }

 private:
  friend class RenderTargets;
  int _width;
  int _height;
  int _depthBits;
  int _renderCount = 0;
  Texture2D _contents;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// What draws a list into an off-screen image and reads it back.
class ICaptureBackend {
 public:
  virtual ~ICaptureBackend() = default;
  // Draws `list` (screen pixels of an `out.width` x `out.height` target, origin lower-left) over
  // its clear colour into `out`. False, leaving `out` as it was, when the target cannot be made.
  virtual bool Render(const DrawList& list, Texture2D& out) = 0;
};

// The headless capture backend: every render gives a blank (all zero) image of the asked size.
class HeadlessCaptureBackend final : public ICaptureBackend {
 public:
  bool Render(const DrawList& list, Texture2D& out) override;
  int renders() const { return _renders; }

 private:
  int _renders = 0;
};

class RenderTargets final : public EngineSystem {
 public:
  // Makes sure the render system exists first, so its list is built before this one renders.
  RenderTargets();

  // Null sets the headless backend back.
  void SetBackend(std::shared_ptr<ICaptureBackend> backend);
  ICaptureBackend& backend() { return *_backend; }

  // Where a camera renders: a RenderTexture, or null for the screen.
  RenderTexturePtr CameraTarget(const Camera* camera) const;
  void SetCameraTarget(Camera* camera, RenderTexturePtr target);
  // The target pixel reads come from (null: the screen).
  const RenderTexturePtr& activeTarget() const { return _active; }
  void SetActiveTarget(RenderTexturePtr target) { _active = std::move(target); }

  // Reads the rectangle (0, 0, width, height) of the active target into a new texture. The
  // screen cannot be read back here (the window backend takes screenshots itself): null.
  Texture2DPtr ReadActivePixels(int width, int height) const;

  // A sprite showing `texture`, named so that backends find the pixels through FindTexture.
  SpritePtr MakeSprite(Texture2DPtr texture, Vec2 pivot);
  // The pixels behind a sprite made by MakeSprite, or null (art and forgotten sprites).
  Texture2DPtr FindTexture(std::string_view spriteName) const;

  // Renders every camera that has a target, from the world the render system just listed.
  void OnRender() override;
  void OnShutdown() override;

 private:
  struct CameraBinding {
    Ref<Camera> camera;
    RenderTexturePtr target;
  };
  struct MadeSprite {
    std::weak_ptr<const Sprite> sprite;
    Texture2DPtr texture;
  };
  void RenderCamera(const Camera& camera, RenderTexture& target);

  std::shared_ptr<ICaptureBackend> _backend;
  std::vector<CameraBinding> _bindings;
  RenderTexturePtr _active;
  std::vector<MadeSprite> _sprites;  // dropped once their sprite is gone
  DrawList _scratch;
  uint64_t _lastSprite = 0;
};

class ScreenCapture {
 public:
  using Callback = std::function<void(SpritePtr)>;

  // Starts CaptureCo on `owner`. The callback gets a `width` x `height` sprite with its pivot at
  // the centre at the end of the frame the camera rendered into it. A missing owner, camera or
  // callback, or a size outside 1..16384, is refused with an error line (nothing is called).
  static RoutineHandle Capture(Component* owner, Camera* camera, int width, int height,
                               Callback callback);
  static Routine CaptureCo(Ref<Camera> camera, int width, int height, Callback callback);
  // The pixels of a captured sprite, or null.
  static Texture2DPtr TextureOf(const SpritePtr& sprite);
};

}  // namespace ak
