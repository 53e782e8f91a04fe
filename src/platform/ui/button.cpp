/*
 * Gates clicks: OnPointerClick asks IsInteractable afresh each time and drops a click that is not
 * allowed.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"

namespace ak {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace ak
