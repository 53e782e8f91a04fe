// Analytics: the game's event log sink, and the event names it is given (EventLog for the battle's
// outcomes, CommonEventLog for start, play and the rating button). There is no analytics service
// behind it yet: an event is written to the log and goes no further.
//
//   Analytics::Instance().LogEvent(EventLog::Win);
#pragma once

#include <string>
#include <string_view>

#include "foundation/service.h"

namespace ak {

enum class EventLog { Start = 0, PlayGame = 1, VideoReward = 2, Win = 3, Lose = 4, LoseStage1 = 5 };

// Only the members something logs; the rest of the numbering is kept free for the ad and store
// events that join with their services.
enum class CommonEventLog { Start = 0, Play = 1, ClickRate = 13 };

std::string_view ToString(EventLog event);
std::string_view ToString(CommonEventLog event);

class Analytics : public Service<Analytics> {
 public:
  void LogEvent(std::string_view eventName);
  void LogEvent(EventLog event) { LogEvent(ToString(event)); }
  void LogEvent(CommonEventLog event) { LogEvent(ToString(event)); }
};

}  // namespace ak
