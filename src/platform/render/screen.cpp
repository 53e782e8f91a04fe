/*
 * Stores the window size for the current engine and tells subscribers when it really changes.
 * Refused or unchanged sizes notify nobody, and the new size is stored first, so a listener
 * reading Screen already sees it.
 */
#include "platform/render/screen.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/system/log.h"

namespace ak {

void Display::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Display size " + std::to_string(width) + " x " + std::to_string(height) +
               " ignored: both sides must be at least 1 pixel.");
    return;
  }
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  // A listener may subscribe or unsubscribe while we notify: walk a copy.
  std::vector<Listener> listeners = _listeners;
  for (const Listener& l : listeners) {
    // The copy may hold a listener that an earlier callback has just unsubscribed, so each id is
    // looked up in the live list first. Ids are not reused, so a match is the same subscription.
    // One added during the walk waits for the next change.
    bool stillThere = false;
    for (const Listener& now : _listeners) stillThere = stillThere || now.id == l.id;
    if (stillThere) l.call();
  }
}

int64_t Display::Subscribe(std::function<void()> onResize) {
  int64_t id = _nextId++;
  _listeners.push_back({id, std::move(onResize)});
  return id;
}

void Display::Unsubscribe(int64_t id) {
  std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

int Screen::width() {
  return Engine::Current().GetSystem<Display>().width();
}
int Screen::height() {
  return Engine::Current().GetSystem<Display>().height();
}
Vec2 Screen::size() {
  Display& d = Engine::Current().GetSystem<Display>();
  return {static_cast<float>(d.width()), static_cast<float>(d.height())};
}

}  // namespace ak
