// RunInfo: one timed task of the Runner — its kind, timing and callbacks — started as a routine on
// a host component. The record is filled through chained setters and started with Start; Stop
// ends its routine. Runner (runner.h) builds these on its own persistent host, but any live
// component can host one.
//
// A callback that throws inside a step is logged by the engine with the host's name and ends that
// task only. A WaitCondition without a condition or a Lerp without a lerp callback fails that
// way at its first step, inside Start.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "foundation/easings.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ak {

class Component;

// Stored as plain ints, so the values are fixed.
enum class RunInfoType : int {
  Delay = 0,
  DelayOneFrame = 1,
  WaitCondition = 2,
  Repeat = 3,
  Update = 4,
  Lerp = 5,
  FixedUpdate = 6,
};

class RunInfo : public std::enable_shared_from_this<RunInfo> {
 public:
  using Callback = std::function<void()>;
  using Condition = std::function<bool()>;
  using LerpCallback = std::function<void(float value, bool done)>;

  // Records are shared (the Runner's list keeps the ones it started), so they are only made here.
  // Every field but the host starts zero, empty or false.
  static std::shared_ptr<RunInfo> Create(Component* owner);

  RunInfo& SetType(RunInfoType value);
  RunInfo& SetDelay(float value);
  RunInfo& SetInterval(float value);
  RunInfo& SetCallback(Callback value);
  RunInfo& SetCondition(Condition value);
  RunInfo& SetLerpCallback(LerpCallback value);
  RunInfo& SetLerpTime(float value);
  RunInfo& SetEasingFunction(Easings::Functions value);
  RunInfo& SkipAdd();
  bool IsSkipAdd() const { return skipAdd; }

  // Starts the routine of `type` on the host (its first step runs before the handle is stored),
  // then hands the record to Runner::AddRunInfo. Without a live host nothing starts and an error
  // line says so; a type outside the enumeration starts nothing but is still listed.
  void Start();
  // Stops the routine and clears `callback`, when the host is alive and a routine was started.
  void Stop();

  Ref<Component> owner;
  RunInfoType type = RunInfoType::Delay;
  float delay = 0;
  float interval = 0;
  Callback callback;
  std::optional<RoutineHandle> coroutine;  // set once Start has handed the routine to the host
  Condition condition;
  LerpCallback lerpCallback;
  float lerpTime = 0;
  Easings::Functions easingFunction = Easings::Functions::Linear;
  bool skipAdd = false;

 private:
  explicit RunInfo(Component* host) : owner(host) {}

  static Routine DelayCo(float seconds, Callback callback);
  static Routine DelayOneFrameCo(Callback callback);
  static Routine WaitConditionCo(Condition condition, Callback callback);
  static Routine RepeatCo(float interval, Callback callback);
  static Routine UpdateCo(Callback callback);
  static Routine LerpCo(float time, Easings::Functions easingFunction, LerpCallback lerpCallback);
  static Routine FixedUpdateCo(Callback callback);
};

}  // namespace ak
