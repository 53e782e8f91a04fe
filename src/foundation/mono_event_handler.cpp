#include "foundation/mono_event_handler.h"

#include <exception>
#include <string>

#include "platform/core/node.h"
#include "platform/system/log.h"

namespace ak {

void MonoEventHandler::QueueOnDestroy(Action action) {
  if (_drained) {
    if (action) action();
    return;
  }
  onDestroyQueue.push_back(std::move(action));
}

void MonoEventHandler::OnDestroy() {
  // Entries may queue further entries while they run; popping one at a time from the front runs
  // those in this same pass. Each entry is guarded on its own: one failing entry must not leave
  // the later ones (typically the stops of bound tasks) unrun.
  while (!onDestroyQueue.empty()) {
    Action action = std::move(onDestroyQueue.front());
    onDestroyQueue.pop_front();
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("A destroy callback on '" + name() + "' failed: " + e.what());
    } catch (...) {
      Log::Error("A destroy callback on '" + name() + "' failed");
    }
  }
  _drained = true;
}

MonoEventHandler* MonoEventHandlerExt::GetHandler(Object* owner) {
  if (!owner || !owner->IsAlive()) return nullptr;
  Node* node = dynamic_cast<Node*>(owner);
  if (!node) {
    auto* component = dynamic_cast<Component*>(owner);
    if (!component) return nullptr;
    node = component->node();
  }
  if (auto* handler = node->GetComponent<MonoEventHandler>()) return handler;
  return node->AddComponent<MonoEventHandler>();
}

void MonoEventHandlerExt::QueueOnDestroy(Object* owner, MonoEventHandler::Action action) {
  if (MonoEventHandler* handler = GetHandler(owner)) handler->QueueOnDestroy(std::move(action));
}

}  // namespace ak
