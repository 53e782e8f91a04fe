// LocalizeComponent: filling and registration.
#include "localisation/localize_component.h"

#include "localisation/localize.h"

namespace ak {

void LocalizeComponent::CheckUpdate() {
  std::string text = Localize::Instance().Get(Key);
  if (!text.empty()) OnUpdate(text);
}

void LocalizeComponent::Start() {
  if (Key.empty()) return;
  CheckUpdate();
  Localize::Instance().AddComponent(this);
}

void LocalizeComponent::OnDestroy() {
  // Whatever the key says now: a key cleared after the component registered must not leave it
  // in the list.
  Localize::Instance().RemoveComponent(this);
}

}  // namespace ak
