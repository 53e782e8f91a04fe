// WinPopup: the frozen battle, the star and the kill count-up.
#include "screens/win_popup.h"

#include <any>
#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "audio/sound_define.h"
#include "foundation/easings.h"
#include "platform/core/time.h"
#include "platform/system/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/battle_link.h"
#include "tutorial/tutorial_event.h"
#include "ui/tween_util.h"
#include "ui/ui_controller.h"

namespace ak::UI {

void WinPopup::OnShow(const ViewArgs& param) {
  if (IAudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundDefine::Win);
  Time::SetTimeScale(0);
  _count.Kill();
  _totalEnemy = param.empty() ? BattleLink::TotalEnemy() : ViewArg<int>(param, 0);
  if (enemyKiller) enemyKiller->text = "0";
  if (imgStar) {
    if (star.size() >= 3) {
      imgStar->sprite = star[2];
    } else {
      Log::Error("WinPopup has " + std::to_string(star.size()) +
                 " star pictures, fewer than the three it needs; the star stays as designed.");
    }
  }
  TutorialEvent::Instance().Notify(TutorialEventType::ShowEndGamePopup);
}

void WinPopup::OnShowFinish() {
  Popup::OnShowFinish();
  // The interstitial comes at the same moment as this popup: the count waits until the popup
  // is uncovered, so the player sees it.
  Ref<WinPopup> self(this);
  if (UIController* ui = UIController::Current()) {
    ui->WhenUncovered([self] {
      if (self && self->isActiveAndEnabled() && !self->closing()) self->StartCount();
    });
  } else {
    StartCount();
  }
}

void WinPopup::StartCount() {
  Ref<WinPopup> self(this);
  _count.Kill();
  _count = TweenUtil::Value(
      0, static_cast<float>(_totalEnemy), CountTime, &Easings::Linear,
      [self](float value) {
        if (self) self->ShowCount(value);
      },
      [self] {
        if (self) self->CountFinished();
      });
}

void WinPopup::OnHide() {
  _count.Kill();
  Popup::OnHide();
}

void WinPopup::ShowCount(float value) {
  // The nearest integer, halves to the even one (the default rounding mode).
  if (enemyKiller) enemyKiller->text = std::to_string(std::lrint(value));
}

void WinPopup::CountFinished() {
  ShowCount(static_cast<float>(_totalEnemy));
  TutorialEvent::Instance().Notify(TutorialEventType::ShowEndGamePopupFinish, std::any(true));
}

}  // namespace ak::UI
