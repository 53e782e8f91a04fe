// Observable values: Property<T> holds a value and tells its change listeners on every write;
// PropertyListener<T> is one registration.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace ak {

template <typename T>
class PropertyListener {
 public:
  int Id = 0;
  std::function<void(const T&)> Action;

  void Notify(const T& obj) const {
    if (Action) Action(obj);
  }
};

template <typename T>
class Property {
 public:
  Property() = default;
  explicit Property(T value) : _value(std::move(value)) {}
  // A copy is a new property with the same value and no listeners of its own to share the walk.
  Property(const Property& other) : _value(other._value) {}
  Property& operator=(const Property& other) {
    _value = other._value;
    return *this;
  }
  ~Property() { *_alive = false; }

  const T& Value() const { return _value; }

  // Every write notifies, also when the value is unchanged: listeners use it as a refresh.
  void SetValue(T value) {
    _value = std::move(value);
    Notify();
  }

  // Calls every listener with the current value, in ascending id order. Listeners may change
  // the table while it is walked:
  //  - a listener removed before its turn (by itself or an earlier listener) is not called;
  //  - a listener added during the walk waits for the next notification, so a listener that
  //    registers another one each time cannot make the walk run forever;
  //  - a write from inside a listener notifies everyone at once (a nested walk); the outer walk
  //    then goes on with the newest value, so the later listeners hear it twice but none of
  //    them is left holding a stale one.
  //  - a listener may destroy the object that holds the property: the walk stops there.
  // The walk moves on by id rather than by iterator, so erasing entries never invalidates it,
  // and each call holds its own reference to the listener, so removing itself is safe.
  void Notify() {
    if (_listeners.empty()) return;
    // Outlives this property: after each call it says whether there is still a table to walk.
    std::shared_ptr<bool> alive = _alive;
    const int end = _lastId;
    auto next = _listeners.begin();
    while (next != _listeners.end() && next->first < end) {
      const int id = next->first;
      std::shared_ptr<const PropertyListener<T>> listener = next->second;
      // A copy: the listener might write the property, and its argument must not change under it.
      const T current = _value;
      listener->Notify(current);
      if (!*alive) return;
      next = _listeners.upper_bound(id);
    }
  }

  // Ids start at 0. The action is not called at registration.
  PropertyListener<T> OnChange(std::function<void(const T&)> action) {
    auto listener = std::make_shared<PropertyListener<T>>();
    listener->Id = _lastId++;
    listener->Action = std::move(action);
    _listeners[listener->Id] = listener;
    return *listener;
  }

  void RemoveListener(int id) { _listeners.erase(id); }
  void RemoveListener(const PropertyListener<T>& listener) { RemoveListener(listener.Id); }
  // An empty pointer is ignored.
  void RemoveListener(const PropertyListener<T>* listener) {
    if (listener != nullptr) RemoveListener(listener->Id);
  }

 private:
  T _value{};
  // Shared pointers so a listener being called survives its own removal.
  std::map<int, std::shared_ptr<const PropertyListener<T>>> _listeners;
  int _lastId = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace ak
