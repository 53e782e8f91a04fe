// SwitchButton: wiring to the standard button and the picture swap.
#include "ui/switch_button.h"

#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace ak {

// Turns clicks on a standard button into an on/off state with a matching picture. Awake finds or
// adds the button and routes its clicks to Toggle, which flips isOn, swaps the sprite and reports
// the change.
void SwitchButton::Awake() {
  Button* b = node()->GetComponent<Button>();
  if (!b) b = node()->AddComponent<Button>();
  button = b;
  image = node()->GetComponent<Image>();
  if (image) {
    image->preserveAspect = true;
    b->targetGraphic = image.get();
  } else {
    Log::Error("SwitchButton on '" + name() + "' has no Image on its node to show its state.");
  }
  Ref<SwitchButton> self(this);
  b->onClick.AddListener([self] {
    if (self) self->Toggle();
  });
}

void SwitchButton::SetIsOn(bool on) {
  isOn = on;
  UpdateButton();
}

void SwitchButton::UpdateButton() {
  if (image) image->sprite = isOn ? SpriteOn : SpriteOff;
}

void SwitchButton::Toggle() {
  isOn = !isOn;
  UpdateButton();
  // Called last, so the handler finds the new state and picture already in place.
  if (OnSwitch) OnSwitch(isOn);
}

}  // namespace ak
