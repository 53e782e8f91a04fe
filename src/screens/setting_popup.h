// SettingPopup: the settings popup with three toggles — sound effects, music, energy saving —
// which take effect at once and are stored by the audio manager and the settings service. Opened
// over the play screen it is also the pause: game time stands still and the music holds until it
// closes. Opened anywhere else it leaves time and music alone. Its arguments are ignored.
#pragma once

#include "platform/core/object.h"
#include "ui/popup.h"

namespace ak {
class SwitchButton;
}

namespace ak::UI {

class SettingPopup : public Popup {
 public:
  Ref<SwitchButton> SoundSwitchButton;
  Ref<SwitchButton> MusicSwitchButton;
  Ref<SwitchButton> EnergySwitchButton;

  void OnShow(const ViewArgs& param) override;
  // Runs the close callback first, then resumes the battle when it is the current screen.
  void OnHide() override;
  // The controller's current screen is the play screen.
  static bool IsPlayScreen();
};

}  // namespace ak::UI
