// RunnerExtension: the timed tasks of RunnerOld bound to an owning object. Each entry point starts
// the unbound task and then binds it with StopOnDestroy, so the task stops itself when the owner
// (a node, or the node of the component passed) is destroyed. A null or already destroyed owner
// binds nothing and the task runs unbound.
#pragma once

#include "foundation/runner_old.h"

namespace ak {

class Object;

class RunnerExtension {
 public:
  using Ptr = RunnerOld::Ptr;
  using Action = RunnerOld::Action;
  using ValueAction = RunnerOld::ValueAction;
  using Condition = RunnerOld::Condition;

  static Ptr Delay(Object* owner, float delay, bool skipTimeScale, Action action);
  static Ptr Delay(Object* owner, float delay, Action action);
  static Ptr Update(Object* owner, Action action);
  static Ptr UpdateUntil(Object* owner, Condition condition, Action onSuccess);
  static Ptr DelayFrame(Object* owner, int frame, Action action);
  static Ptr DelayOneFrame(Object* owner, Action action);
  static Ptr UpdateValue(Object* owner, float from, float to, float time, bool skipTimeScale,
                         ValueAction action, Action onSuccess);
  static Ptr UpdateValue(Object* owner, float from, float to, float time, ValueAction action,
                         Action onSuccess);
  static Ptr UpdateInterval(Object* owner, float interval, bool skipTimeScale, Action action);
  static Ptr UpdateInterval(Object* owner, float interval, Action action);
};

}  // namespace ak
