/*
 * Collects actions from other threads in one locked queue and runs them on the thread that
 * constructed the dispatcher. Run calls the action at once when it is already on that thread, and
 * what it throws reaches the caller; otherwise the action goes through Post and waits for Drain.
 */
#include "platform/core/dispatcher.h"

#include <exception>
#include <string>

#include "platform/system/log.h"

namespace ak {

MainThreadDispatcher::MainThreadDispatcher() : _mainThread(std::this_thread::get_id()) {}

void MainThreadDispatcher::Run(std::function<void()> action) {
  if (!action) return;
  if (IsMainThread()) {
    action();
    return;
  }
  Post(std::move(action));
}

void MainThreadDispatcher::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(_mutex);
  _queue.push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    if (_queue.empty()) return 0;
    // Taking the whole queue in one swap lets the actions run without the lock: one that calls
    // Post does not deadlock, and its action waits for the next Drain.
    batch.swap(_queue);
  }
  int ran = 0;
  for (auto& action : batch) {
    RunLogged(action);
    ++ran;
  }
  return ran;
}

void MainThreadDispatcher::RunLogged(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Log::Error(std::string("A main-thread hand-off failed: ") + e.what());
  } catch (...) {
    Log::Error("A main-thread hand-off failed with an unknown error");
  }
}

size_t MainThreadDispatcher::Pending() const {
  std::lock_guard lock(_mutex);
  return _queue.size();
}

}  // namespace ak
