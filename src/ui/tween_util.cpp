// TweenUtil: UI tweens on the engine's tween system, all on unscaled time.
#include "ui/tween_util.h"

#include <utility>

#include "foundation/easings.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/alpha_tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/popup.h"

namespace ak {
namespace {

// Runs popup transitions and small UI tweens on unscaled time, so they go on while scaled time
// stands still. ShowPopup and HidePopup both go through Transition, which picks a tween by the
// popup's type and first undoes what a hide of another type left behind. The alpha, scale and move
// helpers write the start value at once, then tween to the end value with settings from Def. A
// transition's completion travels with its tween, or is called directly when there is nothing to
// animate.
TweenDef Def(EaseFunction ease, Action onComplete) {
  return TweenDef{.ease = ease, .unscaled = true, .onComplete = std::move(onComplete)};
}

// The group the Fade transition animates: the one the popup took in OnCreate, else the holder's.
CanvasGroup* HolderGroup(UI::Popup* popup) {
  if (CanvasGroup* group = popup->canvasGroup()) return group;
  Node* holder = popup->node()->parent();
  if (!holder) return nullptr;
  CanvasGroup* group = holder->GetComponent<CanvasGroup>();
  // A holder without a group gets one here, so the fade is not given up just because the group is
  // missing.
  return group ? group : holder->AddComponent<CanvasGroup>();
}

}  // namespace

void TweenUtil::Transition(UI::Popup* popup, bool show, Action onComplete) {
  if (!popup || !popup->IsAlive()) {
    Log::Error("TweenUtil: a popup transition was asked for a missing popup.");
    // The completion still runs, so a caller waiting for the transition to end is not left
    // hanging.
    if (onComplete) onComplete();
    return;
  }
  Node* node = popup->node();
  const UI::PopupTransitionType type = popup->transitionType;
  if (!show) {
    // Remembered because transitionType may change before the next showing, which has to undo this
    // hide and not one of the new type.
    popup->_hiddenWith = type;
  } else if (popup->_hiddenWith != type) {
    // The type changed since the last hide: put back what that hide left shrunk, moved away or
    // transparent, or this showing would stay so (a transparent holder still catches touches).
    switch (popup->_hiddenWith) {
      // A popup hidden by Scale and now shown by Fade would otherwise stay at the small scale, as
      // the fade touches only alpha.
      case UI::PopupTransitionType::Scale:
        node->SetLocalScale(Vec3::One());
        break;
      case UI::PopupTransitionType::TopDownOutBounce:
      case UI::PopupTransitionType::BottomUp:
        node->SetLocalPosition(Vec3::Zero());
        break;
      case UI::PopupTransitionType::Fade:
        if (CanvasGroup* group = HolderGroup(popup)) group->alpha = 1;
        break;
      case UI::PopupTransitionType::None:
        break;
    }
  }
  const Vec3 small = Vec3::One() * TweenUtil::SmallPopupScale;
  switch (type) {
    case UI::PopupTransitionType::None:
      break;
    case UI::PopupTransitionType::Scale:
      if (show) {
        // BackEaseOut runs slightly past full size and settles back; the hide mirrors it with
        // BackEaseIn.
        TweenUtil::Scale(node, small, Vec3::One(), TweenUtil::ScalePopupTime, &Easings::BackEaseOut,
                         std::move(onComplete));
      } else {
        TweenUtil::Scale(node, Vec3::One(), small, TweenUtil::ScalePopupTime, &Easings::BackEaseIn,
                         std::move(onComplete));
      }
      // The completion has been handed to the tween; breaking out instead would reach the direct
      // call at the end.
      return;
    case UI::PopupTransitionType::TopDownOutBounce:
      if (show) {
        TweenUtil::MoveLocal(node, TweenUtil::TopHiddenPosition, Vec3::Zero(),
                             TweenUtil::MovePopupTime, &Easings::BounceEaseOut,
                             std::move(onComplete));
      } else {
        // Leaves in a straight line: only the arrival bounces.
        TweenUtil::MoveLocal(node, Vec3::Zero(), TweenUtil::TopHiddenPosition,
                             TweenUtil::MovePopupTime, &Easings::Linear, std::move(onComplete));
      }
      return;
    case UI::PopupTransitionType::BottomUp:
      if (show) {
        TweenUtil::MoveLocal(node, TweenUtil::BottomHiddenPosition, Vec3::Zero(),
                             TweenUtil::MoveBottomUpPopupTime, &Easings::BackEaseOut,
                             std::move(onComplete));
      } else {
        TweenUtil::MoveLocal(node, Vec3::Zero(), TweenUtil::BottomHiddenPosition,
                             TweenUtil::MoveBottomUpPopupTime, &Easings::BackEaseIn,
                             std::move(onComplete));
      }
      return;
    case UI::PopupTransitionType::Fade:
      if (CanvasGroup* group = HolderGroup(popup)) {
        // Showing goes from 0 to 1 and hiding from 1 to 0, whatever alpha the group had before.
        TweenUtil::AlphaCanvas(group, show ? 0.f : 1.f, show ? 1.f : 0.f, TweenUtil::FadePopupTime,
                               &Easings::ExponentialEaseOut, std::move(onComplete));
        return;
      }
      break;
  }
  // No transition (or nothing to animate): done at once.
  if (onComplete) onComplete();
}

void TweenUtil::Init() {
  Engine::Current().GetSystem<TweenSystem>();
}

void TweenUtil::ShowPopup(UI::Popup* popup, Action onComplete) {
  Transition(popup, true, std::move(onComplete));
}

void TweenUtil::HidePopup(UI::Popup* popup, Action onComplete) {
  Transition(popup, false, std::move(onComplete));
}

TweenHandle TweenUtil::AlphaCanvas(CanvasGroup* group, float from, float to, float time,
                                   EaseFunction ease, Action onComplete) {
  // The tween is told only its end value, so the start is written to the group first; from is
  // clamped, so 1.5 starts at 1.
  if (group) group->alpha = Clamp01(from);
  return AlphaTween::To(group, to, time, Def(ease, std::move(onComplete)));
}

TweenHandle TweenUtil::AlphaText(Text* text, float from, float to, float time, EaseFunction ease,
                                 Action onComplete) {
  if (text) SetAlpha(text, from);
  return AlphaTween::To(text, to, time, Def(ease, std::move(onComplete)));
}

TweenHandle TweenUtil::AlphaImage(Image* image, float from, float to, float time, EaseFunction ease,
                                  Action onComplete) {
  if (image) SetAlpha(image, from);
  return AlphaTween::To(image, to, time, Def(ease, std::move(onComplete)));
}

TweenHandle TweenUtil::Scale(Node* node, Vec3 from, Vec3 to, float time, EaseFunction ease,
                             Action onComplete) {
  if (node) node->SetLocalScale(from);
  return Tween::LocalScale(node, to, time, Def(ease, std::move(onComplete)));
}

TweenHandle TweenUtil::MoveLocal(Node* node, Vec3 from, Vec3 to, float time, EaseFunction ease,
                                 Action onComplete) {
  if (node) node->SetLocalPosition(from);
  return Tween::LocalPosition(node, to, time, Def(ease, std::move(onComplete)));
}

TweenHandle TweenUtil::Value(float from, float to, float time, EaseFunction ease,
                             std::function<void(float)> onUpdate, Action onComplete) {
  if (!onUpdate) {
    // Here onComplete does not run and the returned handle is empty, unlike a popup transition
    // with nothing to animate.
    Log::Error("TweenUtil::Value needs a per-step callback; nothing was started.");
    return {};
  }
  return Tween::Float(from, to, time, std::move(onUpdate), Def(ease, std::move(onComplete)));
}

TweenHandle TweenUtil::Delay(float delay, Action action) {
  // Unscaled time keeps the delay running in a paused game; Screen unlocks input from such a call.
  return Tween::DelayedCall(delay, std::move(action), /*unscaled=*/true);
}

void TweenUtil::ScaleButton(Node* node, Vec3 resting, Vec3 target, float time, Action onComplete) {
  Ref<Node> ref(node);
  // The node takes time to reach target and as long again to return, so a time of 0.1 lasts 0.2
  // seconds in all; onComplete belongs to the second leg.
  Tween::LocalScale(node, target, time,
                    Def(&Easings::SineEaseIn, [ref, resting, time, done = std::move(onComplete)] {
                      // The node may be gone when the first leg ends; then neither the return nor
                      // onComplete runs.
                      if (!ref) return;
                      Tween::LocalScale(ref.get(), resting, time, Def(&Easings::SineEaseIn, done));
                    }));
}

void TweenUtil::SetAlpha(Image* image, float alpha) {
  if (image) image->color.a = Clamp01(alpha);
}

void TweenUtil::SetAlpha(Text* text, float alpha) {
  if (text) text->color.a = Clamp01(alpha);
}

}  // namespace ak
