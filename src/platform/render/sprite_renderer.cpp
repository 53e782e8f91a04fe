#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace ak {

SpriteRenderer::SpriteRenderer()
    : _serial(Engine::Current().GetSystem<RenderSystem>().NextSerial()) {}

// Normally OnDisable has already taken it off the list; this covers teardown paths.
SpriteRenderer::~SpriteRenderer() {
  SetListed(false);
}

void SpriteRenderer::OnEnable() {
  SetListed(true);
}

void SpriteRenderer::OnDisable() {
  SetListed(false);
}

void SpriteRenderer::SetListed(bool listed) {
  if (listed == _listed) return;
  if (listed) {
    Engine::Current().GetSystem<RenderSystem>().Add(this);
  } else if (Engine* engine = Engine::TryCurrent()) {
    if (auto* system = engine->FindSystem<RenderSystem>()) system->Remove(this);
  }
  _listed = listed;
}

}  // namespace ak
