// ReleaseGuard: a shared, one-shot release of something held across callbacks (an input lock, a
// busy flag). Its action runs once: when Run() is called, or else when the last copy is gone. A
// callback that is dropped without being run — its tween died with its node, its routine's host
// went away — therefore still gives back what it held.
//
//   ReleaseGuard unlock([ui] { ui->Unlock(); });
//   Tween::LocalScale(node, to, 0.3f, {.onComplete = [unlock]() mutable { unlock.Run(); }});
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace ak {

class ReleaseGuard {
 public:
  ReleaseGuard() = default;
  explicit ReleaseGuard(std::function<void()> release)
      : _state(std::make_shared<State>(std::move(release))) {}

  // Releases now; later calls, on this copy or any other, do nothing.
  void Run() {
    if (_state) _state->Run();
  }

 private:
  struct State {
    explicit State(std::function<void()> r) : release(std::move(r)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Run(); }
    void Run() {
      std::function<void()> r = std::move(release);
      release = nullptr;
      if (r) r();
    }
    std::function<void()> release;
  };
  std::shared_ptr<State> _state;
};

}  // namespace ak
