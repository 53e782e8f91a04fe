// LogCapture: collects the error lines written while it lives and keeps them off stderr, for
// tests that provoke errors on purpose.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/log.h"

namespace ak::test {

class LogCapture {
 public:
  LogCapture() {
    Log::SetConsole(false);
    _id = Log::Subscribe([this](LogLevel level, const std::string& line) {
      if (level != LogLevel::Error) return;
      std::lock_guard lock(_mutex);
      _errors.push_back(line);
    });
  }
  ~LogCapture() {
    Log::Unsubscribe(_id);
    Log::SetConsole(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines may come from other threads; take a copy.
  std::vector<std::string> Errors() const {
    std::lock_guard lock(_mutex);
    return _errors;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _errors;
  int64_t _id = 0;
};

}  // namespace ak::test
