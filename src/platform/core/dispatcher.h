// Main-thread dispatcher: runs an action handed over from any thread on the main thread — at
// once when the caller is already there, otherwise during the next frame, in hand-over order.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ak {

class MainThreadDispatcher {
 public:
  MainThreadDispatcher();

  void Run(std::function<void()> action);
  // Queues the action for the next drain even from the main thread.
  void Post(std::function<void()> action);
  bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }

  // Main thread: runs everything handed over before this call. A throwing action is logged and
  // the rest still run. Returns how many ran.
  int Drain();
  size_t Pending() const;
  // Runs one action as Drain does: what it throws is logged and goes no further.
  static void RunLogged(const std::function<void()>& action);

 private:
  const std::thread::id _mainThread;  // set once at construction: the engine's thread
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _queue;  // guarded by _mutex; filled by any thread
};

}  // namespace ak
