// NotifyText: the notice's appear, hold, fade (and rise) sequence.
#include "ui/notify_text.h"

#include <algorithm>

#include "foundation/easings.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/tween_util.h"

namespace ak {

float NotifyText::ReadTime(const std::string& text) {
  // Characters, not bytes: continuation bytes of UTF-8 are not counted.
  size_t characters = 0;
  // Continuation bytes have 10 as their top two bits. A two-byte character such as C3 A9 counts
  // once: C3 masks to C0, A9 to 80.
  for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
  // 50 characters give 3 s; 20 would give 1.2 s and are raised to 2 s.
  return std::max(MinReadTime, ReadTimePerCharacter * static_cast<float>(characters));
}

void NotifyText::Show(const std::string& text, bool moveUp) {
  Text* label = txtText.get();
  if (!label) {
    Log::Error("The notice on '" + name() + "' has no text; \"" + text + "\" is not shown.");
    Destroy(node());
    return;
  }
  label->text = text;
  // Only the label's alpha is tweened; LateUpdate copies it to the backing, which has to start
  // transparent too.
  if (imgBack) imgBack->color.a = 0;
  TweenUtil::Scale(Body(), Vec3::Zero(), Vec3::One(), showTime, &Easings::BackEaseOut);
  Ref<NotifyText> self(this);
  const float hold = std::max(delayTime, ReadTime(text));
  TweenUtil::AlphaText(label, 0, 1, showTime, &Easings::QuadraticEaseOut, [self, moveUp, hold] {
    if (!self) return;
    TweenUtil::Delay(hold, [self, moveUp] {
      if (self) self->Hide(moveUp);
    });
  });
}

// Without a backing this dereferences txtText, so Show and Hide check the label before calling it.
Node* NotifyText::Body() const {
  return imgBack ? imgBack->node() : txtText->node();
}

void NotifyText::LateUpdate() {
  if (imgBack && txtText) imgBack->color.a = txtText->color.a;
}

void NotifyText::Hide(bool moveUp) {
  Text* label = txtText.get();
  Ref<Node> root(node());
  if (!label) {
    Destroy(root.get());
    return;
  }
  if (!moveUp) {
    TweenUtil::AlphaText(label, 1, 0, hideTime, &Easings::QuadraticEaseIn,
                         [root] { Destroy(root.get()); });
    return;
  }
  // No callback here: the rise below lasts equally long and handles the removal, TimeDestroy after
  // it ends.
  TweenUtil::AlphaText(label, 1, 0, hideTimeMove, &Easings::QuadraticEaseIn);
  // The rise starts from local zero, so an offset the body had in its parent is not kept.
  TweenUtil::MoveLocal(Body(), Vec3::Zero(), Vec3(0, topPosition, 0), hideTimeMove,
                       &Easings::QuadraticEaseOut,
                       [root] { TweenUtil::Delay(TimeDestroy, [root] { Destroy(root.get()); }); });
}

}  // namespace ak
