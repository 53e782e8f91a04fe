// AnimatorController: an animation state machine as data. Content fills an
// AnimatorControllerDef (states with a clip, speed, loop flag and behaviours; transitions with
// conditions on bool and trigger parameters and optional exit times) and Create checks it and
// resolves its names once, so animators never look names up while they run. A controller is
// immutable and shared by every animator that plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace ak {

class StateMachineBehaviour;

enum class AnimatorParameterType : uint8_t { Bool, Trigger };

struct AnimatorParameterDef {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;  // bools only
};

// `If`: the bool is true, or the trigger is set (and is consumed when the transition fires).
// `IfNot`: the bool is false; not allowed on triggers.
enum class AnimatorConditionMode : uint8_t { If, IfNot };

struct AnimatorConditionDef {
  std::string parameter{};
  AnimatorConditionMode mode = AnimatorConditionMode::If;
};

struct AnimatorTransitionDef {
  std::string to{};  // the destination state; may be the source itself
  std::vector<AnimatorConditionDef> conditions{};
  // With an exit time the transition waits until the source state's normalised time reaches
  // `exitTime` (1 = the end of one play of its clip). On a looping state an exit time below 1
  // comes round again on every loop; one of 1 or more is reached once, after which the
  // transition stays ready until its conditions hold. To observe the end of a non-looping
  // clip, lead it on exit time 1 to a state without a clip: its OnStateExit marks the end.
  bool hasExitTime = false;
  float exitTime = 1;
};

struct AnimatorStateDef {
  std::string name{};
  AnimationClipPtr clip{};  // null: a state that shows no frames and lasts no time
  float speed = 1;
  bool loop = true;  // otherwise the clip stops on its last frame
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours{};
  std::vector<AnimatorTransitionDef> transitions{};
};

struct AnimatorControllerDef {
  std::string name{};
  std::vector<AnimatorParameterDef> parameters{};
  std::vector<AnimatorStateDef> states{};
  std::string defaultState{};  // empty: the first state
  // Checked before the current state's own transitions; they never lead to the current state.
  std::vector<AnimatorTransitionDef> anyStateTransitions{};
};

class AnimatorController {
 public:
  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
  };
  struct Transition {
    int to = -1;
    bool hasExitTime = false;
    float exitTime = 1;
    std::vector<Condition> conditions{};
  };
  struct State {
    std::string name{};
    AnimationClipPtr clip{};
    float length = 0;  // the clip's length, seconds at speed 1
    float speed = 1;
    bool loop = true;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours{};
    std::vector<Transition> transitions{};
  };
  struct Parameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
  };

  // Checks the definition and resolves its names. On a fault returns null and describes the
  // first one in `error` (or logs it when `error` is null), naming the controller, the state
  // and the field, e.g. "Animator controller 'orc': state 'attack': transition to 'atack':
  // no such state".
  static std::shared_ptr<const AnimatorController> Create(const AnimatorControllerDef& def,
                                                          std::string* error = nullptr);

  const std::string& name() const { return _name; }
  const std::vector<State>& states() const { return _states; }
  const std::vector<Parameter>& parameters() const { return _parameters; }
  const std::vector<Transition>& anyStateTransitions() const { return _anyState; }
  int defaultState() const { return _defaultState; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  AnimatorController() = default;

  std::string _name;
  std::vector<State> _states;
  std::vector<Parameter> _parameters;
  std::vector<Transition> _anyState;
  int _defaultState = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace ak
