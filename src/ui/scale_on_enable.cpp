// ScaleOnEnable: the pop as two node-scale tweens, the second waiting out the first.
#include "ui/scale_on_enable.h"

#include "foundation/easings.h"
#include "platform/core/node.h"

namespace ak {

void ScaleOnEnable::Awake() {
  originalScale = node()->localScale();
}

void ScaleOnEnable::OnEnable() {
  // A pop cut short by a quick disable and enable starts over from the recorded size.
  Stop();
  Node* n = node();
  n->SetLocalScale(originalScale);
  _grow =
      Tween::LocalScale(n, originalScale * scaleFactor, effectTime, {.ease = &Easings::SineEaseIn});
  // Delayed rather than chained from the first tween's completion: a tween started inside a
  // tween callback would only move a frame later, and the pop would last a frame too long. The
  // second one reads its start when its delay ends, in the same phase the first one finishes.
  _shrink = Tween::LocalScale(n, originalScale, effectTime,
                              {.ease = &Easings::SineEaseOut, .delay = effectTime});
}

void ScaleOnEnable::Stop() {
  _grow.Kill();
  _shrink.Kill();
}

void ScaleOnEnable::OnDestroy() {
  Stop();
}

}  // namespace ak
