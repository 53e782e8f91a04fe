// TweenUtil: the UI's tween operations and the fixed numbers of the popup transitions. Every
// tween and delay here runs on unscaled time, so the UI moves at normal speed while the game's
// time scale is changed or 0. The setters (AlphaCanvas, AlphaText, AlphaImage, Scale, MoveLocal)
// put the start value in place at once, so nothing shows a stale value for the first frame.
//
//   TweenUtil::Scale(node, Vec3::Zero(), Vec3::One(), 0.2f, &Easings::BackEaseOut, shown);
#pragma once

#include <functional>

#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "ui/view_args.h"

namespace ak {

class CanvasGroup;
class Image;
class Node;
class Text;

namespace UI {
class Popup;
}

class TweenUtil {
 public:
  static constexpr float ScalePopupTime = 0.3f;
  static constexpr float SmallPopupScale = 0.8f;
  static constexpr float MovePopupTime = 0.9f;
  static constexpr float MoveBottomUpPopupTime = 0.6f;
  static constexpr float FadePopupTime = 0.5f;
  static constexpr Vec3 TopHiddenPosition{0, 500, 0};
  static constexpr Vec3 BottomHiddenPosition{0, -500, 0};

  // Makes sure the engine's tween system exists; the controller calls it once.
  static void Init();

  // The popup's show or hide transition, chosen by its transition type. The completion is called
  // at once for None (and, with an error line, for a null popup).
  static void ShowPopup(UI::Popup* popup, Action onComplete);
  static void HidePopup(UI::Popup* popup, Action onComplete);

  static TweenHandle AlphaCanvas(CanvasGroup* group, float from, float to, float time,
                                 EaseFunction ease, Action onComplete = nullptr);
  static TweenHandle AlphaText(Text* text, float from, float to, float time, EaseFunction ease,
                               Action onComplete = nullptr);
  static TweenHandle AlphaImage(Image* image, float from, float to, float time, EaseFunction ease,
                                Action onComplete = nullptr);
  static TweenHandle Scale(Node* node, Vec3 from, Vec3 to, float time, EaseFunction ease,
                           Action onComplete = nullptr);
  static TweenHandle MoveLocal(Node* node, Vec3 from, Vec3 to, float time, EaseFunction ease,
                               Action onComplete = nullptr);
  // Reports each value through `onUpdate`, which is required.
  static TweenHandle Value(float from, float to, float time, EaseFunction ease,
                           std::function<void(float)> onUpdate, Action onComplete = nullptr);
  // Calls `action` (if any) after `delay` seconds of real time.
  static TweenHandle Delay(float delay, Action action);
  // Up to `target` and back to `resting`, `time` each way with ease-in-sine, then the completion.
  static void ScaleButton(Node* node, Vec3 resting, Vec3 target, float time, Action onComplete);

  // Replaces the opacity and keeps the colour.
  static void SetAlpha(Image* image, float alpha);
  static void SetAlpha(Text* text, float alpha);

 private:
  static void Transition(UI::Popup* popup, bool show, Action onComplete);
};

}  // namespace ak
