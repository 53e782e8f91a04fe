// TweenSystem: starting, advancing, completing and killing tweens, and compacting the list.
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

namespace {

// Allows a little floating-point slack when summed frame times meet a tween's end, as routines
// do: a 1 s tween stepped at 1/60 s ends on frame 60, not 61.
constexpr double kTimeSlack = 1e-6;

// Bad durations and delays: negative means "none"; NaN is a caller's bug worth a line.
float CheckedSeconds(float seconds, const char* what) {
  if (std::isnan(seconds)) {
    Log::Error(std::string("A tween's ") + what + " is not a number; 0 is used instead.");
    return 0;
  }
  return seconds < 0 ? 0 : seconds;
}

Vec3 LerpVec(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

}  // namespace

TweenSystem::TweenSystem() : _self(std::make_shared<TweenSystem*>(this)) {}

TweenSystem::~TweenSystem() = default;

size_t TweenSystem::activeCount() const {
  return std::count_if(_tweens.begin(), _tweens.end(), [](const std::unique_ptr<Entry>& e) {
    return e->state != State::Dead && NodesAlive(*e);
  });
}

void TweenSystem::KillAll() {
  for (auto& e : _tweens) e->state = State::Dead;
  if (!_advancing) Compact();
}

void TweenSystem::OnShutdown() {
  KillAll();
}

TweenHandle TweenSystem::Start(Target target, Node* node, Vec3 from, Vec3 to, float duration,
                               std::function<void(float)> setter, TweenDef def) {
  auto e = std::make_unique<Entry>();
  e->id = _nextId++;
  e->target = target;
  e->unscaled = def.unscaled;
  e->delay = CheckedSeconds(def.delay, "delay");
  e->duration = CheckedSeconds(duration, "duration");
  e->ease = def.ease ? def.ease : &LinearEase;
  e->from = from;
  e->to = to;
  e->node = node;
  e->watchTarget = node != nullptr;
  e->bound = def.node;
  e->watchBound = static_cast<bool>(def.node);
  e->setter = std::move(setter);
  e->onUpdate = std::move(def.onUpdate);
  e->onComplete = std::move(def.onComplete);
  uint64_t id = e->id;
  _tweens.push_back(std::move(e));
  // Compaction moves dead entries here; room for all of them keeps the frame free of allocation.
  if (_retired.capacity() < _tweens.capacity()) _retired.reserve(_tweens.capacity());
  return TweenHandle(_self, id);
}

TweenSystem::Entry* TweenSystem::Find(uint64_t id) const {
  auto it = std::lower_bound(
      _tweens.begin(), _tweens.end(), id,
      [](const std::unique_ptr<Entry>& e, uint64_t wanted) { return e->id < wanted; });
  return it != _tweens.end() && (*it)->id == id ? it->get() : nullptr;
}

bool TweenSystem::IsActive(uint64_t id) const {
  const Entry* e = id ? Find(id) : nullptr;
  return e && e->state != State::Dead && NodesAlive(*e);
}

void TweenSystem::Kill(uint64_t id, bool complete) {
  Entry* e = id ? Find(id) : nullptr;
  if (!e || e->state == State::Dead) return;
  if (!NodesAlive(*e)) {
    e->state = State::Dead;
    return;
  }
  if (!complete) {
    e->state = State::Dead;
    return;
  }
  // Completing twice (Kill(true) from the tween's own last onUpdate) is a no-op.
  if (e->state == State::Active) Complete(*e);
}

bool TweenSystem::NodesAlive(const Entry& e) {
  return (!e.watchTarget || e.node) && (!e.watchBound || e.bound);
}

template <class F>
bool TweenSystem::Guarded(Entry& e, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& ex) {
    Log::Error(std::string("A tween callback failed and its tween was stopped: ") + ex.what());
  } catch (...) {
    Log::Error("A tween callback failed and its tween was stopped.");
  }
  e.state = State::Dead;
  return false;
}

void TweenSystem::OnTweens() {
  const TimeState& time = Engine::Current().time();
  _advancing = true;
  // Tweens started by callbacks during this pass are appended past `count` and wait for the
  // next frame; entries are heap-held, so growing the vector leaves `e` valid.
  const size_t count = _tweens.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *_tweens[i];
    if (e.state != State::Active) continue;
    if (!NodesAlive(e)) {
      e.state = State::Dead;
      continue;
    }
    Advance(e, e.unscaled ? time.unscaledDeltaTime : time.deltaTime);
  }
  _advancing = false;
  Compact();
}

void TweenSystem::Advance(Entry& e, float dt) {
  // A started tween with no time to add has nothing new to show (a paused scaled tween).
  if (e.started && dt <= 0) return;
  e.elapsed += dt;
  if (!e.started) {
    if (e.elapsed + kTimeSlack < e.delay) return;
    e.started = true;
    if (e.target == Target::LocalScale) e.from = e.node->localScale();
    if (e.target == Target::LocalPosition) e.from = e.node->localPosition();
  }
  double run = e.elapsed - e.delay;
  if (run + kTimeSlack >= e.duration) {
    Complete(e);
    return;
  }
  float p = Clamp01(static_cast<float>(run / e.duration));
  if (!Apply(e, e.ease(p), false)) return;
  if (e.onUpdate) Guarded(e, [&] { e.onUpdate(); });
}

void TweenSystem::Complete(Entry& e) {
  e.state = State::Finishing;
  if (!Apply(e, 1, true)) return;
  if (e.onUpdate && !Guarded(e, [&] { e.onUpdate(); })) return;
  // onUpdate may have killed the tween or destroyed its node.
  if (e.state != State::Finishing || !NodesAlive(e)) {
    e.state = State::Dead;
    return;
  }
  // Dead before the call, so the tween reads as ended inside its own onComplete and a Kill
  // there does nothing.
  e.state = State::Dead;
  std::function<void()> done = std::move(e.onComplete);
  e.onComplete = nullptr;
  if (done) Guarded(e, [&] { done(); });
}

bool TweenSystem::Apply(Entry& e, float p, bool final) {
  switch (e.target) {
    case Target::Call:
      break;
    case Target::Float: {
      float value = final ? e.to.x : Lerp(e.from.x, e.to.x, p);
      if (!Guarded(e, [&] { e.setter(value); })) return false;
      break;
    }
    case Target::LocalScale:
      e.node->SetLocalScale(final ? e.to : LerpVec(e.from, e.to, p));
      break;
    case Target::LocalPosition:
      e.node->SetLocalPosition(final ? e.to : LerpVec(e.from, e.to, p));
      break;
  }
  // The setter may have killed the tween or destroyed its node.
  if (e.state == State::Dead || !NodesAlive(e)) {
    e.state = State::Dead;
    return false;
  }
  return true;
}

void TweenSystem::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < _tweens.size(); ++i) {
    if (_tweens[i]->state == State::Dead) {
      _retired.push_back(std::move(_tweens[i]));
    } else {
      if (out != i) _tweens[out] = std::move(_tweens[i]);
      ++out;
    }
  }
  _tweens.resize(out);
  // Freeing runs the callbacks' captured destructors, which may start tweens: only now, with
  // _tweens whole again.
  _retired.clear();
}

}  // namespace ak
