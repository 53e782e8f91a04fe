// GameplayEvent: the battle's own event channel, and EndGameData, the record of a battle's end.
#pragma once

#include "foundation/event_notifier.h"

namespace ak {

// Reached through GameplayEvent::Instance(). The battle publishes neither event today; the names
// are fixed so listeners and a later publisher agree on them.
class GameplayEvent : public EventChannel<GameplayEvent> {
 public:
  static constexpr const char* OnPlay = "OnPlay";
  static constexpr const char* OnEnd = "OnEnd";
};

struct EndGameData {
  int Stage = 0;
  bool IsWin = false;
  int Score = 0;
};

}  // namespace ak
