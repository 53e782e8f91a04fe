/*
 * Renders chosen cameras into off-screen textures and turns the pixels into sprites. A capture
 * binds a new target to the camera, waits while the render phase fills it, reads it back, restores
 * the earlier binding and passes the sprite to the callback. RenderTargets holds the bindings, the
 * active read target and the table that leads from a sprite's name back to its pixels. Its
 * OnRender has to run after the render system's, because it reuses that system's list.
 */
#include "platform/render/screen_capture.h"

#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/system/log.h"

namespace ak {
namespace {

// At 4 bytes per pixel, a square of this side already takes 1 GiB, and a capture holds both the
// target and the read-back copy for a while.
constexpr int kMaxCaptureSide = 16384;
constexpr char kSpritePrefix[] = "#capture-";

RenderTargets* FindTargets() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindSystem<RenderTargets>() : nullptr;
}

// Puts the camera back on the target it had, also when the routine is stopped half-way (its host
// destroyed), so a camera never keeps rendering into a capture nobody reads.
class CameraTargetRestore {
 public:
  CameraTargetRestore(Ref<Camera> camera, RenderTexturePtr previous)
      : _camera(std::move(camera)), _previous(std::move(previous)) {}
  ~CameraTargetRestore() { Restore(); }
  CameraTargetRestore(const CameraTargetRestore&) = delete;
  CameraTargetRestore& operator=(const CameraTargetRestore&) = delete;

  // Runs once. CaptureCo calls it before the callback and the destructor calls it again at the
  // end; without the flag, that second call would undo a target the callback had set on the same
  // camera.
  void Restore() {
    if (_done) return;
    _done = true;
    if (RenderTargets* targets = FindTargets(); targets && _camera)
      targets->SetCameraTarget(_camera.get(), _previous);
  }

 private:
  Ref<Camera> _camera;
  RenderTexturePtr _previous;
  bool _done = false;
};

}  // namespace

Color Texture2D::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // Flips y, since the rows are stored from the top. In a 4 x 2 texture, PixelAt(1, 0) is in
  // stored row 1, so its bytes start at (1 * 4 + 1) * 4 = 20.
  size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f,
          pixels[i + 3] / 255.0f};
}

bool HeadlessCaptureBackend::Render(const DrawList&, Texture2D& out) {
  std::fill(out.pixels.begin(), out.pixels.end(), 0);
  ++_renders;
  return true;
}

RenderTargets::RenderTargets() {
  Engine::Current().GetSystem<RenderSystem>();
  SetBackend(nullptr);
}

void RenderTargets::SetBackend(std::shared_ptr<ICaptureBackend> backend) {
  // Null becomes a headless backend here, and the constructor comes through here too, so
  // RenderCamera can use _backend without a check.
  _backend = backend ? std::move(backend) : std::make_shared<HeadlessCaptureBackend>();
}

RenderTexturePtr RenderTargets::CameraTarget(const Camera* camera) const {
  for (const CameraBinding& b : _bindings)
    if (b.camera && b.camera.get() == camera) return b.target;
  return nullptr;
}

// Erasing before adding leaves at most one binding per camera, which lets CameraTarget stop at the
// first match. A null target just removes the binding, sending the camera back to the screen.
void RenderTargets::SetCameraTarget(Camera* camera, RenderTexturePtr target) {
  std::erase_if(_bindings,
                [camera](const CameraBinding& b) { return !b.camera || b.camera.get() == camera; });
  if (camera && target) _bindings.push_back({Ref<Camera>(camera), std::move(target)});
}

Texture2DPtr RenderTargets::ReadActivePixels(int width, int height) const {
  if (!_active || width < 1 || height < 1) return nullptr;
  auto out = std::make_shared<Texture2D>(width, height);
  const Texture2D& src = _active->_contents;
  // A request larger than the target is clipped, and the uncovered part keeps the zeros of the new
  // texture. Reading 2 x 3 from a 4 x 2 target copies two rows: y = 0 goes from source row 1 to
  // output row 2, and output row 0 stays blank.
  int rows = std::min(height, src.height), cols = std::min(width, src.width);
  // Rows are stored top-down while the read rectangle starts at the lower-left corner.
  for (int y = 0; y < rows; ++y) {
    const uint8_t* from = &src.pixels[(static_cast<size_t>(src.height - 1 - y) * src.width) * 4];
    uint8_t* to = &out->pixels[(static_cast<size_t>(height - 1 - y) * width) * 4];
    std::copy(from, from + static_cast<size_t>(cols) * 4, to);
  }
  return out;
}

SpritePtr RenderTargets::MakeSprite(Texture2DPtr texture, Vec2 pivot) {
  if (!texture) return nullptr;
  // The table holds sprites weakly but textures strongly, so the pixels of a dropped sprite are
  // freed here, at the next MakeSprite.
  std::erase_if(_sprites, [](const MadeSprite& s) { return s.sprite.expired(); });
  SpritePtr sprite = Sprite::Create(kSpritePrefix + std::to_string(++_lastSprite), texture->width,
                                    texture->height, pivot);
  _sprites.push_back({sprite, std::move(texture)});
  return sprite;
}

