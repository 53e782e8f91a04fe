// ThreadHelper: the data store's two ways across threads — run work on the application's thread
// pool, and hand an action back to the main thread through the engine's dispatcher.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace ak::DataService {

class ThreadHelper {
 public:
  // Runs `action` once on a pool thread. When it throws, `onException` gets the error on that
  // same thread; without one, the error is logged from the main thread.
  static void Run(std::function<void()> action,
                  std::function<void(std::exception_ptr)> onException = nullptr);

  // Hands `action` to the main thread: run at once when called there, otherwise during the next
  // frame, in hand-over order. Nothing happens for an empty action, and the action is dropped
  // while no engine (and so no dispatcher) exists. Returns whether it was handed over.
  static bool RunOnMainThread(std::function<void()> action);
  // As RunOnMainThread, but always during the next frame, even when called on the main thread.
  static bool PostToMainThread(std::function<void()> action);

  // Holds `action` for the main thread: it goes over with this thread's next HandOverHeld, or
  // ahead of its next RunOnMainThread or PostToMainThread, so that what one thread hands over
  // keeps its order while many results cost one hand-off.
  static void HoldForMainThread(std::function<void()> action);
  // Hands over what this thread holds as one action that runs them in order; what one throws is
  // logged and the rest still run. Dropped, as RunOnMainThread's, while no engine exists.
  static void HandOverHeld();
  // How many actions this thread holds.
  static size_t HeldCount();
};

}  // namespace ak::DataService
