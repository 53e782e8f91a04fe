#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace ak {

SpriteRenderer::SpriteRenderer()
    : _serial(Engine::Current().GetSystem<RenderSystem>().NextSerial()) {}

// Normally OnDisable has already taken it off the list; this covers teardown paths.
SpriteRenderer::~SpriteRenderer() {
  _listing.Set(this, false);
}

void SpriteRenderer::OnEnable() {
  _listing.Set(this, true);
}

void SpriteRenderer::OnDisable() {
  _listing.Set(this, false);
}

}  // namespace ak
