// Animator: plays an AnimatorController on its node. Each frame the animation system advances
// it by the frame's scaled time × `speed` × the state's speed, takes the transitions that are
// due, calls the states' behaviours and shows the current clip frame on the node's
// SpriteRenderer. At time scale 0 or speed 0 it is frozen: no time passes and no transition
// fires (a trigger set meanwhile waits). A disabled animator, or one on an inactive node, is not
// advanced and keeps its state and parameters for when it comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ak {

class SpriteRenderer;

class Animator final : public Component {
 public:
  ~Animator() override;

  // Playback rate; a negative speed plays as 0.
  float speed = 1;

  // Starts the controller from its default state with its default parameter values. The
  // default state's OnStateEnter comes with the first advance.
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return _controller; }

  // Unknown names and a wrong parameter type are content faults: an error line, no change.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Time in the current state over its clip's length; it keeps counting on a looping state
  // (2.25 is a quarter into the third play) and past 1 on a stopped one. 1 for a state without
  // clip time.
  float normalizedTime() const;

  // Switches to `state` now, at `normalizedTime` into it: OnStateExit of the current state (if
  // it was entered), then OnStateEnter of the new one.
  void Play(std::string_view state, float normalizedTime = 0);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  using Transition = AnimatorController::Transition;

  // Called by the animation system with the frame's scaled time.
  void Advance(float dt);
  int Parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
  bool ConditionsHold(const Transition& t) const;
  // The first transition that may fire before time moves on: any-state ones, condition-only
  // ones, and exit-time ones whose single exit point has passed.
  const Transition* ReadyTransition() const;
  // Fires `t`, consuming its triggers; false if a callback destroyed the animator or switched
  // its state meanwhile.
  bool Take(const Transition& t);
  bool SwitchTo(int state, double time);
  bool CallBehaviours(bool enter);
  void ShowFrame();
  void SetListed(bool listed);

  AnimatorControllerPtr _controller;
  std::vector<uint8_t> _values;  // per parameter: the bool, or whether the trigger is set
  int _state = -1;
  double _time = 0;          // seconds of state time (state speed applied) in the current state
  bool _entered = false;     // OnStateEnter ran for the current state
  uint64_t _generation = 0;  // bumped on every state change, so callbacks that switch are seen
  bool _reportedRunaway = false;
  int _shownState = -1, _shownFrame = -1;
  Ref<SpriteRenderer> _renderer;
  bool _listed = false;
  uint32_t _slot = 0;  // index in the animation system's list
};

}  // namespace ak
