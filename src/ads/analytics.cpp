// Analytics: event names and the log line.
#include "ads/analytics.h"

#include "platform/system/log.h"

namespace ak {

// Gives each event its name and writes that name to the log, so EventLog::Win becomes the line
// "Analytics# Win".
std::string_view ToString(EventLog event) {
  switch (event) {
    case EventLog::Start:
      return "Start";
    case EventLog::PlayGame:
      return "PlayGame";
    case EventLog::VideoReward:
      return "VideoReward";
    case EventLog::Win:
      return "Win";
    case EventLog::Lose:
      return "Lose";
    case EventLog::LoseStage1:
      return "LoseStage1";
  }
  // Reached only by a number outside the enum, such as a cast one. Leaving out a default case lets
  // the compiler warn when a new event has no name.
  return "Unknown";
}

std::string_view ToString(CommonEventLog event) {
  switch (event) {
    case CommonEventLog::Start:
      return "Start";
    case CommonEventLog::Play:
      return "Play";
    case CommonEventLog::ClickRate:
      return "ClickRate";
  }
  return "Unknown";
}

void Analytics::LogEvent(std::string_view eventName) {
  Log::Info("Analytics# " + std::string(eventName));
}

}  // namespace ak
