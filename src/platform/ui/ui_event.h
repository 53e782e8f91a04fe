// UIEvent: a list of listeners that a widget calls (a button's onClick, a scroll view's
// onValueChanged). Listeners may be added or removed while the event runs: a listener removed
// meanwhile is not called, one added meanwhile waits for the next time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ak {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int64_t AddListener(Listener listener) {
    auto entry = std::make_shared<Entry>(Entry{_nextId++, std::move(listener), false});
    _entries.push_back(entry);
    return entry->id;
  }
  void RemoveListener(int64_t id) {
    std::erase_if(_entries, [id](const std::shared_ptr<Entry>& e) {
      if (e->id != id) return false;
      e->removed = true;
      return true;
    });
  }
  void RemoveAllListeners() {
    for (auto& e : _entries) e->removed = true;
    _entries.clear();
  }
  int listenerCount() const { return static_cast<int>(_entries.size()); }

  void Invoke(Args... args) const {
    // Walk a copy: a listener may change the list (or destroy the widget that owns it).
    std::vector<std::shared_ptr<Entry>> snapshot = _entries;
    for (const auto& e : snapshot)
      if (!e->removed && e->call) e->call(args...);
  }

 private:
  struct Entry {
    int64_t id;
    Listener call;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> _entries;
  int64_t _nextId = 1;
};

}  // namespace ak
