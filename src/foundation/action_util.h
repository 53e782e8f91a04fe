// ActionUtil: null-safe calls of optional callbacks, and the run-at-most-once form for
// completion callbacks that may be reached again while they run. ActionExtension offers the
// plain calls as free functions.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace ak {

class ActionUtil {
 public:
  static void Execute(const std::function<void()>& action) {
    if (action) action();
  }

  template <typename T>
  static void Execute(const std::function<void(T)>& action, std::type_identity_t<T> data) {
    if (action) action(std::forward<T>(data));
  }

  // Empties the reference before the call: a callback that reaches the same reference again
  // (or stores a new callback in it) is neither run twice nor overwritten afterwards.
  static void ExecuteOnce(std::function<void()>& action) {
    if (!action) return;
    std::function<void()> callback = std::move(action);
    action = nullptr;
    callback();
  }

  template <typename T>
  static void ExecuteOnce(std::function<void(T)>& action, std::type_identity_t<T> data) {
    if (!action) return;
    std::function<void(T)> callback = std::move(action);
    action = nullptr;
    callback(std::forward<T>(data));
  }
};

namespace ActionExtension {

inline void Execute(const std::function<void()>& action) {
  ActionUtil::Execute(action);
}

template <typename T>
void Execute(const std::function<void(T)>& action, std::type_identity_t<T> data) {
  ActionUtil::Execute<T>(action, std::forward<T>(data));
}

}  // namespace ActionExtension

}  // namespace ak
