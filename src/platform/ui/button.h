// Button: the standard clickable. A click reaches onClick only while the button is interactable,
// enabled on an active node, and every canvas group above it is interactable.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_event.h"

namespace ak {

class Graphic;

class Button : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;
  UIEvent<> onClick;
  // The picture that shows the button (a toggle swaps its sprite); optional.
  Ref<Graphic> targetGraphic;

  // interactable, active and enabled, and allowed by the groups above.
  bool IsInteractable() const;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace ak
