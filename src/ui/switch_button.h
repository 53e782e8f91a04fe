// SwitchButton: an on/off toggle that shows one of two pictures (the settings popup's sound,
// music and energy toggles). It rides on the standard button: no click sound, no debounce and
// no input lock of its own.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace ak {

class Button;
class Image;

class SwitchButton : public Component {
 public:
  SpritePtr SpriteOn;
  SpritePtr SpriteOff;
  Ref<Button> button;  // taken from this node (added when missing) when created
  Ref<Image> image;    // taken from this node when created
  bool isOn = false;
  // Called with the new state after a click; not when IsOn is set from code.
  std::function<void(bool)> OnSwitch;

  bool IsOn() const { return isOn; }
  // Stores the state and refreshes the picture without calling OnSwitch.
  void SetIsOn(bool on);
  void UpdateButton();

 protected:
  void Awake() override;

 private:
  void Toggle();
};

}  // namespace ak
