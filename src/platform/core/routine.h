// Routines: C++20 coroutines that run across frames on a host component.
//
//   Routine Blink(Ref<Node> n) { while (true) { n->SetActive(!n->activeSelf()); co_await
//   WaitSeconds{1}; } } host->StartRoutine(Blink(node));
//
// The first step runs inside StartRoutine. A routine ends when it returns, is stopped through
// its handle, or its host is deactivated or destroyed. Write routines as member functions or
// free functions taking their inputs by value: a coroutine lambda's captures die with the lambda.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>
#include "platform/core/coroutine_support.h"

namespace ak {

class Component;
struct LifeBlock;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set by the scheduler before the first step
    std::exception_ptr exception;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = _handle;
    _handle = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

enum class RoutineWait {
  None,
  NextFrame,
  ScaledSeconds,
  RealSeconds,
  Condition,
  EndOfFrame,
  FixedStep
};

// What a suspended routine waits for; owned by the scheduler (main thread only).
struct RoutineState {
  Routine::Handle handle;
  Component* host = nullptr;
  std::shared_ptr<LifeBlock> hostLife;
  RoutineWait wait = RoutineWait::None;
  double until = 0;         // time to reach for the seconds waits
  int64_t resumeFrame = 0;  // first frame in which a frame-phase wait may resume
  int64_t fixedSteps = 0;   // fixed-step count at suspension
  std::function<bool()> condition;
  bool running = false;        // inside resume(): the frame must not be destroyed now
  bool stopRequested = false;  // stopped while running; finished when the step returns
  bool finished = false;
};

// Handle to a started routine; empty when the routine ended inside the starting call.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
  bool IsRunning() const;
  void Stop();

 private:
  std::weak_ptr<RoutineState> _state;
};

// --- awaitables (only usable inside a Routine) ---

struct RoutineAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct NextFrame : RoutineAwaiter {
  void await_suspend(Routine::Handle h) const;
};
// Seconds of scaled game time: stands still while the time scale is 0.
struct WaitSeconds : RoutineAwaiter {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
// Seconds of real time, whatever the time scale.
struct WaitRealSeconds : RoutineAwaiter {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
// Evaluated once per frame from the next frame on; resumes in the first frame it holds.
struct WaitUntil : RoutineAwaiter {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void await_suspend(Routine::Handle h);
};
struct WaitEndOfFrame : RoutineAwaiter {
  void await_suspend(Routine::Handle h) const;
};
// Resumes right after the next fixed step (never while the time scale is 0).
struct WaitFixedStep : RoutineAwaiter {
  void await_suspend(Routine::Handle h) const;
};

// Runs the routines of one engine; the engine calls Resume in its frame phases.
class RoutineScheduler {
 public:
  enum class Phase { Fixed, Frame, EndOfFrame };

  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* host, Routine routine);
  void Resume(Phase phase);
  void StopAllFor(const Component* host);
  void StopAll();
  // Routines still running (finished ones wait in the list for compaction).
  size_t Count() const;

  Phase currentPhase() const { return _phase; }

 private:
  void Step(RoutineState& state);
  void Finish(RoutineState& state);
  bool Ready(const RoutineState& state, Phase phase) const;

  std::vector<std::shared_ptr<RoutineState>> _routines;  // start order
  Phase _phase = Phase::Frame;
  int _resumeDepth = 0;  // compaction waits until no pass is walking the list
};

}  // namespace ak
