/*
 * Drives coroutines for host components. Start takes over the coroutine frame, wraps it in a
 * shared state and runs the first step; each co_await then records in that state what to wait for.
 * Resume walks the list once per phase and steps the routines whose wait is over. A frame is
 * destroyed only while it isn't running, so stopping a running routine just sets a flag that Step
 * acts on afterwards. Finished states stay listed until no walk is in progress.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {
namespace {

// Allows a little floating-point slack when summed frame times meet a wait's end.
constexpr double kTimeSlack = 1e-6;

RoutineState& StateOf(Routine::Handle h) {
  return *h.promise().state;
}

// Checks the life block first, because the host pointer dangles once the host is destroyed.
std::string HostName(const RoutineState& state) {
  return state.hostLife && state.hostLife->alive ? state.host->name() : "(destroyed host)";
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far is owned here, so it must be destroyed before its handle is
    // overwritten.
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto state = _state.lock();
  return state && !state->finished;
}

void RoutineHandle::Stop() {
  auto state = _state.lock();
  if (!state || state->finished) return;
  // A routine stopping itself is inside resume(), where its frame can't be destroyed. It runs on
  // to its next co_await or its end, and then Step finishes it.
  if (state->running) {
    state->stopRequested = true;
    return;
  }
  // Set before destroy(), so that a local's destructor calling Stop again returns early.
  state->finished = true;
  if (state->handle) state->handle.destroy();
  state->handle = {};
  state->condition = nullptr;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::NextFrame;
  // A routine started during a Frame pass is reached again by that same pass; the later frame
  // number keeps it from taking two steps in one frame.
  s.resumeFrame = Time::frameCount() + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::ScaledSeconds;
  // From time 1.00 with 0.02 s frames, a wait of 0.05 ends at 1.05 and resumes in the frame at
  // 1.06. A wait of zero still lasts until the next frame.
  s.until = Time::time() + seconds;
  s.resumeFrame = Time::frameCount() + 1;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::RealSeconds;
  s.until = Time::realtimeSinceStartup() + seconds;
  s.resumeFrame = Time::frameCount() + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::Condition;
  s.condition = std::move(condition);
  s.resumeFrame = Time::frameCount() + 1;
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::EndOfFrame;
  FramePhase phase = Engine::Current().phase();
  // Suspended in frame 10 before the end-of-frame phase, the routine resumes in frame 10; from
  // that phase on, or when idle, it waits for frame 11.
  bool beforeEndOfFrame = phase != FramePhase::Idle && phase < FramePhase::EndOfFrame;
  s.resumeFrame = Time::frameCount() + (beforeEndOfFrame ? 0 : 1);
}

void WaitFixedStep::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::FixedStep;
  s.fixedSteps = Engine::Current().time().fixedStepCount;
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  // From here the state owns the frame, and the emptied Routine argument no longer destroys it. A
  // moved-from Routine gives a null handle and nothing starts.
  state->handle = routine.Release();
  if (!state->handle) return {};
  state->host = host;
  // Sharing the life block lets later passes see that the host is gone without touching the host.
  state->hostLife = host->life();
  state->handle.promise().state = state.get();
  // Finished states stay in the list until the next compaction: a caller may be walking it.
  _routines.push_back(state);
  Step(*state);
  if (state->finished) return {};
  return RoutineHandle(state);
}

void RoutineScheduler::Step(RoutineState& state) {
  // Cleared first; the co_await that suspends the routine sets the new wait during resume().
  state.wait = RoutineWait::None;
  state.running = true;
  state.handle.resume();
  state.running = false;
  // The promise catches what the body throws, so the error surfaces here and not out of resume().
  // It is read before Finish destroys the promise along with the frame.
  if (auto error = state.handle.promise().exception) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error("A routine on '" + HostName(state) + "' failed and was stopped: " + e.what());
    } catch (...) {
      Log::Error("A routine on '" + HostName(state) + "' failed and was stopped");
    }
    Finish(state);
    return;
  }
  if (state.handle.done() || state.stopRequested) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
  if (state.finished) return;
  // Marked before the frame goes, so a nested Finish or Stop from a local's destructor does
  // nothing.
  state.finished = true;
  if (state.handle) state.handle.destroy();
  state.handle = {};
  state.condition = nullptr;
}

bool RoutineScheduler::Ready(const RoutineState& state, Phase phase) const {
  const TimeState& t = Engine::Current().time();
  switch (phase) {
    case Phase::Fixed:
      // Suspended at step count 7, it is ready once the count reaches 8.
      return state.wait == RoutineWait::FixedStep && t.fixedStepCount > state.fixedSteps;
    case Phase::EndOfFrame:
      return state.wait == RoutineWait::EndOfFrame && t.frameCount >= state.resumeFrame;
    case Phase::Frame:
      if (t.frameCount < state.resumeFrame) return false;
      switch (state.wait) {
        case RoutineWait::NextFrame:
          return true;
        case RoutineWait::ScaledSeconds:
          // An end of 2.0 is met by a clock at 1.9999995, so rounding doesn't cost an extra frame.
          return t.time + kTimeSlack >= state.until;
        case RoutineWait::RealSeconds:
          return t.realtime + kTimeSlack >= state.until;
        case RoutineWait::Condition:
          // An empty condition counts as met.
          return !state.condition || state.condition();
        default:
          return false;
      }
  }
  return false;
}

void RoutineScheduler::Resume(Phase phase) {
  ++_resumeDepth;
  Phase previous = _phase;
  _phase = phase;
  // Routines started during this pass are appended and seen by it; none is erased until the
  // pass is over, so indexes and pointers stay valid while steps run.
  for (size_t i = 0; i < _routines.size(); ++i) {
    RoutineState* state = _routines[i].get();
    if (state->finished || state->running) continue;
    // Checked in every pass, whatever the routine waits for. The life test must come first, since
    // the host may be dangling.
    if (!state->hostLife->alive || !state->host->node()->activeInHierarchy()) {
      Finish(*state);
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(*state, phase);
    } catch (const std::exception& e) {
      Log::Error("A routine's wait condition on '" + HostName(*state) +
                 "' failed and the routine was stopped: " + e.what());
      Finish(*state);
    }
    // Stays false when the condition threw, so a routine just finished isn't stepped.
    if (ready) Step(*state);
  }
  // Restores the outer phase when this pass was nested in another.
  _phase = previous;
  if (--_resumeDepth == 0) {
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
  }
}

size_t RoutineScheduler::Count() const {
  size_t running = 0;
  for (auto& state : _routines) running += state->finished ? 0 : 1;
  return running;
}

void RoutineScheduler::StopAllFor(const Component* host) {
  // By index, with compaction held back: destroying a routine's frame runs its locals'
  // destructors, which may start routines and grow the list under us.
  ++_resumeDepth;
  for (size_t i = 0; i < _routines.size(); ++i) {
    RoutineState* state = _routines[i].get();
    if (state->host != host || state->finished) continue;
    // The host's own running routine ends when its current step returns.
    if (state->running) {
      state->stopRequested = true;
    } else {
      Finish(*state);
    }
  }
  // Nothing is erased here; finished entries wait for the next outermost Resume or StopAll.
  --_resumeDepth;
}

void RoutineScheduler::StopAll() {
  ++_resumeDepth;
  // The size is read on each turn, so routines started by destructors during the loop are stopped
  // too.
  for (size_t i = 0; i < _routines.size(); ++i) {
    RoutineState* state = _routines[i].get();
    if (state->running) {
      state->stopRequested = true;
    } else {
      Finish(*state);
    }
  }
  if (--_resumeDepth == 0) {
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
  }
}

}  // namespace ak
