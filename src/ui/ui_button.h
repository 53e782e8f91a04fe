// UIButton: the button of every screen and popup. A click is accepted only while the button is
// interactable and no other click in the whole UI is being processed; an accepted click plays
// the click-sound hook, locks all UI input, pops the button (0.09 s up, 0.09 s back) and one
// frame later unlocks and runs OnClickAction, then the OnClick listeners. So one click at a time
// takes effect, about 0.18 s plus a frame after the tap.
#pragma once

#include <functional>

#include "foundation/property.h"
#include "foundation/release_guard.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_event.h"
#include "ui/view_args.h"

namespace ak {

class Node;
class UIController;

enum class ButtonTweenType { None = 0, ScaleUp = 1 };

class UIButton : public Component, public IPointerClickHandler {
 public:
  using SoundHook = std::function<void(UIButton*)>;

  static constexpr float ScaleTime = 0.09f;  // each half of the click animation

  // Whether clicks are accepted; DisableObject follows it.
  Property<bool> Interactable{true};
  ButtonTweenType TweenType = ButtonTweenType::ScaleUp;
  float ScaleUpFactor = 1.25f;  // top of the pop, relative to the resting scale
  Ref<Node> ScaleTarget;        // null: this node
  Ref<Node> DisableObject;      // shown while not interactable (a grey cover)
  bool DisableSound = false;
  UIEvent<> OnClick;     // listeners bound by the template
  Action OnClickAction;  // set by code; runs before OnClick

  // One hook for every button (start-up plays the "Click" sound through it). Kept per engine,
  // like the in-flight flag, so that a fresh engine starts clean.
  static SoundHook& OnClickSound();
  // A click somewhere in the UI has been accepted and its callbacks have not run yet.
  static bool IsProcessing();

  void UpdateInteractable(bool interactable);
  Node* GetScaleTarget() const;
  // Re-reads the resting scale (after something moved or resized the button).
  void UpdateOriginalScale();

  void OnPointerClick(const PointerEventData& data) override;
  void ProcessOnClick() { ProcessOnClick(ReleaseGuard()); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // `release` gives back the click's lock and the shared in-flight flag.
  void ProcessOnClick(ReleaseGuard release);
  // Waits a frame, releases the click and runs the callbacks. Hosted by the persistent routine
  // host, not the button: a button switched away meanwhile must still release the lock.
  static Routine ProcessOnClickCo(Ref<UIButton> button, ReleaseGuard release);

  Vec3 _originalScale = Vec3::One();
  int _interactableListener = -1;
};

}  // namespace ak
