// ThreadLog: log lines from the data store's worker, written on the main thread so that they
// stay in order with the events the worker hands over.
#pragma once

#include <string>

namespace ak::DataService {

class ThreadLog {
 public:
  static void Log(std::string message);
  static void LogError(std::string message);
};

}  // namespace ak::DataService
