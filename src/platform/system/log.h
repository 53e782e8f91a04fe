// Logging: two levels, info and error, through spdlog to stderr and (once a data directory is
// known) to a rotating file under it. Anyone may subscribe to the lines that are written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ak {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Adds the rotating file "<dataDir>/logs/archer-keep.log" (1 MiB, three files kept).
  static void OpenFile(const std::string& dataDir);
  // Turns the stderr copy on or off; tests that provoke errors on purpose switch it off.
  static void SetConsole(bool enabled);

  // Listeners are called on the thread that wrote the line, under the log's lock: keep them
  // short and never log from inside one.
  static int64_t Subscribe(Listener listener);
  static void Unsubscribe(int64_t id);
};

}  // namespace ak
