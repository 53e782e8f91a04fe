// The animator: parameters, transitions on conditions and exit times, behaviour calls and the
// shown frame.
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/anim/animation_system.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/sprite_renderer.h"
#include "platform/system/log.h"

namespace ak {
namespace {

// Every transition inside one advance consumes clip time, so only absurdly short clips at
// absurd speeds come near this; past it the rest of the frame's time is dropped.
constexpr int kMaxTransitionsPerAdvance = 256;

const char* TypeName(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool ? "bool" : "trigger";
}

}  // namespace

// OnDisable normally takes it off the list already; this covers teardown paths.
Animator::~Animator() {
  SetListed(false);
}

void Animator::OnEnable() {
  SetListed(true);
}

void Animator::OnDisable() {
  SetListed(false);
}

void Animator::SetListed(bool listed) {
  if (listed == _listed) return;
  if (listed) {
    Engine::Current().GetSystem<AnimationSystem>().Add(this);
  } else if (Engine* engine = Engine::TryCurrent()) {
    if (auto* system = engine->FindSystem<AnimationSystem>()) system->Remove(this);
  }
  _listed = listed;
}

// --- controller and parameters ---

void Animator::SetController(AnimatorControllerPtr controller) {
  _controller = std::move(controller);
  _values.clear();
  if (_controller)
    for (const auto& p : _controller->parameters()) _values.push_back(p.defaultValue ? 1 : 0);
  _state = _controller ? _controller->defaultState() : -1;
  _time = 0;
  _entered = false;
  ++_generation;
  _shownState = _shownFrame = -1;
  ShowFrame();
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* what) const {
  std::string call = std::string(what) + "('" + std::string(name) + "')";
  if (!_controller) {
    Log::Error("Animator on '" + this->name() + "': " + call + " before a controller was set.");
    return -1;
  }
  int index = _controller->FindParameter(name);
  if (index < 0) {
    Log::Error("Animator on '" + this->name() + "': " + call + ": controller '" +
               _controller->name() + "' has no such parameter.");
    return -1;
  }
  AnimatorParameterType actual = _controller->parameters()[index].type;
  if (actual != type) {
    Log::Error("Animator on '" + this->name() + "': " + call + ": the parameter is a " +
               TypeName(actual) + ", not a " + TypeName(type) + ".");
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = Parameter(name, AnimatorParameterType::Bool, "SetBool");
  if (i >= 0) _values[i] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && _values[i] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
  if (i >= 0) _values[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
  if (i >= 0) _values[i] = 0;
}

// --- state ---

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  if (!_controller || _state < 0) return kNone;
  return _controller->states()[_state].name;
}

float Animator::normalizedTime() const {
  if (!_controller || _state < 0) return 0;
  float length = _controller->states()[_state].length;
  return length > 0 ? static_cast<float>(_time / length) : 1.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!_controller) {
    Log::Error("Animator on '" + name() + "': Play('" + std::string(state) +
               "') before a controller was set.");
    return;
  }
  int index = _controller->FindState(state);
  if (index < 0) {
    Log::Error("Animator on '" + name() + "': Play('" + std::string(state) + "'): controller '" +
               _controller->name() + "' has no such state.");
    return;
  }
  // A behaviour may replace the controller while it runs; this one must outlive the calls.
  AnimatorControllerPtr keep = _controller;
  float length = keep->states()[index].length;
  double start = std::max(0.0f, std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * length;
  if (SwitchTo(index, start)) ShowFrame();
}

bool Animator::ConditionsHold(const Transition& t) const {
  for (const AnimatorController::Condition& c : t.conditions) {
    bool set = _values[c.parameter] != 0;
    if (set != (c.mode == AnimatorConditionMode::If)) return false;
  }
  return true;
}

const Animator::Transition* Animator::ReadyTransition() const {
  for (const Transition& t : _controller->anyStateTransitions())
    if (t.to != _state && ConditionsHold(t)) return &t;
  const AnimatorController::State& s = _controller->states()[_state];
  float now = normalizedTime();
  for (const Transition& t : s.transitions) {
    if (t.hasExitTime) {
      // Exit points that come round every loop are taken as time crosses them, in Advance.
      bool repeating = s.loop && t.exitTime < 1 && s.length > 0;
      if (repeating || now < t.exitTime) continue;
    }
    if (ConditionsHold(t)) return &t;
  }
  return nullptr;
}

bool Animator::Take(const Transition& t) {
  for (const AnimatorController::Condition& c : t.conditions)
    if (_controller->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
      _values[c.parameter] = 0;
  return SwitchTo(t.to, 0);
}

bool Animator::SwitchTo(int state, double time) {
  if (_entered) {
    // Cleared first, so a Play from inside OnStateExit does not exit this state a second time.
    _entered = false;
    if (!CallBehaviours(false)) return false;
  }
  _state = state;
  _time = time;
  _entered = true;
  ++_generation;
  return CallBehaviours(true);
}

bool Animator::CallBehaviours(bool enter) {
  // A behaviour may destroy this animator, switch its state or replace its controller: hold
  // the controller (and so the list being walked) and stop as soon as anything changed.
  AnimatorControllerPtr keep = _controller;
  uint64_t generation = ++_generation;
  const AnimatorController::State& s = keep->states()[_state];
  AnimatorStateInfo info{s.name, s.length, normalizedTime(), s.loop};
  for (const auto& behaviour : s.behaviours) {
    try {
      if (enter) {
        behaviour->OnStateEnter(this, info);
      } else {
        behaviour->OnStateExit(this, info);
      }
    } catch (const std::exception& e) {
      Log::Error(std::string(enter ? "OnStateEnter" : "OnStateExit") + " of state '" + s.name +
                 "' on '" + name() + "' failed: " + e.what());
    } catch (...) {
      Log::Error(std::string(enter ? "OnStateEnter" : "OnStateExit") + " of state '" + s.name +
                 "' on '" + name() + "' failed");
    }
    if (!IsAlive() || generation != _generation) return false;
  }
  return true;
}

// --- advancing ---

void Animator::Advance(float dt) {
  if (!_controller || _state < 0) return;
  AnimatorControllerPtr keep = _controller;  // see CallBehaviours
  if (!_entered) {
    _entered = true;
    if (!CallBehaviours(true)) return;
  }
  double remaining = static_cast<double>(dt) * std::max(0.0f, speed);
  if (!(remaining > 0)) {
    ShowFrame();
    return;
  }
  int taken = 0;
  if (const Transition* t = ReadyTransition()) {
    if (!Take(*t)) return;
    ++taken;
  }
  // Spend the frame's time state by state: a transition taken at its exit point hands the rest
  // of the frame to the next state, so loops keep their exact rate whatever the frame length.
  while (remaining > 0 && _listed) {
    const AnimatorController::State& s = _controller->states()[_state];
    double rate = s.speed, length = s.length;
    if (rate <= 0 || length <= 0) break;
    double now = _time, end = _time + remaining * rate;
    const Transition* next = nullptr;
    double nextAt = 0;
    for (const Transition& t : s.transitions) {
      if (!t.hasExitTime) continue;
      double at;
      if (s.loop && t.exitTime < 1) {
        at = (t.exitTime + std::max(0.0, std::floor(now / length - t.exitTime) + 1)) * length;
        if (at <= now) at += length;
      } else {
        at = t.exitTime * length;
        if (at <= now) continue;  // passed: ReadyTransition takes it once its conditions hold
      }
      if (at > end || (next && at >= nextAt) || !ConditionsHold(t)) continue;
      next = &t;
      nextAt = at;
    }
    if (!next) {
      _time = end;
      break;
    }
    remaining -= (nextAt - now) / rate;
    _time = nextAt;
    if (!Take(*next)) return;
    if (++taken >= kMaxTransitionsPerAdvance) {
      if (!_reportedRunaway) {
        _reportedRunaway = true;
        Log::Error("Animator on '" + name() + "': more than " +
                   std::to_string(kMaxTransitionsPerAdvance) +
                   " transitions in one frame; the rest of the frame was dropped. Check the "
                   "clip lengths and speeds of controller '" +
                   _controller->name() + "'.");
      }
      break;
    }
  }
  ShowFrame();
}

void Animator::ShowFrame() {
  if (!_controller || _state < 0) return;
  const AnimatorController::State& s = _controller->states()[_state];
  if (!s.clip || s.clip->frames.empty()) return;  // no frames: the last picture stays
  double t = _time;
  if (s.loop && s.length > 0) t = std::fmod(t, static_cast<double>(s.length));
  int frame = s.clip->FrameIndexAt(t);
  if (frame == _shownFrame && _state == _shownState) return;
  if (!_renderer) _renderer = node()->GetComponent<SpriteRenderer>();
  if (!_renderer) return;
  _shownState = _state;
  _shownFrame = frame;
  _renderer->sprite = s.clip->frames[frame].sprite;
}

}  // namespace ak
