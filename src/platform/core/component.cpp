#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

Component::~Component() {
  // A component freed without going through Destroy (its node's owner went away) must still
  // leave the update list and its routines.
  if (Engine* engine = Engine::TryCurrent()) {
    engine->Unregister(this);
    engine->routines().StopAllFor(this);
  }
}

const std::string& Component::name() const {
  return _node->name();
}

bool Component::isActiveAndEnabled() const {
  return _awoken && _enabled && IsAlive() && _node->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (!IsAlive() || _destroying) return;
  // Through the engine, so a throwing OnEnable/OnDisable is logged like any other callback.
  // Before Awake there is nothing to enable: the engine does it when Awake runs.
  if (enabled) {
    if (_awoken) Engine::Current().Activate(this);
  } else {
    Engine::Current().Disable(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsAlive() || !_node->activeInHierarchy()) {
    Log::Error("Cannot start a routine on '" + _node->name() +
               "': its node is inactive or destroyed. Activate it first.");
    return {};
  }
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopAllRoutines() {
  Engine::Current().routines().StopAllFor(this);
}

}  // namespace ak
