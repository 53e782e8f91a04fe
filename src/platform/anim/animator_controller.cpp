// Animator controllers: checking a definition and resolving its names to indices.
#include "platform/anim/animator_controller.h"

#include <cmath>

#include "platform/system/log.h"

namespace ak {
namespace {

// Builds a controller from a definition in passes: parameters, then states with their clips, then
// each state's transitions, the any-state ones and the default state. Later passes look names up
// in what earlier ones stored, so their order matters. Faults go through one Checker, and the
// passes after the states run only while none has been found. The half-built controller is dropped
// on any fault.
struct Checker {
  const AnimatorControllerDef& def;
  std::string error;

  // Keeps the first message and returns false every time, so callers can return or assign the
  // result directly and carry on checking.
  bool Fail(std::string where, std::string what) {
    if (error.empty()) {
      error =
          "Animator controller '" + def.name + "': " + where + (where.empty() ? "" : ": ") + what;
    }
    return false;
  }
};

}  // namespace

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(
    const AnimatorControllerDef& def, std::string* error) {
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<AnimatorController> out(new AnimatorController());
  Checker check{def, {}};
  out->_name = def.name;

  // Checks one transition and fills r in place. Any-state transitions pass -1 as from, which no
  // resolved state index equals, so the self-return checks apply only to a state's own
  // transitions.
  auto resolve = [&](const std::string& where, const AnimatorTransitionDef& t, int from,
                     Transition& r) {
    std::string here = where + ": transition to '" + t.to + "'";
    r.to = out->FindState(t.to);
    if (r.to < 0) return check.Fail(here, "no such state");
    if (!t.hasExitTime && t.conditions.empty())
      return check.Fail(here, "needs a condition or an exit time, else it would fire at once");
    if (t.hasExitTime && !(std::isfinite(t.exitTime) && t.exitTime >= 0))
      return check.Fail(here, "exitTime must be a number of 0 or more");
    if (t.hasExitTime && r.to == from) {
      // Back to itself on exit time: it must take time, or it would come round forever.
      if (t.exitTime <= 0)
        return check.Fail(here, "an exit time back to the same state must be above 0");
      if (out->_states[from].length <= 0)
        return check.Fail(here, "a state without clip time cannot return to itself on exit time");
    }
    r.hasExitTime = t.hasExitTime;
    r.exitTime = t.exitTime;
    for (const AnimatorConditionDef& c : t.conditions) {
      int p = out->FindParameter(c.parameter);
      if (p < 0) return check.Fail(here, "condition on '" + c.parameter + "': no such parameter");
      if (out->_parameters[p].type == AnimatorParameterType::Trigger &&
          c.mode == AnimatorConditionMode::IfNot)
        return check.Fail(here, "condition on trigger '" + c.parameter + "' can only be If");
      r.conditions.push_back({p, c.mode});
    }
    return true;
  };

  bool ok = true;
  for (const AnimatorParameterDef& p : def.parameters) {
    if (p.name.empty()) {
      ok = check.Fail("", "a parameter has no name");
    } else if (out->FindParameter(p.name) >= 0) {
      ok = check.Fail("parameter '" + p.name + "'", "defined twice");
    }
    out->_parameters.push_back({p.name, p.type, p.defaultValue});
  }
  if (def.states.empty()) ok = check.Fail("", "has no states");
  // Names and clips first, so transitions can refer to states defined after them.
  for (const AnimatorStateDef& s : def.states) {
    std::string where = "state '" + s.name + "'";
    if (s.name.empty()) ok = check.Fail("", "a state has no name");
    // Must run before the state is appended below, or each state would find itself and count as a
    // duplicate.
    if (out->FindState(s.name) >= 0) ok = check.Fail(where, "defined twice");
    if (!(std::isfinite(s.speed) && s.speed >= 0))
      ok = check.Fail(where, "speed must be 0 or more");
    State& r = out->_states.emplace_back();
    r.name = s.name;
    r.clip = s.clip;
    r.speed = s.speed;
    r.loop = s.loop;
    r.behaviours = s.behaviours;
    if (s.clip) {
      for (size_t i = 0; i < s.clip->frames.size(); ++i) {
        float d = s.clip->frames[i].duration;
        if (!(std::isfinite(d) && d >= 0))
          ok = check.Fail(where, "clip '" + s.clip->name + "' frame " + std::to_string(i) +
                                     ": duration must be 0 or more seconds");
      }
      // Stored once here so animators need not sum the frames while running; a state without a
      // clip keeps length 0.
      r.length = s.clip->length();
    }
    for (const auto& b : s.behaviours)
      if (!b) ok = check.Fail(where, "a behaviour is null");
  }
  // The loop above appended one state per definition, so index i means the same state in both
  // lists. After a fault the rest of this state's transitions are still checked, but the first
  // message stands.
  for (size_t i = 0; ok && i < def.states.size(); ++i) {
    std::string where = "state '" + def.states[i].name + "'";
    for (const AnimatorTransitionDef& t : def.states[i].transitions) {
      Transition& r = out->_states[i].transitions.emplace_back();
      if (!resolve(where, t, static_cast<int>(i), r)) ok = false;
    }
  }
  for (const AnimatorTransitionDef& t : def.anyStateTransitions) {
    if (!ok) break;
    Transition& r = out->_anyState.emplace_back();
    if (!resolve("any state", t, -1, r)) ok = false;
    if (ok && r.hasExitTime) ok = check.Fail("any state", "transitions cannot have an exit time");
  }
  // An empty name leaves index 0, the first state, which exists because a definition without
  // states has already failed.
  if (ok && !def.defaultState.empty()) {
    out->_defaultState = out->FindState(def.defaultState);
    if (out->_defaultState < 0)
      ok = check.Fail("defaultState '" + def.defaultState + "'", "no such state");
  }

  if (ok) return out;
  // Written only on failure; on success the caller's string stays untouched.
  if (error) {
    *error = check.error;
  } else {
    Log::Error(check.error);
  }
  return nullptr;
}

}  // namespace ak
