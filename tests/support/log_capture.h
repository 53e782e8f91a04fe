// LogCapture: keeps the error lines logged while it lives and keeps them off stderr, for tests
// that provoke errors on purpose.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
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
  // How many lines contain `part`.
  int Count(std::string_view part) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const std::string& line : _errors) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _errors;
  int64_t _id = 0;
};

}  // namespace ak::test
