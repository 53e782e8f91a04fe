/*
 * Fades a component's alpha by running a plain float tween from 0 to 1 and mapping its progress to
 * an alpha in the setter. The To overloads differ only in the getter and setter they hand to Fade.
 * The start alpha is read in the first setter call, so a delay has run out before it is sampled.
 */
#include "platform/ui/alpha_tween.h"

#include <memory>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ak {
namespace {

// The tween runs over progress 0..1; the setter turns it into an alpha between the value found
// at the first step and `to`.
template <class T, class Get, class Set>
TweenHandle Fade(T* target, const char* kind, float to, float duration, TweenDef def, Get get,
                 Set set) {
  if (!target || !target->IsAlive()) {
    Log::Error(std::string("AlphaTween::To needs a live ") + kind + "; nothing was started.");
    return {};
  }
  if (!def.node) def.node = target->node();
  Ref<T> ref(target);
  // Both sit behind shared pointers because the lambda's captures are const inside it, and self is
  // filled only after Tween::Float returns. That is in time: starting a tween only queues it, and
  // the setter first runs later.
  auto start = std::make_shared<std::optional<float>>();
  auto self = std::make_shared<TweenHandle>();
  float end = Clamp01(to);
  *self = Tween::Float(
      0, 1, duration,
      [ref, start, self, end, get, set](float progress) {
        T* t = ref.get();
        if (!t) {
          self->Kill();  // the component went before its node: end silently, as with the node
          return;
        }
        // From 0.8 to 0.2, progress 0.5 gives 0.5; an eased progress of 1.1 already gives exactly
        // 0.2.
        if (!*start) *start = get(*t);
        set(*t, progress >= 1 ? end : Clamp01(Lerp(**start, end, progress)));
      },
      std::move(def));
  return *self;
}

}  // namespace

TweenHandle AlphaTween::To(Image* image, float to, float duration, TweenDef def) {
  return Fade(
      image, "Image", to, duration, std::move(def), [](Image& i) { return i.color.a; },
      [](Image& i, float a) { i.color.a = a; });
}

TweenHandle AlphaTween::To(Text* text, float to, float duration, TweenDef def) {
  return Fade(
      text, "Text", to, duration, std::move(def), [](Text& t) { return t.color.a; },
      [](Text& t, float a) { t.color.a = a; });
}

TweenHandle AlphaTween::To(CanvasGroup* group, float to, float duration, TweenDef def) {
  return Fade(
      group, "CanvasGroup", to, duration, std::move(def), [](CanvasGroup& g) { return g.alpha; },
      [](CanvasGroup& g, float a) { g.alpha = a; });
}

}  // namespace ak
