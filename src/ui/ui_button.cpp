// UIButton: click acceptance, the pop animation and the one-frame completion.
#include "ui/ui_button.h"

#include <utility>

#include "foundation/run_controller.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/node.h"
#include "ui/popup.h"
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
  if (shared.onClickSound && !DisableSound) shared.onClickSound(this);
  UIController* ui = UIController::Current();
  ReleaseGuard unlock = ui ? ui->LockUntilReleased() : ReleaseGuard();
  // Runs when the click is processed, and also when it is dropped on the way — this button or
  // its separate scaled node destroyed mid-pop — so that no click leaves every button dead.
  ReleaseGuard release([unlock]() mutable {
    unlock.Run();
    if (Engine* engine = Engine::TryCurrent())
      if (auto* s = engine->FindSystem<UIButtonShared>()) s->isProcessing = false;
  });
  if (TweenType == ButtonTweenType::ScaleUp) {
    Ref<UIButton> self(this);
    TweenUtil::ScaleButton(GetScaleTarget(), _originalScale, _originalScale * ScaleUpFactor,
                           ScaleTime, [self, release] {
                             if (self) self->ProcessOnClick(release);
                           });
  } else {
    ProcessOnClick(release);
  }
}

void UIButton::ProcessOnClick(ReleaseGuard release) {
  RunController::Instance()->StartRoutine(
      ProcessOnClickCo(Ref<UIButton>(this), std::move(release)));
}

Routine UIButton::ProcessOnClickCo(Ref<UIButton> button, ReleaseGuard release) {
  co_await NextFrame{};
  release.Run();
  // A button deactivated meanwhile (its screen switched away) has its lock back but no click,
  // and so has one on a popup that began closing: the tap was meant for a popup now going.
  if (!button || !button->isActiveAndEnabled()) co_return;
  if (auto* popup = button->node()->GetComponentInParent<UI::Popup>(); popup && popup->closing())
    co_return;
  if (button->OnClickAction) button->OnClickAction();
  if (button) button->OnClick.Invoke();
}

}  // namespace ak
