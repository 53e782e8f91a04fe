// Popup: a view that opens above the screens inside its own holder node and is closed through
// the controller's back stack; PopupHolder, the component on the holder; the transition kinds.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/ui_base.h"

namespace ak {
class CanvasGroup;
class TweenUtil;
}  // namespace ak

namespace ak::UI {

enum class PopupTransitionType {
  None = 0,
  Scale = 1,
  TopDownOutBounce = 2,
  BottomUp = 3,
  Fade = 4
};

class Popup : public UIBase {
 public:
  // Read at each show and each hide, so a template may change it between uses.
  PopupTransitionType transitionType = PopupTransitionType::Scale;
  // What Close triggers; the controller sets it to its Back each time the popup is shown.
  Action OnClose;

  // Takes the holder's group-alpha control, adding one when it has none.
  void OnCreate() override;
  // Runs the callback given to Close, at most once. Subclasses that override this call it.
  void OnHide() override;

  void Close() { Close(nullptr); }
  // Keeps `onSuccess` for OnHide, then asks to be closed.
  void Close(Action onSuccess);

  // The group-alpha control of the holder (the one the Fade transition animates); null before
  // OnCreate.
  CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }

 protected:
  Action onCloseSuccess;

 private:
  friend class ak::TweenUtil;

  Ref<CanvasGroup> _canvasGroup;
  // The transition of the last hide, whose end state the next showing may have to undo.
  PopupTransitionType _hiddenWith = PopupTransitionType::None;
};

// The root of the holder template "PopupHolder": the parent of exactly one popup, the node the
// controller activates, deactivates and raises. It has no behaviour of its own.
class PopupHolder final : public Component {};

}  // namespace ak::UI
