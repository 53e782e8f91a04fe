/*
 * Converts between screen pixels and world units for an orthographic view, and keeps the camera
 * listed while it is enabled. Both conversions share one pixels-per-unit factor and the node's
 * position, so each undoes the other; the node's rotation plays no part.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

namespace ak {

Camera::Camera() : _serial(Engine::Current().GetSystem<RenderSystem>().NextSerial()) {}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::pixelsPerUnit() const {
  // The size is half the visible height: 5 on a 720-pixel-high screen gives 72 pixels per unit.
  // The floor keeps a zero or negative size from dividing by zero or flipping the view.
  float size = orthographicSize > 0 ? orthographicSize : 1e-6f;
  return static_cast<float>(Screen::height()) / (2 * size);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 half = Screen::size() * 0.5f;
  float ppu = pixelsPerUnit();
  Vec3 eye = node()->position();
  return {eye.x + (screen.x - half.x) / ppu, eye.y + (screen.y - half.y) / ppu, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 half = Screen::size() * 0.5f;
  float ppu = pixelsPerUnit();
  Vec3 eye = node()->position();
  return {half.x + (world.x - eye.x) * ppu, half.y + (world.y - eye.y) * ppu, world.z - eye.z};
}

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  auto* system = engine->FindSystem<RenderSystem>();
  return system ? system->mainCamera() : nullptr;
}

// Normally OnDisable has already taken it off the list; this covers teardown paths.
Camera::~Camera() {
  _listing.Set(this, false);
}

void Camera::OnEnable() {
  _listing.Set(this, true);
}

void Camera::OnDisable() {
  _listing.Set(this, false);
}

}  // namespace ak
