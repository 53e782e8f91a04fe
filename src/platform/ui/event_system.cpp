#include "platform/ui/event_system.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace ak {

EventSystem::EventSystem() {
  // The system has to exist before the first frame's input phase for this one to take effect.
  Engine::Current().GetSystem<UISystem>();
}

EventSystem::~EventSystem() {
  SetListed(false);
}

EventSystem* EventSystem::current() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  auto* ui = engine->FindSystem<UISystem>();
  return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
  SetListed(true);
}

void EventSystem::OnDisable() {
  SetListed(false);
}

void EventSystem::SetListed(bool listed) {
  if (listed == _listed) return;
  if (listed) {
    Engine::Current().GetSystem<UISystem>().Add(this);
  } else if (Engine* engine = Engine::TryCurrent()) {
    if (auto* ui = engine->FindSystem<UISystem>()) ui->Remove(this);
  }
  _listed = listed;
}

}  // namespace ak
