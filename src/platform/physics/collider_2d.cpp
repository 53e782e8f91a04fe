// Colliders: listing with the physics system and their world shapes.
#include "platform/physics/collider_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/physics_system.h"
#include "platform/system/log.h"

namespace ak {

// OnDisable normally takes it off the list already; this covers teardown paths.
Collider2D::~Collider2D() {
  SetListed(false);
}

void Collider2D::SetLayer(int layer) {
  if (layer < 0 || layer >= PhysicsSystem::kLayerCount) {
    Log::Error("Collider on '" + name() + "': layer " + std::to_string(layer) +
               " is out of range; use a layer from 0 to 31.");
    return;
  }
  // The next step reads the layer afresh, so a current contact ends then if the matrix rules out
  // the new pairing.
  _layer = layer;
}

void Collider2D::OnEnable() {
  SetListed(true);
}

void Collider2D::OnDisable() {
  SetListed(false);
}

void Collider2D::SetListed(bool listed) {
  if (listed == _listed) return;
  if (listed) {
    Engine::Current().GetSystem<PhysicsSystem>().Add(this);
  } else if (Engine* engine = Engine::TryCurrent()) {
    if (auto* system = engine->FindSystem<PhysicsSystem>()) system->Remove(this);
  }
  // Set last, because Add and Remove return early on this same flag: changing it first would leave
  // the system's list untouched, with a destroyed collider still in it.
  _listed = listed;
}

WorldShape BoxCollider2D::WorldShapeNow() const {
  const Node* n = node();
  Vec3 scale = n->lossyScale();
  // Size 2 x 1 under scale (3, -1) gives (3, -0.5); WorldShape::Box drops the sign, so mirrored
  // nodes keep a valid box.
  Vec2 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f};
  return WorldShape::Box(n->TransformPoint(Vec3(offset)).xy(), half, n->eulerAngles().z);
}

WorldShape CircleCollider2D::WorldShapeNow() const {
  const Node* n = node();
  Vec3 scale = n->lossyScale();
  // The shape stays a circle under uneven scale: radius 0.5 at scale (2, -3) becomes 1.5.
  float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  return WorldShape::Circle(n->TransformPoint(Vec3(offset)).xy(), radius * s);
}

}  // namespace ak
