// UIButton: click acceptance, the pop animation and the one-frame completion.
#include "ui/ui_button.h"

#include <utility>

#include "foundation/run_controller.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/node.h"
#include "ui/tween_util.h"
#include "ui/ui_controller.h"

namespace ak {
namespace {

// What all buttons of one engine share: the in-flight flag and the sound hook.
class UIButtonShared final : public EngineSystem {
 public:
  bool isProcessing = false;
  UIButton::SoundHook onClickSound;
};

UIButtonShared& Shared() {
  return Engine::Current().GetSystem<UIButtonShared>();
}

}  // namespace

UIButton::SoundHook& UIButton::OnClickSound() {
  return Shared().onClickSound;
}

bool UIButton::IsProcessing() {
  return Shared().isProcessing;
}

void UIButton::Awake() {
  // Start reads it again; this covers a click delivered before the button's first frame.
  _originalScale = GetScaleTarget()->localScale();
}

void UIButton::Start() {
  _originalScale = GetScaleTarget()->localScale();
  _interactableListener =
      Interactable.OnChange([this](const bool& value) { UpdateInteractable(value); }).Id;
  UpdateInteractable(Interactable.Value());
}

void UIButton::OnDestroy() {
  if (_interactableListener >= 0) Interactable.RemoveListener(_interactableListener);
  // Gone in the middle of its own click (its pop tween dies with it): give the lock back here.
  if (_clickInFlight) {
    _clickInFlight = false;
    Release(_lockedController);
  }
}

void UIButton::UpdateInteractable(bool interactable) {
  if (DisableObject) DisableObject->SetActive(!interactable);
}

Node* UIButton::GetScaleTarget() const {
  return ScaleTarget ? ScaleTarget.get() : node();
}

void UIButton::UpdateOriginalScale() {
  _originalScale = GetScaleTarget()->localScale();
}

void UIButton::OnPointerClick(const PointerEventData&) {
  if (!Interactable.Value()) return;
  UIButtonShared& shared = Shared();
  if (shared.isProcessing) return;
  shared.isProcessing = true;
  _clickInFlight = true;
  if (shared.onClickSound && !DisableSound) shared.onClickSound(this);
  _lockedController = UIController::Current();
  if (_lockedController) _lockedController->Lock();
  if (TweenType == ButtonTweenType::ScaleUp) {
    Ref<UIButton> self(this);
    TweenUtil::ScaleButton(GetScaleTarget(), _originalScale, _originalScale * ScaleUpFactor,
                           ScaleTime, [self] {
                             if (self) self->ProcessOnClick();
                           });
  } else {
    ProcessOnClick();
  }
}

void UIButton::ProcessOnClick() {
  RunController::Instance()->StartRoutine(ProcessOnClickCo(Ref<UIButton>(this), _lockedController));
}

Routine UIButton::ProcessOnClickCo(Ref<UIButton> button, Ref<UIController> locked) {
  co_await NextFrame{};
  if (!button || !button->_clickInFlight) co_return;  // released when it was destroyed
  button->_clickInFlight = false;
  button->_lockedController = nullptr;
  Release(locked);
  // A button deactivated meanwhile (its screen switched away) has its lock back but no click.
  if (!button->isActiveAndEnabled()) co_return;
  if (button->OnClickAction) button->OnClickAction();
  if (button) button->OnClick.Invoke();
}

void UIButton::Release(const Ref<UIController>& locked) {
  if (locked) locked->Unlock();
  if (Engine* engine = Engine::TryCurrent())
    if (auto* shared = engine->FindSystem<UIButtonShared>()) shared->isProcessing = false;
}

}  // namespace ak
