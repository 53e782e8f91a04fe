// MonoEventHandler: an object's destroy queue. Callbacks queued on it run once, in the order they
// were queued, when the node that carries it is destroyed. MonoEventHandlerExt finds or attaches
// the queue of any node or component.
#pragma once

#include <deque>
#include <functional>

#include "platform/core/component.h"

namespace ak {

class Node;
class Object;

class MonoEventHandler final : public Component {
 public:
  using Action = std::function<void()>;

  // Appends to the queue. Once the queue has been drained (the node is on its way out), the
  // action runs at once instead: queued work is never silently dropped.
  void QueueOnDestroy(Action action);

  std::deque<Action> onDestroyQueue;

 protected:
  void OnDestroy() override;

 private:
  bool _drained = false;
};

class MonoEventHandlerExt {
 public:
  // The queue of the node that carries `owner` (a node, or a component on one), attached on first
  // use. Null for a null or destroyed owner.
  static MonoEventHandler* GetHandler(Object* owner);
  // Does nothing for a null or destroyed owner.
  static void QueueOnDestroy(Object* owner, MonoEventHandler::Action action);
};

}  // namespace ak
