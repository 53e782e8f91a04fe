// ErrorLog: keeps the error lines logged while it lives and keeps them off stderr, for tests
// that provoke errors on purpose.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/log.h"

namespace ak::test {

class ErrorLog {
 public:
  ErrorLog() {
    Log::SetConsole(false);
    _id = Log::Subscribe([this](LogLevel level, const std::string& line) {
      if (level != LogLevel::Error) return;
      std::lock_guard lock(_mutex);
      _lines.push_back(line);
    });
  }
  ~ErrorLog() {
    Log::Unsubscribe(_id);
    Log::SetConsole(true);
  }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
  }
  // How many lines contain `part`.
  int Count(std::string_view part) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const std::string& line : _lines) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _lines;
  int64_t _id = 0;
};

}  // namespace ak::test
