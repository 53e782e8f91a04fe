// spdlog-backed implementation of Log.
#include "platform/system/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace ak {
namespace {

// Forwards every formatted line to the subscribers.
class ListenerSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Ids count up from 1 and are not reused after a removal, so a stale id cannot hit a newer
  // listener.
  int64_t Add(Log::Listener listener) {
    std::lock_guard lock(mutex_);
    _listeners.emplace(++_lastId, std::move(listener));
    return _lastId;
  }
  // Takes the mutex that is held while listeners run, so once this returns the listener is not
  // running and will not be called again. For the same reason a listener must not unsubscribe from
  // inside its own call. An unknown id changes nothing.
  void Remove(int64_t id) {
    std::lock_guard lock(mutex_);
    _listeners.erase(id);
  }

 protected:
  // Runs with mutex_ already held by base_sink. Listeners get the bare message, without the time
  // and level that the console pattern adds.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (_listeners.empty()) return;
    std::string text(msg.payload.data(), msg.payload.size());
    LogLevel level = msg.level >= spdlog::level::err ? LogLevel::Error : LogLevel::Info;
    for (auto& [id, listener] : _listeners) listener(level, text);
  }
  void flush_() override {}

 private:
  std::map<int64_t, Log::Listener> _listeners;  // guarded by the sink's mutex_
  int64_t _lastId = 0;
};

struct LogState {
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> console =
      std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<ListenerSink> listeners = std::make_shared<ListenerSink>();
  std::shared_ptr<spdlog::logger> logger;
  std::mutex fileMutex;
  bool fileOpen = false;

  LogState() {
    console->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger = std::make_shared<spdlog::logger>("archer-keep",
                                              spdlog::sinks_init_list{console, listeners});
    logger->set_level(spdlog::level::info);
    // Info lines may sit in a sink's buffer for a while; an error pushes them out together with
    // itself.
    logger->flush_on(spdlog::level::err);
  }
};

// Never destroyed: threads that stop during the process's exit (the preference writer draining
// its last write, say) may still log after the static objects have gone.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

}  // namespace

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
  // The message goes in as an argument, not as the format string, so braces in it are printed as
  // they are.
  State().logger->log(level == LogLevel::Error ? spdlog::level::err : spdlog::level::info, "{}",
                      message);
}

void Log::OpenFile(const std::string& dataDir) {
  LogState& state = State();
  std::lock_guard lock(state.fileMutex);
  // The first file that opens stays for the whole process; later calls return here, even with
  // another directory.
  if (state.fileOpen) return;
  std::error_code ec;
  auto dir = std::filesystem::path(dataDir) / "logs";
  // The error code is not checked: if the folder is missing, opening the file below throws and
  // that gets logged.
  std::filesystem::create_directories(dir, ec);
  try {
    auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
        (dir / "archer-keep.log").string(), 1024 * 1024, 3);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    state.logger->sinks().push_back(file);
    // Set only after the sink is in place, so a call that failed can be repeated.
    state.fileOpen = true;
  } catch (const spdlog::spdlog_ex& e) {
    Error(std::string("Cannot open the log file under ") + dir.string() + ": " + e.what());
  }
}

void Log::SetConsole(bool enabled) {
  // Changes the level of the stderr sink alone; the file and the listeners still get their lines.
  State().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

int64_t Log::Subscribe(Listener listener) {
  return State().listeners->Add(std::move(listener));
}

void Log::Unsubscribe(int64_t id) {
  State().listeners->Remove(id);
}

}  // namespace ak
