// Screen: a view that fills the display; exactly one is current. A screen keeps a queue of
// deferred actions (for example a rating prompt waiting for the home screen) and runs them one
// after another once it is shown, with input locked only during the delays between them.
#pragma once

#include <deque>

#include "ui/ui_base.h"

namespace ak {
class DrawList;
}

namespace ak::UI {

class Screen : public UIBase {
 public:
  // Runs the queue with the first delay. A subclass that overrides OnShow runs its queue only if
  // it calls this too.
  void OnShow(const ViewArgs& data) override;

  // Appends what the screen will draw once shown with `data` beyond its own tree (a battle's
  // backdrop), so that its pictures can be made ahead; nothing by default.
  virtual void AppendArtAhead(const ViewArgs& data, DrawList& list) {}

  // Appends an action; it runs at the next showing (or in the chain running now).
  void QueueAction(DeferredAction action);
  // Takes the first queued action, if any, and runs it after `delay` seconds; when it calls its
  // completion the queue goes on with the shorter queue delay.
  void ProcessActions(float delay);
  // Locks input, and `delay` seconds of real time later unlocks it and runs `action(onSuccess)`.
  void DelayProcessActions(float delay, DeferredAction action, Action onSuccess);

 protected:
  std::deque<DeferredAction> actionQueue;
};

}  // namespace ak::UI
