// Popup: a view that opens above the screens inside its own holder node and is closed through
// the controller's back stack; PopupHolder, the component on the holder; the transition kinds.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/ui_base.h"

namespace ak {
class CanvasGroup;
class TweenUtil;
class UIController;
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
  // What Close triggers; each showing through the controller sets it to close this popup.
  Action OnClose;

  // Takes the holder's group-alpha control, adding one when it has none.
  void OnCreate() override;
  // Runs the callback given to Close, at most once. Subclasses that override this call it.
  void OnHide() override;

  void Close() { Close(nullptr); }
  // Keeps `onSuccess` for OnHide, then asks to be closed. Ignored while the popup is closing, so
  // a late tap on its Close button cannot close what lies beneath.
  void Close(Action onSuccess);
  // From the start of its hide transition until it is shown again.
  bool closing() const { return _closing; }

  // The group-alpha control of the holder (the one the Fade transition animates); null before
  // OnCreate.
  CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }

 protected:
  Action onCloseSuccess;

 private:
  friend class ak::TweenUtil;
  friend class ak::UIController;

  Ref<CanvasGroup> _canvasGroup;
  bool _closing = false;  // set and cleared by the controller
  // The transition of the last hide, whose end state the next showing may have to undo.
  PopupTransitionType _hiddenWith = PopupTransitionType::None;
};

// The root of the holder template "PopupHolder": the parent of exactly one popup, the node the
// controller activates, deactivates and raises. It has no behaviour of its own.
class PopupHolder final : public Component {};

}  // namespace ak::UI
