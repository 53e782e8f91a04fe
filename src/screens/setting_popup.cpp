// SettingPopup: the toggles and the pause.
#include "screens/setting_popup.h"

#include "audio/audio_manager.h"
#include "foundation/setting_service.h"
#include "platform/core/time.h"
#include "screens/play_screen.h"
#include "ui/switch_button.h"
#include "ui/ui_controller.h"

namespace ak::UI {

// Copies the current sound, music and energy settings into the switches on each show and writes
// every change straight back through their handlers. Over the play screen, showing also stops game
// time and the music, and hiding starts both again; each side asks IsPlayScreen for itself.
void SettingPopup::OnShow(const ViewArgs&) {
  IAudioManager* audio = AudioManager::Instance();
  if (SoundSwitchButton) {
    // The manager keeps "off" while the switch shows "on", hence the negation here and in the
    // handler. Without an audio manager the switch reads off.
    SoundSwitchButton->SetIsOn(audio && !audio->SoundOff());
    SoundSwitchButton->OnSwitch = [](bool on) {
      if (IAudioManager* a = AudioManager::Instance()) a->SetSoundOff(!on);
    };
  }
  if (MusicSwitchButton) {
    MusicSwitchButton->SetIsOn(audio && !audio->MusicOff());
    MusicSwitchButton->OnSwitch = [](bool on) {
      if (IAudioManager* a = AudioManager::Instance()) a->SetMusicOff(!on);
    };
  }
  if (EnergySwitchButton) {
    EnergySwitchButton->SetIsOn(SettingService::Instance().SaveEnergy());
    EnergySwitchButton->OnSwitch = [](bool on) { SettingService::Instance().SetSaveEnergy(on); };
  }
  if (IsPlayScreen()) {
    Time::SetTimeScale(0);
    if (audio) audio->PauseMusic();
  }
}

void SettingPopup::OnHide() {
  Popup::OnHide();
  if (IsPlayScreen()) {
    // The chosen pace, not a plain 1, or a battle at double pace would come back from a pause at
    // the normal one.
    Time::SetTimeScale(PlayScreen::RunningTimeScale());
    if (IAudioManager* audio = AudioManager::Instance()) audio->UnPauseMusic();
  }
}

bool SettingPopup::IsPlayScreen() {
  IUIController* ui = UIController::Instance();
  // The cast gives null for a missing screen as well as for another kind, so both count as not
  // playing.
  return ui && dynamic_cast<PlayScreen*>(ui->GetCurrentScreen()) != nullptr;
}

}  // namespace ak::UI