Texture2DPtr RenderTargets::FindTexture(std::string_view spriteName) const {
  // Turns ordinary art away without a search; the size less one leaves out the terminating zero.
  if (spriteName.substr(0, sizeof(kSpritePrefix) - 1) != kSpritePrefix) return nullptr;
  for (const MadeSprite& s : _sprites) {
    SpritePtr sprite = s.sprite.lock();
    if (sprite && sprite->name == spriteName) return s.texture;
  }
  return nullptr;
}

void RenderTargets::OnRender() {
  // Removes bindings whose camera is gone, as the loop below dereferences the camera unchecked.
  std::erase_if(_bindings, [](const CameraBinding& b) { return !b.camera; });
  for (size_t i = 0; i < _bindings.size(); ++i) {
    CameraBinding binding = _bindings[i];  // the backend must not see the list move under it
    if (binding.camera->isActiveAndEnabled()) RenderCamera(*binding.camera, *binding.target);
  }
}

// Only world commands are taken over, so the canvas does not show in a capture. Without a main
// camera there is no list to convert, and the backend gets just the clear colour.
void RenderTargets::RenderCamera(const Camera& camera, RenderTexture& target) {
  RenderSystem& render = Engine::Current().GetSystem<RenderSystem>();
  _scratch.Clear();
  _scratch.clearColor = camera.backgroundColor;
  // Cameras are orthographic and axis-aligned, so another camera's view of the world is the
  // main camera's list moved and scaled: no second walk over the sprite renderers.
  if (const Camera* main = render.mainCamera()) {
    // Keeps the division below finite when the size is zero or negative.
    float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1e-6f;
    float ppu = static_cast<float>(target.height()) / (2 * size);
    float mainPpu = main->pixelsPerUnit();
    Vec2 screenHalf = Screen::size() * 0.5f;
    Vec2 targetHalf{target.width() * 0.5f, target.height() * 0.5f};
    Vec2 shift = main->node()->position().xy() - camera.node()->position().xy();
    for (const DrawCommand& c : render.lastList().commands()) {
      if (c.layer != DrawLayer::World) continue;
      DrawCommand& copy = _scratch.Add(c.kind, c.layer);
      copy = c;
      // Goes from screen pixels to world units around the main camera, shifts to this camera, then
      // scales to target pixels. With a 1280 x 720 screen at 72 pixels per unit, a 256 x 128
      // target, size 5 and this camera one unit to the right, ppu is 12.8 and a command at (712,
      // 360) gives (1 - 1) * 12.8, the target's centre (128, 64).
      copy.position = targetHalf + ((c.position - screenHalf) / mainPpu + shift) * ppu;
      copy.size = c.size * (ppu / mainPpu);
    }
  }
  if (_backend->Render(_scratch, target._contents)) ++target._renderCount;
}

void RenderTargets::OnShutdown() {
  _bindings.clear();
  _active = nullptr;
}

RoutineHandle ScreenCapture::Capture(Component* owner, Camera* camera, int width, int height,
                                     Callback callback) {
  std::string problem;
  if (!owner)
    problem = "no owner to run on";
  else if (!camera)
    problem = "no camera";
  else if (!callback)
    problem = "no callback to receive the picture";
  else if (width < 1 || height < 1 || width > kMaxCaptureSide || height > kMaxCaptureSide)
    problem = "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
              std::to_string(kMaxCaptureSide);
  if (!problem.empty()) {
    Log::Error("Screen capture refused: " + problem + ".");
    return {};
  }
  return owner->StartRoutine(CaptureCo(Ref<Camera>(camera), width, height, std::move(callback)));
}

// The parameters are taken by value because the routine outlives the call that started it. If the
// camera is disabled or the backend returns false, the target still holds its initial zeros and
// the callback gets a blank picture.
Routine ScreenCapture::CaptureCo(Ref<Camera> camera, int width, int height, Callback callback) {
  if (!camera || !callback) co_return;
  RenderTargets& targets = Engine::Current().GetSystem<RenderTargets>();
  auto target = std::make_shared<RenderTexture>(width, height, 32);
  // Must come before SetCameraTarget, or the target remembered as the previous one would be the
  // capture's own.
  CameraTargetRestore restore(camera, targets.CameraTarget(camera.get()));
  targets.SetCameraTarget(camera.get(), target);
  co_await WaitEndOfFrame{};

  RenderTargets& now = Engine::Current().GetSystem<RenderTargets>();
  RenderTexturePtr previousActive = now.activeTarget();
  now.SetActiveTarget(target);
  Texture2DPtr pixels = now.ReadActivePixels(width, height);
  // The camera binding and the active target are both put back before the callback, so the
  // callback can start another capture of the same camera.
  restore.Restore();
  now.SetActiveTarget(previousActive);
  // The target is released with this frame; the picture lives on in the sprite's texture.
  SpritePtr sprite = now.MakeSprite(std::move(pixels), {0.5f, 0.5f});
  callback(std::move(sprite));
}

Texture2DPtr ScreenCapture::TextureOf(const SpritePtr& sprite) {
  RenderTargets* targets = FindTargets();
  return sprite && targets ? targets->FindTexture(sprite->name) : nullptr;
}

}  // namespace ak
