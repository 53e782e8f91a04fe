// RunnerOld: handles of small timed tasks — run a callback after a delay or a number of frames,
// every frame, every interval, every frame until a condition holds, or feed it a value moving
// between two numbers over a time. Every task runs on the shared persistent RunController, so it
// survives scene loads and its creator's deactivation; it ends early only when its handle is
// stopped or an object it is bound to (StopOnDestroy) is destroyed.
//
// The first step of every task runs inside the starting call. Later steps run with the engine's
// frame routines, after Update and before LateUpdate. A callback that throws is logged by the
// engine (naming the host, "RunController") and ends that task only; the other tasks go on.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace ak {

class Object;
struct LifeBlock;

class RunnerOld : public std::enable_shared_from_this<RunnerOld> {
 public:
  using Action = std::function<void()>;
  using ValueAction = std::function<void(float)>;
  using Condition = std::function<bool()>;
  using Ptr = std::shared_ptr<RunnerOld>;

  // A fresh, unstopped handle with no task yet (see the Execute operations).
  static Ptr Create();

  // --- unbound tasks; where skipTimeScale is left out, scaled game time is used ---
  // delay <= 0 runs the action inside the call.
  static Ptr Delay(float delay, Action action);
  static Ptr Delay(float delay, bool skipTimeScale, Action action);
  // The action runs every frame from the next one on.
  static Ptr Update(Action action);
  // The condition is tested every frame from the next one on (never inside the call); in the
  // first frame it holds, the task stops itself and runs onSuccess.
  static Ptr UpdateUntil(Condition condition, Action onSuccess);
  // The action runs `frame` frames after the call (frame <= 0: inside it).
  static Ptr DelayFrame(int frame, Action action);
  static Ptr DelayOneFrame(Action action);
  // action(from) inside the call, then one value per frame ending with exactly t = 1, then
  // onSuccess in the same step. time <= 0: action(to) and onSuccess inside the call.
  static Ptr UpdateValue(float from, float to, float time, bool skipTimeScale, ValueAction action,
                         Action onSuccess);
  static Ptr UpdateValue(float from, float to, float time, ValueAction action, Action onSuccess);
  static Ptr UpdateValue(float time, ValueAction action, Action onSuccess);
  static Ptr UpdateValue(float time, bool skipTimeScale, ValueAction action, Action onSuccess);
  // The action runs inside the call and then whenever another interval has run out (at most once
  // a frame; overshoot is dropped).
  static Ptr UpdateInterval(float interval, bool skipTimeScale, Action action);
  static Ptr UpdateInterval(float interval, Action action);

  // --- the handle ---
  // One-way: the task notices at its next step and never runs a callback again.
  void Stop() { _stop = true; }
  // Stops this task when `owner` (a node, or the node of a component) is destroyed. A null or
  // already destroyed owner binds nothing.
  Ptr StopOnDestroy(Object* owner);
  // False once stopped or once an object it was bound to has been destroyed.
  bool NotStop() const;

  Ptr ExecuteDelay(float delay, bool skipTimeScale, Action action);
  Ptr ExecuteUpdateInterval(float interval, bool skipTimeScale, Action action);
  Ptr ExecuteUpdate(Action action);
  Ptr ExecuteDelayFrame(int frame, Action action);
  Ptr ExecuteUpdateValue(float from, float to, float time, bool skipTimeScale, ValueAction action,
                         Action onSuccess);

  // Invoke the callback only when it is set and the handle has not been stopped.
  void CallAction(const Action& action) const;
  void CallAction(const ValueAction& action, float value) const;

  // This frame's duration: scaled game time, or real time when skipTimeScale is set.
  static float GetDeltaTime(bool skipTimeScale);

 private:
  RunnerOld() = default;

  void Host(Routine routine);

  // Each routine holds its handle, so a creator may drop the returned one.
  static Routine DelayCo(Ptr self, float delay, bool skipTimeScale, Action action);
  static Routine UpdateIntervalCo(Ptr self, float interval, bool skipTimeScale, Action action);
  static Routine UpdateCo(Ptr self, Action action);
  static Routine DelayFrameCo(Ptr self, int frame, Action action);
  static Routine UpdateValueCo(Ptr self, float from, float to, float time, bool skipTimeScale,
                               ValueAction action, Action onSuccess);

  bool _stop = false;
  // The objects bound through StopOnDestroy. Their destroy queues stop the task; this list covers
  // an owner whose queue never runs because it was destroyed before it ever became active.
  std::vector<std::shared_ptr<LifeBlock>> _owners;
};

}  // namespace ak
