// The outcomes every user action shares.
#include "progression/user_action.h"

#include "audio/audio_manager.h"
#include "audio/sound_define.h"
#include "ui/ui_controller.h"

namespace ak {

// Runs an action and routes its outcome: Execute keeps the caller's callback, OnExecute does the
// work, and Success runs that callback. Popups and sounds are skipped when their controller is
// absent.
void UserAction::Execute(Action onSuccess) {
  // Stored first, because OnExecute may report success before it returns.
  _onSuccess = std::move(onSuccess);
  OnExecute();
}

void UserAction::Success() {
  if (_onSuccess) _onSuccess();
}

void UserAction::Success(const std::string& message) {
  IUIController* ui = UIController::Instance();
  if (!ui) {
    Success();
    return;
  }
  auto self = shared_from_this();
  ui->Notify(message, [self] { self->Success(); });
}

void UserAction::Error(const std::string& message) {
  if (IUIController* ui = UIController::Instance()) ui->Notify(message, nullptr);
}

void UserAction::Error(const Action& action) {
  if (action) action();
}

void UserAction::Confirm(const std::string& message, Action onYes) {
  // Without a controller onYes is dropped, so nothing is bought unasked.
  if (IUIController* ui = UIController::Instance()) ui->Confirm(message, std::move(onYes), nullptr);
}

void UserAction::PlayBuy() {
  if (IAudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundDefine::Buy);
}

}  // namespace ak
