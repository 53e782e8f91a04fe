// Screen: the deferred action queue.
#include "ui/screen.h"

#include <utility>

#include "ui/tween_util.h"
#include "ui/ui_config.h"
#include "ui/ui_controller.h"

namespace ak::UI {

void Screen::OnShow(const ViewArgs&) {
  ProcessActions(UIConfig::ActionFirstDelay);
}

void Screen::QueueAction(DeferredAction action) {
  actionQueue.push_back(std::move(action));
}

void Screen::ProcessActions(float delay) {
  if (actionQueue.empty()) return;
  DeferredAction action = std::move(actionQueue.front());
  actionQueue.pop_front();
  Ref<Screen> self(this);
  DelayProcessActions(delay, std::move(action), [self] {
    if (self) self->ProcessActions(UIConfig::ActionQueueDelay);
  });
}

void Screen::DelayProcessActions(float delay, DeferredAction action, Action onSuccess) {
  // The controller that took the lock gives it back, even if this screen is gone by then.
  Ref<UIController> locked = UIController::Current();
  if (locked) locked->Lock();
  TweenUtil::Delay(delay, [locked, action = std::move(action), onSuccess = std::move(onSuccess)] {
    if (locked) locked->Unlock();
    if (action) action(onSuccess);
  });
}

}  // namespace ak::UI
