/*
 * Turns a filled-in record into a coroutine running on its host component. The setters only store
 * values; Start picks the coroutine for the type, hands it to the host, keeps the handle for Stop
 * and passes the record to Runner. Each coroutine receives its settings and callbacks by value, so
 * a setter called after Start changes the record but not the task already running.
 */
#include "foundation/run_info.h"

#include <string>

#include "foundation/runner.h"
#include "platform/core/component.h"
#include "platform/core/time.h"
#include "platform/system/log.h"

namespace ak {

std::shared_ptr<RunInfo> RunInfo::Create(Component* owner) {
  // The constructor is private, so std::make_shared cannot reach it. The record must still be
  // owned by a shared_ptr from the outset, because Start calls shared_from_this.
  return std::shared_ptr<RunInfo>(new RunInfo(owner));
}

RunInfo& RunInfo::SetType(RunInfoType value) {
  type = value;
  return *this;
}

RunInfo& RunInfo::SetDelay(float value) {
  delay = value;
  return *this;
}

RunInfo& RunInfo::SetInterval(float value) {
  interval = value;
  return *this;
}

RunInfo& RunInfo::SetCallback(Callback value) {
  callback = std::move(value);
  return *this;
}

RunInfo& RunInfo::SetCondition(Condition value) {
  condition = std::move(value);
  return *this;
}

RunInfo& RunInfo::SetLerpCallback(LerpCallback value) {
  lerpCallback = std::move(value);
  return *this;
}

RunInfo& RunInfo::SetLerpTime(float value) {
  lerpTime = value;
  return *this;
}

RunInfo& RunInfo::SetEasingFunction(Easings::Functions value) {
  easingFunction = value;
  return *this;
}

// Call it before Start: the flag is read once, when Start passes the record to Runner::AddRunInfo.
RunInfo& RunInfo::SkipAdd() {
  skipAdd = true;
  return *this;
}

void RunInfo::Start() {
  Component* host = owner.get();
  if (!host) {
    Log::Error("A timed task was started without a live host component; give it one.");
    return;
  }
  // Stays empty when type matches no case, which leads to the error branch below.
  std::optional<Routine> routine;
  switch (type) {
    case RunInfoType::Delay:
      routine.emplace(DelayCo(delay, callback));
      break;
    case RunInfoType::DelayOneFrame:
      routine.emplace(DelayOneFrameCo(callback));
      break;
    case RunInfoType::WaitCondition:
      routine.emplace(WaitConditionCo(condition, callback));
      break;
    case RunInfoType::Repeat:
      routine.emplace(RepeatCo(interval, callback));
      break;
    case RunInfoType::Update:
      routine.emplace(UpdateCo(callback));
      break;
    case RunInfoType::Lerp:
      routine.emplace(LerpCo(lerpTime, easingFunction, lerpCallback));
      break;
    case RunInfoType::FixedUpdate:
      routine.emplace(FixedUpdateCo(callback));
      break;
  }
  if (routine) {
    coroutine = host->StartRoutine(std::move(*routine));
  } else {
    Log::Error("A timed task of unknown type " + std::to_string(static_cast<int>(type)) + " on '" +
               host->name() + "' started nothing.");
  }
  Runner::AddRunInfo(shared_from_this());
}

void RunInfo::Stop() {
  // The handle is still empty while the first step runs inside StartRoutine, so a Stop made from
  // that step returns here.
  if (!owner || !coroutine) return;
  coroutine->Stop();
  // Drops the record's own copy, and with it whatever that copy captured; condition and
  // lerpCallback stay until the record itself goes.
  callback = nullptr;
}

Routine RunInfo::DelayCo(float seconds, Callback callback) {
  // Even a wait of 0 resumes on a later frame: the callback never runs inside Start.
  co_await WaitSeconds{seconds};
  if (callback) callback();
}

Routine RunInfo::DelayOneFrameCo(Callback callback) {
  co_await NextFrame{};
  if (callback) callback();
}

Routine RunInfo::WaitConditionCo(Condition condition, Callback callback) {
  while (!condition()) co_await NextFrame{};
  // Runs in the same step in which the condition first returned true, with no extra frame between.
  if (callback) callback();
}

Routine RunInfo::RepeatCo(float interval, Callback callback) {
  while (true) {
    // Called before the wait, so an interval of 0.5 gives the first call at 0 seconds and the
    // second no sooner than 0.5.
    if (callback) callback();
    co_await WaitSeconds{interval};
  }
}

Routine RunInfo::UpdateCo(Callback callback) {
  while (true) {
    if (callback) callback();
    co_await NextFrame{};
  }
}

Routine RunInfo::FixedUpdateCo(Callback callback) {
  while (true) {
    if (callback) callback();
    co_await WaitFixedStep{};
  }
}

Routine RunInfo::LerpCo(float time, Easings::Functions easingFunction, LerpCallback lerpCallback) {
  // A duration of 0 or less is over after the first frame. Taken literally it would give an
  // infinite (or, negative, a falling) speed, and an infinite speed times a frame time of 0 — a
  // paused game — is NaN, which never reaches 1: the task would call back forever.
  const bool instant = time <= 0;
  // Progress per second: a time of 0.5 gives a speed of 2. With frames of 0.25 seconds the
  // callback then gets eased 0, eased 0.5 and finally eased 1 with done set.
  const float speed = instant ? 0 : 1 / time;
  float value = 0;
  lerpCallback(Easings::Interpolate(0, easingFunction), false);
  // Advanced before the wait, so the frame that started the task counts towards its time. An
  // instant task goes to 1 here and skips the loop.
  value = instant ? 1 : value + speed * Time::deltaTime();
  co_await NextFrame{};
  while (value < 1) {
    lerpCallback(Easings::Interpolate(value, easingFunction), false);
    value += speed * Time::deltaTime();
    co_await NextFrame{};
  }
  // Passes a literal 1 because value may have overshot, for example 0.9 + 0.2. This is the one
  // call with done true, so end-of-task work belongs to it.
  lerpCallback(Easings::Interpolate(1, easingFunction), true);
}

}  // namespace ak
