// Rigid bodies: listing with the physics system, which moves them each fixed step.
#include "platform/physics/rigidbody_2d.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace ak {

// OnDisable normally takes it off the list already; this covers teardown paths.
Rigidbody2D::~Rigidbody2D() {
  SetListed(false);
}

void Rigidbody2D::OnEnable() {
  SetListed(true);
}

void Rigidbody2D::OnDisable() {
  SetListed(false);
}

void Rigidbody2D::SetListed(bool listed) {
  if (listed == _listed) return;
  if (listed) {
    Engine::Current().GetSystem<PhysicsSystem>().Add(this);
  } else if (Engine* engine = Engine::TryCurrent()) {
    if (auto* system = engine->FindSystem<PhysicsSystem>()) system->Remove(this);
  }
  _listed = listed;
}

}  // namespace ak
