// ThreadSafeQueue: a first-in-first-out queue with its own lock, which is held only inside one
// queue operation. The data store's main thread fills it and its worker empties it.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace ak::DataService {

template <typename T>
class ThreadSafeQueue {
 public:
  void Enqueue(T item) {
    std::lock_guard lock(_locker);
    _items.push_back(std::move(item));
  }

  // Moves the items to the back, in their order, under one lock; leaves `items` empty.
  void EnqueueAll(std::vector<T>& items) {
    {
      std::lock_guard lock(_locker);
      for (T& item : items) _items.push_back(std::move(item));
    }
    items.clear();
  }

  // The head item, or nothing when the queue is empty.
  std::optional<T> Dequeue() {
    std::lock_guard lock(_locker);
    if (_items.empty()) return std::nullopt;
    T item = std::move(_items.front());
    _items.pop_front();
    return item;
  }

  void Clear() {
    std::lock_guard lock(_locker);
    _items.clear();
  }

  size_t Count() const {
    std::lock_guard lock(_locker);
    return _items.size();
  }

 private:
  mutable std::mutex _locker;
  std::deque<T> _items;  // under _locker; any thread
};

}  // namespace ak::DataService
