// The untyped argument array handed to a view when it is shown, the callback shapes the UI
// framework passes around, and ViewArg, the checked read of one argument.
//
//   ui->ShowPopup<UI::ConfirmPopup>(ViewArgs{std::string("Buy?"), Action(onYes), Action()});
//   std::string message = ViewArg<std::string>(data, 0);
//
// Callbacks travel as Action (std::function), not as bare lambdas: a lambda stored in std::any
// keeps its own type and cannot be read back as a callback.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/system/log.h"

namespace ak {

using ViewArgs = std::vector<std::any>;
using Action = std::function<void()>;
// An action that is handed a completion callback and must call it when it is done.
using DeferredAction = std::function<void(Action done)>;

// The argument at `index` as a T, or `fallback` when there is none (missing, empty or null). A
// value of another type is a caller's mistake: it is logged and the fallback is used. A string
// may also be passed as a C string.
template <class T>
T ViewArg(const ViewArgs& data, size_t index, T fallback = T{}) {
  if (index >= data.size() || !data[index].has_value()) return fallback;
  const std::any& value = data[index];
  if (const T* typed = std::any_cast<T>(&value)) return *typed;
  if (std::any_cast<std::nullptr_t>(&value)) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    if (const char* const* text = std::any_cast<const char*>(&value)) {
      return *text ? std::string(*text) : fallback;
    }
  }
  Log::Error("View argument " + std::to_string(index) + " holds a value of type '" +
             value.type().name() + "', not the type the view reads; its default is used.");
  return fallback;
}

}  // namespace ak
