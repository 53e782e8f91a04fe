// StateMachineBehaviour: code attached to an animator state, told when an animator enters and
// leaves that state. One behaviour object serves every animator that plays its controller, so
// it keeps per-object state on the animator's node, never in itself.
#pragma once

#include <string_view>

namespace ak {

class Animator;

struct AnimatorStateInfo {
  std::string_view name{};
  float length = 0;          // the clip's length, seconds at speed 1
  float normalizedTime = 0;  // at the moment of the call: 1 when an exit-time transition at 1 left
  bool loop = true;
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& state) {}
  // When the state is left by any transition, a transition back to itself included: a looping
  // state with an exit-time transition to itself at 1 gets one call per completed play.
  virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& state) {}
};

}  // namespace ak
