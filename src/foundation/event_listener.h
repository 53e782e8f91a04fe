// EventListener: one registration in an event notifier's tables — the event type, a process-wide
// unique id, the one-shot and pause flags, and the callback a notification calls.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ak {

class EventListener {
 public:
  // The notification data: any object, or an empty std::any for none.
  using Callback = std::function<void(const std::any&)>;

  EventListener(std::string eventType, Callback onNotify, bool isOnce = false)
      : EventType(std::move(eventType)),
        Id(++_counter),
        IsOnce(isOnce),
        OnNotify(std::move(onNotify)) {}

  std::string EventType;
  // Unique across every notifier of the process; the first listener created gets 1.
  int64_t Id;
  // Removed by the first notification that reaches it.
  bool IsOnce = false;
  // Skipped by notifications while set; a paused one-shot survives until it is resumed.
  bool Pause = false;
  Callback OnNotify;

 private:
  // Shared by all notifiers and never reset, so an id never names two listeners. Everything
  // runs on the main thread, hence no atomic.
  static inline int64_t _counter = 0;
};

}  // namespace ak
