// ThreadLog: hand the line over, or write it here when there is no main thread to take it.
#include "datastore/thread_log.h"

#include <memory>

#include "datastore/thread_helper.h"
#include "platform/system/log.h"

namespace ak::DataService {
namespace {

void Write(LogLevel level, std::string message) {
  auto line = std::make_shared<std::string>(std::move(message));
  // The log itself is safe on any thread; a line is never dropped for want of a dispatcher.
  if (!ThreadHelper::RunOnMainThread([level, line] { ak::Log::Write(level, *line); }))
    ak::Log::Write(level, *line);
}

}  // namespace

void ThreadLog::Log(std::string message) {
  Write(LogLevel::Info, std::move(message));
}

void ThreadLog::LogError(std::string message) {
  Write(LogLevel::Error, std::move(message));
}

}  // namespace ak::DataService
