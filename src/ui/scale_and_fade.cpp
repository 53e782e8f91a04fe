// ScaleAndFade: one burst = a linear scale tween and a linear fade of the same length.
#include "ui/scale_and_fade.h"

#include "platform/core/node.h"
#include "platform/ui/alpha_tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace ak {

void ScaleAndFade::Start() {
  TakeFromNode();
  if (playOnStart) Play();
}

void ScaleAndFade::TakeFromNode() {
  // Once only: each burst ends scaled up, so taking the scale again at a later Play would make
  // every repeat start bigger than the last.
  if (_taken) return;
  _taken = true;
  rect = node()->GetComponent<RectTransform>();
  originalScale = node()->localScale();
  image = node()->GetComponent<Image>();
}

void ScaleAndFade::Play() {
  TakeFromNode();
  Stop();

  Node* n = node();
  // The callbacks reach this component: bind them to its node, and OnDestroy ends them should
  // the component go alone.
  TweenDef scaleDef{.node = n};
  // Without an image there is nothing to fade: the growth alone is the burst.
  if (!image) scaleDef.onComplete = [this] { OnBurstEnd(); };
  n->SetLocalScale(originalScale);
  _scaleTween = Tween::LocalScale(n, originalScale * scaleFactor, effectTime, scaleDef);
  if (image) {
    image->color.a = 1;
    _fadeTween =
        AlphaTween::To(image, 0, effectTime, {.onComplete = [this] { OnBurstEnd(); }, .node = n});
  }
}

void ScaleAndFade::Stop() {
  _scaleTween.Kill();
  _fadeTween.Kill();
  _repeatCall.Kill();
}

void ScaleAndFade::OnDestroy() {
  Stop();
}

void ScaleAndFade::OnBurstEnd() {
  if (!repeat) return;
  _repeatCall = Tween::DelayedCall(
      delayTime, [this] { Play(); }, false, node());
}

}  // namespace ak
