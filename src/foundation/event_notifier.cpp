// Event notifiers: the listener tables, notification and removal, and the error for data that
// a typed listener cannot take.
#include "foundation/event_notifier.h"

#include <cxxabi.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace ak {

namespace {

// Builds the readable type name for the error text. An empty std::any reports void as its type,
// hence "no data"; std::string gets its short name because the demangled one spells out the whole
// template.
std::string DescribeType(const std::type_info& type) {
  if (type == typeid(void)) return "no data";
  if (type == typeid(std::string)) return "std::string";
  int status = 0;
  // The demangler allocates this buffer with malloc, so the text is copied into a std::string
  // before the free. If demangling fails, the raw type name is used, and freeing null does
  // nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace

EventDataError::EventDataError(const std::string& eventType, const std::type_info& expected,
                               const std::any& data)
    : _message("Event \"" + eventType + "\": listener expects " + DescribeType(expected) +
               " but the notification carries " + DescribeType(data.type())) {}

IEventNotifier::ListenerPtr EventNotifier::Listen(const std::string& eventType,
                                                  std::function<void()> callback) {
  // The wrapper ignores its argument, so a listener without a data parameter accepts a
  // notification with any payload.
  return ListenData(
      eventType,
      [callback = std::move(callback)](const std::any&) {
        if (callback) callback();
      },
      false);
}

void EventNotifier::ListenOnce(const std::string& eventType, std::function<void()> callback) {
  ListenData(
      eventType,
      [callback = std::move(callback)](const std::any&) {
        if (callback) callback();
      },
      true);
}

IEventNotifier::ListenerPtr EventNotifier::ListenData(const std::string& eventType,
                                                      EventListener::Callback onNotify,
                                                      bool isOnce) {
  auto listener = std::make_shared<EventListener>(eventType, std::move(onNotify), isOnce);
  AddListener(eventType, listener);
  return listener;
}

void EventNotifier::AddListener(const std::string& eventType, ListenerPtr listener) {
  if (!listener) return;
  // Read before the move below, which leaves the pointer empty.
  int64_t id = listener->Id;
  _dict[eventType][id] = std::move(listener);
}

void EventNotifier::Notify(const std::string& eventType) {
  Notify(eventType, std::any());
}

void EventNotifier::Notify(const std::string& eventType, const std::any& data) {
  auto table = _dict.find(eventType);
  if (table == _dict.end() || table->second.empty()) return;

  // Copies of the callbacks, not references into the table: a callback may remove or replace
  // listeners (or clear the notifier) while the later ones still have to run.
  std::vector<EventListener::Callback> callbacks;
  std::vector<int64_t> onceIds;
  // Ids rise with each listener created, so the map's ascending key order is creation order.
  for (const auto& [id, listener] : table->second) {
    if (listener->Pause) continue;
    if (listener->OnNotify) callbacks.push_back(listener->OnNotify);
    // Only noted here: erasing the current entry inside the loop would invalidate its iterator.
    if (listener->IsOnce) onceIds.push_back(id);
  }
  for (int64_t id : onceIds) table->second.erase(id);
  // If a one-shot was the sole listener, its type is gone before its callback runs, so
  // ContainEvent already returns false there. The iterator must not be used after this point.
  if (table->second.empty()) _dict.erase(table);

  for (const auto& callback : callbacks) callback(data);
}

bool EventNotifier::ContainEvent(const std::string& eventType) const {
  // A key lookup is enough because emptied tables are erased; paused listeners still count.
  return _dict.contains(eventType);
}

void EventNotifier::Remove(const std::string& eventType) {
  _dict.erase(eventType);
}

void EventNotifier::Remove(const ListenerPtr& listener) {
  if (!listener) return;
  auto table = _dict.find(listener->EventType);
  if (table == _dict.end()) return;
  // Erasing an id that is no longer present does nothing, so removing a listener twice is
  // harmless.
  table->second.erase(listener->Id);
  if (table->second.empty()) _dict.erase(table);
}

void EventNotifier::Clear() {
  _dict.clear();
}

}  // namespace ak
