// ThreadHelper over Application::Pool() and the engine's main-thread dispatcher.
#include "datastore/thread_helper.h"

#include <string>
#include <vector>

#include "datastore/thread_log.h"
#include "platform/core/engine.h"
#include "platform/system/application.h"
#include "platform/system/thread_pool.h"

namespace ak::DataService {
namespace {

// What this thread holds for the main thread, in the order it was held.
thread_local std::vector<std::function<void()>> held;

std::string Describe(std::exception_ptr error) {
  try {
    // Rethrowing is the standard way to look inside an exception_ptr; error must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error that is not a std::exception";
  }
}

}  // namespace

void ThreadHelper::Run(std::function<void()> action,
                       std::function<void(std::exception_ptr)> onException) {
  if (!action) return;
  Application::Pool().Run([action = std::move(action), onException = std::move(onException)] {
    try {
      action();
    } catch (...) {
      if (onException) {
        onException(std::current_exception());
      } else {
        // This goes through RunOnMainThread, so actions the failed work left held on this pool
        // thread are handed over before the line.
        ThreadLog::LogError("Background work failed: " + Describe(std::current_exception()));
      }
    }
  });
}

bool ThreadHelper::RunOnMainThread(std::function<void()> action) {
  if (!action) return false;
  // Must come first to keep the order: after holding A and B, running C gives A, B, C.
  HandOverHeld();
  Engine* engine = Engine::TryCurrent();
  if (!engine) return false;
  engine->dispatcher().Run(std::move(action));
  return true;
}

bool ThreadHelper::PostToMainThread(std::function<void()> action) {
  if (!action) return false;
  // Held actions go through Run, not Post, so on the main thread they run right now while action
  // waits for the next frame.
  HandOverHeld();
  Engine* engine = Engine::TryCurrent();
  if (!engine) return false;
  engine->dispatcher().Post(std::move(action));
  return true;
}

void ThreadHelper::HoldForMainThread(std::function<void()> action) {
  // The list is thread_local and needs no lock, but what a job leaves in it stays with its pool
  // thread until a later hand-over there.
  if (action) held.push_back(std::move(action));
}

void ThreadHelper::HandOverHeld() {
  if (held.empty()) return;
  std::vector<std::function<void()>> actions;
  // Emptied before the hand-over because on the main thread the actions run inside Run below, and
  // one that holds more must not change the list being walked.
  actions.swap(held);
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  engine->dispatcher().Run([actions = std::move(actions)] {
    for (const auto& action : actions) MainThreadDispatcher::RunLogged(action);
  });
}

size_t ThreadHelper::HeldCount() {
  return held.size();
}

}  // namespace ak::DataService
