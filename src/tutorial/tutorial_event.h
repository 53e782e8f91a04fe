// TutorialEvent: the tutorial's event channel, and TutorialEventType, the names of the events the
// screens and popups raise on it for a running tutorial script to wait for.
//
//   TutorialEvent::Instance().Notify(TutorialEventType::ShowEndGamePopupFinish, std::any(true));
#pragma once

#include "foundation/event_notifier.h"

namespace ak {

class TutorialEvent : public EventChannel<TutorialEvent> {};

struct TutorialEventType {
  // The home screen, 0.2 s after it was shown. No data.
  static constexpr const char* ShowHomeScreenFinish = "ShowHomeScreenFinish";
  // The map screen, each time it is shown. No data.
  static constexpr const char* ShowMapScreen = "ShowMapScreen";
  // The win or the lose popup, when shown. No data.
  static constexpr const char* ShowEndGamePopup = "ShowEndGamePopup";
  // The end popup has settled (the win popup after its kill count-up). Data: bool, true = won.
  static constexpr const char* ShowEndGamePopupFinish = "ShowEndGamePopupFinish";
};

}  // namespace ak
