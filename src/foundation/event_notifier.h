// Event notifiers: tables of listeners keyed by an event-type string. IEventNotifier is the
// interface, EventNotifier the plain implementation (a service can own one), and EventChannel<T>
// the process-wide channel base. The channel base is the natural EventNotifier<T>; it is called
// EventChannel<T> because C++ allows no class template next to a class of the same name.
// EventDataError reports data that a typed listener cannot take.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "foundation/event_listener.h"

namespace ak {

// Thrown out of Notify when a typed listener receives data of another type, or no data where
// its type needs a value. It names the event and both types, so the faulty notify is easy to find.
class EventDataError : public std::bad_any_cast {
 public:
  EventDataError(const std::string& eventType, const std::type_info& expected,
                 const std::any& data);
  const char* what() const noexcept override { return _message.c_str(); }

 private:
  std::string _message;
};

namespace internal {

template <typename T>
struct IsNullableData : std::bool_constant<std::is_pointer_v<T>> {};
template <typename U>
struct IsNullableData<std::shared_ptr<U>> : std::true_type {};
template <typename U>
struct IsNullableData<std::optional<U>> : std::true_type {};

}  // namespace internal

class IEventNotifier {
 public:
  using ListenerPtr = std::shared_ptr<EventListener>;

  virtual ~IEventNotifier() = default;

  // The listener is returned shared so the caller can pause it or Remove it later.
  virtual ListenerPtr Listen(const std::string& eventType, std::function<void()> callback) = 0;

  // The callback receives the notification data as a T. The data must hold exactly a T (std::any
  // does not convert: an int does not reach a int64_t listener, nor a const char* a std::string
  // one) or EventDataError ends the notification. No data reaches a pointer, shared_ptr or
  // optional T as empty (a std::nullptr_t payload counts as no data); any other T requires data. T
  // = std::any receives the data as it is.
  template <typename T>
  ListenerPtr Listen(const std::string& eventType,
                     std::type_identity_t<std::function<void(T)>> callback) {
    return ListenData(eventType, Typed<T>(eventType, std::move(callback)), false);
  }

  // One-shot forms. They return nothing: a one-shot listener leaves through a notification,
  // Remove(eventType) or Clear.
  virtual void ListenOnce(const std::string& eventType, std::function<void()> callback) = 0;

  template <typename T>
  void ListenOnce(const std::string& eventType,
                  std::type_identity_t<std::function<void(T)>> callback) {
    ListenData(eventType, Typed<T>(eventType, std::move(callback)), true);
  }

  virtual void Notify(const std::string& eventType) = 0;
  // An empty std::any is "no data".
  virtual void Notify(const std::string& eventType, const std::any& data) = 0;
  virtual bool ContainEvent(const std::string& eventType) const = 0;
  virtual void Remove(const std::string& eventType) = 0;
  // An empty pointer is ignored.
  virtual void Remove(const ListenerPtr& listener) = 0;
  void Remove(std::nullptr_t) {}
  virtual void Clear() = 0;

 protected:
  // Member templates cannot be virtual, so the typed forms wrap their callback into one that
  // takes the raw data and register it through here.
  virtual ListenerPtr ListenData(const std::string& eventType, EventListener::Callback onNotify,
                                 bool isOnce) = 0;

 private:
  template <typename T>
  static EventListener::Callback Typed(const std::string& eventType,
                                       std::function<void(T)> callback) {
    using Value = std::remove_cvref_t<T>;
    static_assert(!std::is_lvalue_reference_v<T> || std::is_const_v<std::remove_reference_t<T>>,
                  "notification data is shared by all listeners: take it by value or const&");
    return [eventType, callback = std::move(callback)](const std::any& data) {
      if (!callback) return;
      if constexpr (std::is_same_v<Value, std::any>) {
        callback(data);
      } else {
        // Notify(type, nullptr) means "no data" as much as an empty std::any does.
        if (!data.has_value() || data.type() == typeid(std::nullptr_t)) {
          if constexpr (internal::IsNullableData<Value>::value) {
            callback(Value{});
            return;
          } else {
            throw EventDataError(eventType, typeid(Value), data);
          }
        }
        const Value* value = std::any_cast<Value>(&data);
        if (value == nullptr) throw EventDataError(eventType, typeid(Value), data);
        callback(*value);
      }
    };
  }
};

class EventNotifier : public IEventNotifier {
 public:
  using IEventNotifier::Listen;
  using IEventNotifier::ListenOnce;
  using IEventNotifier::Remove;

  ListenerPtr Listen(const std::string& eventType, std::function<void()> callback) override;
  void ListenOnce(const std::string& eventType, std::function<void()> callback) override;

  // Stores the listener under its Id in the table of eventType, replacing any entry with that id.
  void AddListener(const std::string& eventType, ListenerPtr listener);

  void Notify(const std::string& eventType) override;
  // Collects the callbacks of the unpaused listeners, drops the one-shots among them, then calls
  // the callbacks in registration order. Because the list is taken first, listeners added or
  // removed by a callback only count from the next notification, and a one-shot cannot be
  // reached twice by a nested notify. A callback that throws ends the notification and the
  // exception reaches the caller; the one-shots are gone by then.
  void Notify(const std::string& eventType, const std::any& data) override;
  bool ContainEvent(const std::string& eventType) const override;
  void Remove(const std::string& eventType) override;
  void Remove(const ListenerPtr& listener) override;
  void Clear() override;

 protected:
  ListenerPtr ListenData(const std::string& eventType, EventListener::Callback onNotify,
                         bool isOnce) override;

 private:
  // Event type -> listener id -> listener. A type is present only while it has listeners.
  std::map<std::string, std::map<int64_t, ListenerPtr>> _dict;
};

// A channel: derive `class GameplayEvent : public EventChannel<GameplayEvent> {};` and reach
// the one shared instance with GameplayEvent::Instance(). Each channel has its own tables.
template <typename T>
class EventChannel : public EventNotifier {
 public:
  // Created on first use and kept for the rest of the process.
  static IEventNotifier& Instance() {
    static T _instance;
    return _instance;
  }

 protected:
  EventChannel() = default;
};

}  // namespace ak
