// The steps a tutorial script chains, and the pointer handle.
#include "tutorial/tutorial_action.h"

#include "ads/analytics.h"
#include "platform/core/node.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"

namespace ak {

// Gives tutorial scripts their building blocks: chainable changes to the pointer, showing it
// through the tutorial controller, and one-time waits for events with or without a locked
// interface. Execute keeps the caller's callback and runs the script's first step; later steps
// follow from clicks and events, until the script calls Complete, which reports to the controller
// and passes the stored callback on.
TutorialPointer& TutorialPointer::Translate(float x, float y) {
  if (Obj) {
    Vec3 p = Obj->localPosition();
    Obj->SetLocalPosition(Vec3{p.x + x, p.y + y, p.z});
  }
  return *this;
}

TutorialPointer& TutorialPointer::SetRotate(float z) {
  if (Obj) {
    Vec3 e = Obj->localEulerAngles();
    // Only z is replaced; the tilt around the other two axes is kept.
    Obj->SetLocalEulerAngles(Vec3{e.x, e.y, z});
  }
  return *this;
}

void TutorialAction::Execute(Action onComplete) {
  // Stored before OnExecute, so that it is in place even if a script completes during its first
  // step.
  _onComplete = std::move(onComplete);
  OnExecute();
  Analytics::Instance().LogEvent("Execute" + ClassName());
}

void TutorialAction::Complete(Action onSuccess) {
  // Needs a script owned by a shared_ptr, otherwise shared_from_this throws. The copy inside done
  // keeps the script alive until the controller lets go of it.
  std::shared_ptr<TutorialAction> self = shared_from_this();
  auto done = [self, onSuccess = std::move(onSuccess)] {
    // The callback given to Execute runs before the one given to Complete.
    if (self->_onComplete) self->_onComplete();
    if (onSuccess) onSuccess();
  };
  if (TutorialController* controller = TutorialController::Instance())
    controller->SetCompleted(ClassName(), done);
  Analytics::Instance().LogEvent("Complete" + ClassName());
}

void TutorialAction::ShowPointer(const std::string& key, PointerChange onChange, Action onClick) {
  if (TutorialController* controller = TutorialController::Instance())
    controller->ShowPointer(key, std::move(onChange), std::move(onClick));
}

void TutorialAction::ShowPointer(Node* target, UIButton* button, PointerChange onChange,
                                 Action onClick) {
  if (TutorialController* controller = TutorialController::Instance())
    controller->ShowPointer(target, button, std::move(onChange), std::move(onClick));
}

void TutorialAction::OnEvent(const std::string& eventName, Action onSuccess) {
  TutorialEvent::Instance().ListenOnce(eventName, std::move(onSuccess));
}

void TutorialAction::OnEvent(const std::string& eventName, std::function<void(bool)> onSuccess) {
  // The sender has to attach a bool to this event, as WinPopup does with std::any(true).
  TutorialEvent::Instance().ListenOnce<bool>(eventName, std::move(onSuccess));
}

void TutorialAction::LockUntilEvent(const std::string& eventName, Action onSuccess) {
  IUIController* ui = UIController::Instance();
  // Paired with the single Unlock in the listener, which fires once. The interface stays locked
  // until the event comes, so wait here only for events that follow without the player's input.
  if (ui) ui->Lock();
  // Taken now, so the later Unlock goes to the controller of this moment even if another is
  // current by then.
  Ref<UIController> locked(UIController::Current());
  OnEvent(eventName, [locked, onSuccess = std::move(onSuccess)] {
    // Unlocks before the next step runs, since that step may take a lock of its own, which a later
    // Unlock would release.
    if (locked) locked->Unlock();
    if (onSuccess) onSuccess();
  });
}

void TutorialAction::LockUntilEvent(const std::string& eventName,
                                    std::function<void(bool)> onSuccess) {
  IUIController* ui = UIController::Instance();
  if (ui) ui->Lock();
  Ref<UIController> locked(UIController::Current());
  // Same lock and order as the overload above, with the event's bool handed on to the next step.
  OnEvent(eventName, std::function<void(bool)>([locked, onSuccess = std::move(onSuccess)](bool v) {
            if (locked) locked->Unlock();
            if (onSuccess) onSuccess(v);
          }));
}

}  // namespace ak
