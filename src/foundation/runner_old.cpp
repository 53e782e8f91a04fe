/*
 * Runs small timed tasks as coroutines, each tied to a handle that can stop it. A static starter
 * makes a handle with Create and calls the matching Execute method, which passes a routine holding
 * that handle through Host to the RunController. Routine and caller share the handle's stop flag
 * and owner list, which the routines read through NotStop and CallAction. Since the first step
 * runs inside the starting call, a callback may already have run before the caller receives the
 * handle or binds an owner to it.
 */
#include "foundation/runner_old.h"

#include <algorithm>

#include "foundation/mono_event_handler.h"
#include "foundation/run_controller.h"
#include "platform/core/node.h"
#include "platform/core/time.h"

namespace ak {

RunnerOld::Ptr RunnerOld::Create() {
  // The private constructor is out of reach for make_shared. A shared_ptr must own the handle from
  // the start, because the Execute methods call shared_from_this.
  return Ptr(new RunnerOld());
}

RunnerOld::Ptr RunnerOld::Delay(float delay, Action action) {
  return Delay(delay, false, std::move(action));
}

RunnerOld::Ptr RunnerOld::Delay(float delay, bool skipTimeScale, Action action) {
  return Create()->ExecuteDelay(delay, skipTimeScale, std::move(action));
}

RunnerOld::Ptr RunnerOld::Update(Action action) {
  return Create()->ExecuteUpdate(std::move(action));
}

RunnerOld::Ptr RunnerOld::UpdateUntil(Condition condition, Action onSuccess) {
  Ptr handle = Create();
  // A plain pointer: the routine holds the handle for as long as this action can be called.
  RunnerOld* raw = handle.get();
  return handle->ExecuteUpdate(
      [raw, condition = std::move(condition), onSuccess = std::move(onSuccess)] {
        if (!condition()) return;
        // The flag makes UpdateCo return right after this action, so the condition is not tested
        // again. onSuccess is called directly because CallAction would now see the flag and skip
        // it.
        raw->_stop = true;
        if (onSuccess) onSuccess();
      });
}

RunnerOld::Ptr RunnerOld::DelayFrame(int frame, Action action) {
  return Create()->ExecuteDelayFrame(frame, std::move(action));
}

RunnerOld::Ptr RunnerOld::DelayOneFrame(Action action) {
  return DelayFrame(1, std::move(action));
}

RunnerOld::Ptr RunnerOld::UpdateValue(float from, float to, float time, bool skipTimeScale,
                                      ValueAction action, Action onSuccess) {
  return Create()->ExecuteUpdateValue(from, to, time, skipTimeScale, std::move(action),
                                      std::move(onSuccess));
}

RunnerOld::Ptr RunnerOld::UpdateValue(float from, float to, float time, ValueAction action,
                                      Action onSuccess) {
  return UpdateValue(from, to, time, false, std::move(action), std::move(onSuccess));
}

RunnerOld::Ptr RunnerOld::UpdateValue(float time, ValueAction action, Action onSuccess) {
  // With 0 and 1 as the ends, the callback receives the progress t itself.
  return UpdateValue(0, 1, time, false, std::move(action), std::move(onSuccess));
}

RunnerOld::Ptr RunnerOld::UpdateValue(float time, bool skipTimeScale, ValueAction action,
                                      Action onSuccess) {
  return UpdateValue(0, 1, time, skipTimeScale, std::move(action), std::move(onSuccess));
}

RunnerOld::Ptr RunnerOld::UpdateInterval(float interval, bool skipTimeScale, Action action) {
  return Create()->ExecuteUpdateInterval(interval, skipTimeScale, std::move(action));
}

RunnerOld::Ptr RunnerOld::UpdateInterval(float interval, Action action) {
  return UpdateInterval(interval, false, std::move(action));
}

RunnerOld::Ptr RunnerOld::StopOnDestroy(Object* owner) {
  if (MonoEventHandler* handler = MonoEventHandlerExt::GetHandler(owner)) {
    // Repeated calls add further owners. The closure queued below holds the handle, which
    // therefore can outlive its task.
    _owners.push_back(handler->node()->life());
    handler->QueueOnDestroy([self = shared_from_this()] { self->Stop(); });
  }
  return shared_from_this();
}

bool RunnerOld::NotStop() const {
  if (_stop) return false;
  // An empty list gives true, so an unbound task depends on the flag alone; with several owners,
  // the loss of one is enough to stop it.
  return std::all_of(_owners.begin(), _owners.end(),
                     [](const std::shared_ptr<LifeBlock>& life) { return life->alive; });
}

RunnerOld::Ptr RunnerOld::ExecuteDelay(float delay, bool skipTimeScale, Action action) {
  Host(DelayCo(shared_from_this(), delay, skipTimeScale, std::move(action)));
  return shared_from_this();
}

RunnerOld::Ptr RunnerOld::ExecuteUpdateInterval(float interval, bool skipTimeScale, Action action) {
  Host(UpdateIntervalCo(shared_from_this(), interval, skipTimeScale, std::move(action)));
  return shared_from_this();
}

RunnerOld::Ptr RunnerOld::ExecuteUpdate(Action action) {
  Host(UpdateCo(shared_from_this(), std::move(action)));
  return shared_from_this();
}

RunnerOld::Ptr RunnerOld::ExecuteDelayFrame(int frame, Action action) {
  Host(DelayFrameCo(shared_from_this(), frame, std::move(action)));
  return shared_from_this();
}

RunnerOld::Ptr RunnerOld::ExecuteUpdateValue(float from, float to, float time, bool skipTimeScale,
                                             ValueAction action, Action onSuccess) {
  Host(UpdateValueCo(shared_from_this(), from, to, time, skipTimeScale, std::move(action),
                     std::move(onSuccess)));
  return shared_from_this();
}

void RunnerOld::CallAction(const Action& action) const {
  // An empty std::function would throw when called, so an unset callback is skipped. Testing
  // NotStop here also lets one callback stop the handle and thereby suppress the next in the same
  // step.
  if (action && NotStop()) action();
}

void RunnerOld::CallAction(const ValueAction& action, float value) const {
  if (action && NotStop()) action(value);
}

float RunnerOld::GetDeltaTime(bool skipTimeScale) {
  return skipTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
}

void RunnerOld::Host(Routine routine) {
  RunController::Instance()->StartRoutine(std::move(routine));
}

Routine RunnerOld::DelayCo(Ptr self, float delay, bool skipTimeScale, Action action) {
  if (!self->NotStop()) co_return;
  while (delay > 0) {
    co_await NextFrame{};
    // Subtracted after the wait, so the frame just begun counts: a delay of 0.05 with deltas of
    // 0.02 leaves 0.03, 0.01, then -0.01, and the action runs on the third frame.
    delay -= GetDeltaTime(skipTimeScale);
    if (!self->NotStop()) co_return;
  }
  self->CallAction(action);
}

Routine RunnerOld::UpdateIntervalCo(Ptr self, float interval, bool skipTimeScale, Action action) {
  float time = interval;
  self->CallAction(action);
  while (self->NotStop()) {
    co_await NextFrame{};
    time -= GetDeltaTime(skipTimeScale);
    if (time <= 0) {
      self->CallAction(action);
      // A full interval again, not the remainder: with interval 1 and deltas of 0.4, time goes
      // 0.6, 0.2, -0.2, the action runs, and counting restarts at 1 rather than 0.8.
      time = interval;
    }
  }
}

Routine RunnerOld::UpdateCo(Ptr self, Action action) {
  if (!self->NotStop()) co_return;
  while (true) {
    co_await NextFrame{};
    self->CallAction(action);
    // Tested after the action, so a Stop made inside it ends the routine in this step instead of
    // after one more wait.
    if (!self->NotStop()) co_return;
  }
}

Routine RunnerOld::DelayFrameCo(Ptr self, int frame, Action action) {
  // The stop flag is not tested while counting: a stopped handle counts to the end and then only
  // skips the action.
  for (int i = 0; i < frame; ++i) co_await NextFrame{};
  self->CallAction(action);
}

Routine RunnerOld::UpdateValueCo(Ptr self, float from, float to, float time, bool skipTimeScale,
                                 ValueAction action, Action onSuccess) {
  // Handled apart because the loop divides by time.
  if (time <= 0) {
    self->CallAction(action, to);
    self->CallAction(onSuccess);
    co_return;
  }
  float curTime = 0;
  self->CallAction(action, from);
  while (self->NotStop()) {
    co_await NextFrame{};
    curTime += GetDeltaTime(skipTimeScale);
    float t = std::clamp(curTime / time, 0.0f, 1.0f);
    // From 10 to 20 over 0.5 with deltas of 0.2, t is 0.4, 0.8, then 1.2 clamped to 1, giving 14,
    // 18 and 20.
    self->CallAction(action, from + (to - from) * t);
    if (t >= 1) {
      self->CallAction(onSuccess);
      co_return;
    }
  }
}

}  // namespace ak
