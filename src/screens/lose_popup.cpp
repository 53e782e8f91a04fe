// LosePopup: the frozen battle and the tutorial's two events.
#include "screens/lose_popup.h"

#include <any>

#include "audio/audio_manager.h"
#include "audio/sound_define.h"
#include "platform/core/time.h"
#include "tutorial/tutorial_event.h"

namespace ak::UI {

// Plays the defeat sound, stops scaled game time and sends the tutorial one event on showing and
// another once the base class has handled the end of the transition; nothing here restarts time.
void LosePopup::OnShow(const ViewArgs&) {
  if (IAudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundDefine::Lose);
  Time::SetTimeScale(0);
  TutorialEvent::Instance().Notify(TutorialEventType::ShowEndGamePopup);
}

void LosePopup::OnShowFinish() {
  Popup::OnShowFinish();
  TutorialEvent::Instance().Notify(TutorialEventType::ShowEndGamePopupFinish, std::any(false));
}

}  // namespace ak::UI
