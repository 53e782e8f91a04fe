// Tween shortcuts and handles: thin front ends over the current engine's TweenSystem.
#include "platform/tween/tween.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/tween/tween_system.h"

namespace ak {

namespace {
// Looked up afresh on each call, so a shortcut starts its tween in whichever engine is current at
// that moment.
TweenSystem& System() {
  return Engine::Current().GetSystem<TweenSystem>();
}
}  // namespace

// The weak reference is locked first: once it has expired, the handle reports false instead of
// reaching through a stale system pointer.
bool TweenHandle::IsActive() const {
  auto system = _system.lock();
  return system && (*system)->IsActive(_id);
}

// Does nothing once the system reference has expired, so a handle may be kept longer than the
// system it came from.
void TweenHandle::Kill(bool complete) {
  if (auto system = _system.lock()) (*system)->Kill(_id, complete);
}

TweenHandle Tween::Float(float from, float to, float duration, std::function<void(float)> setter,
                         TweenDef def) {
  if (!setter) {
    Log::Error("Tween::Float needs a setter to receive the values; nothing was started.");
    return {};
  }
  // The float travels in x alone: 2 to 5 is passed as (2, 0, 0) to (5, 0, 0).
  return System().Start(TweenSystem::Target::Float, nullptr, Vec3(from, 0, 0), Vec3(to, 0, 0),
                        duration, std::move(setter), std::move(def));
}

TweenHandle Tween::LocalScale(Node* node, Vec3 to, float duration, TweenDef def) {
  // The null test must come first, as IsAlive is called through the pointer.
  if (!node || !node->IsAlive()) {
    Log::Error("Tween::LocalScale needs a live node; nothing was started.");
    return {};
  }
  return System().Start(TweenSystem::Target::LocalScale, node, {}, to, duration, nullptr,
                        std::move(def));
}

TweenHandle Tween::LocalPosition(Node* node, Vec3 to, float duration, TweenDef def) {
  if (!node || !node->IsAlive()) {
    Log::Error("Tween::LocalPosition needs a live node; nothing was started.");
    return {};
  }
  return System().Start(TweenSystem::Target::LocalPosition, node, {}, to, duration, nullptr,
                        std::move(def));
}

// A tween without values: `seconds` is its duration and the callback its onComplete. `bound` goes
// into the def, not the target argument, which stays null.
TweenHandle Tween::DelayedCall(float seconds, std::function<void()> callback, bool unscaled,
                               Node* bound) {
  TweenDef def;
  def.unscaled = unscaled;
  def.onComplete = std::move(callback);
  def.node = bound;
  return System().Start(TweenSystem::Target::Call, nullptr, {}, {}, seconds, nullptr,
                        std::move(def));
}

}  // namespace ak
