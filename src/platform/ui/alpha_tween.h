// AlphaTween: fades the alpha of an Image, a Text or a CanvasGroup on the tween module.
//
//   AlphaTween::To(popupGroup, 0, 0.4f, {.unscaled = true, .onComplete = hidden});
//
// Like the node tweens, the start value is read when the tween starts (after its delay), and the
// last step sets exactly `to`. Values are kept within 0..1 even under an overshooting ease. The
// tween is bound to the target's node (unless the def binds another) and ends silently when the
// target component or its node is destroyed.
#pragma once

#include "platform/tween/tween.h"

namespace ak {

class CanvasGroup;
class Image;
class Text;

class AlphaTween {
 public:
  // A null target is an error (logged; the handle is empty).
  static TweenHandle To(Image* image, float to, float duration, TweenDef def = {});
  static TweenHandle To(Text* text, float to, float duration, TweenDef def = {});
  static TweenHandle To(CanvasGroup* group, float to, float duration, TweenDef def = {});
};

}  // namespace ak
