// ErrorInfo: what the store's "Error" event carries — the action that failed and the error it
// raised on the worker.
#pragma once

#include <exception>
#include <string>

#include "datastore/data_action.h"

namespace ak::DataService {

struct ErrorInfo {
  // Spelled in full: the field is named after its type.
  ak::DataService::DataActionPtr DataAction;
  std::exception_ptr Exception;
  // The error's message (with SQLite's own words when the fixed message hides them).
  std::string Message;
};

}  // namespace ak::DataService
