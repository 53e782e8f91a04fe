// AutoDestroy: the per-frame position check.
#include "ui/auto_destroy.h"

#include "platform/core/node.h"

namespace ak {

void AutoDestroy::Update() {
  // Destroy is deferred to the end of the frame and ignores repeats, so the node may finish
  // this frame's updates.
  if (node()->position().x > Position.x) Destroy(node());
}

}  // namespace ak
