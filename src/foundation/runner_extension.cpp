/*
 * Ties RunnerOld tasks to the lifetime of an owner object. Each method passes its arguments to the
 * RunnerOld factory of the same name, calls StopOnDestroy(owner) on the result and returns what
 * that call gives back. No state is kept here, and neither the owner nor the timing values are
 * checked before they are passed on.
 */
#include "foundation/runner_extension.h"

#include <utility>

namespace ak {

RunnerExtension::Ptr RunnerExtension::Delay(Object* owner, float delay, bool skipTimeScale,
                                            Action action) {
  // The factory has to return a non-null pointer, since the result is dereferenced at once. The
  // owner is attached only after the factory has returned.
  return RunnerOld::Delay(delay, skipTimeScale, std::move(action))->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::Delay(Object* owner, float delay, Action action) {
  // Without a skipTimeScale argument the choice is left to RunnerOld's shorter overload; no
  // default is set here.
  return RunnerOld::Delay(delay, std::move(action))->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::Update(Object* owner, Action action) {
  return RunnerOld::Update(std::move(action))->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::UpdateUntil(Object* owner, Condition condition,
                                                  Action onSuccess) {
  // Both callables are taken by value and moved on, so their captures are not copied again here.
  return RunnerOld::UpdateUntil(std::move(condition), std::move(onSuccess))->StopOnDestroy(owner);
}

// The frame count goes through unchanged, zero and negative values included.
RunnerExtension::Ptr RunnerExtension::DelayFrame(Object* owner, int frame, Action action) {
  return RunnerOld::DelayFrame(frame, std::move(action))->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::DelayOneFrame(Object* owner, Action action) {
  return RunnerOld::DelayOneFrame(std::move(action))->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::UpdateValue(Object* owner, float from, float to, float time,
                                                  bool skipTimeScale, ValueAction action,
                                                  Action onSuccess) {
  return RunnerOld::UpdateValue(from, to, time, skipTimeScale, std::move(action),
                                std::move(onSuccess))
      ->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::UpdateValue(Object* owner, float from, float to, float time,
                                                  ValueAction action, Action onSuccess) {
  // As with Delay, this form omits skipTimeScale and relies on the matching RunnerOld overload.
  return RunnerOld::UpdateValue(from, to, time, std::move(action), std::move(onSuccess))
      ->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::UpdateInterval(Object* owner, float interval,
                                                     bool skipTimeScale, Action action) {
  return RunnerOld::UpdateInterval(interval, skipTimeScale, std::move(action))
      ->StopOnDestroy(owner);
}

RunnerExtension::Ptr RunnerExtension::UpdateInterval(Object* owner, float interval, Action action) {
  return RunnerOld::UpdateInterval(interval, std::move(action))->StopOnDestroy(owner);
}

}  // namespace ak
