// Anchor: edge placement from the main camera's half-height and aspect.
#include "ui/anchor.h"

#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/system/log.h"

namespace ak {

void Anchor::Start() {
  UpdateAnchor();
}

void Anchor::UpdateAnchor() {
  Camera* camera = Camera::main();
  if (!camera) {
    Log::Error("Anchor on '" + name() + "': no main camera to anchor to");
    return;
  }
  // Half the view's height and width in world units. With size 5, aspect 0.5 and the camera at x =
  // 1, w is 2.5, so Left gives x = -1.5 and Right gives 3.5.
  const float h = camera->orthographicSize;
  const float w = camera->aspect() * h;
  const Vec3 center = camera->node()->position();
  Vec3 p = node()->position();
  // The two switches settle x and y separately. A corner such as TopLeft matches in both, while
  // Top falls to the default here and keeps the node's own x.
  switch (AnchorType) {
    case ak::AnchorType::Left:
    case ak::AnchorType::TopLeft:
    case ak::AnchorType::BottomLeft:
      p.x = center.x - w;
      break;
    case ak::AnchorType::Right:
    case ak::AnchorType::TopRight:
    case ak::AnchorType::BottomRight:
      p.x = center.x + w;
      break;
    default:
      break;
  }
  switch (AnchorType) {
    case ak::AnchorType::Top:
    case ak::AnchorType::TopLeft:
    case ak::AnchorType::TopRight:
      p.y = center.y + h;
      break;
    case ak::AnchorType::Bottom:
    case ak::AnchorType::BottomLeft:
    case ak::AnchorType::BottomRight:
      p.y = center.y - h;
      break;
    default:
      break;
  }
  node()->SetPosition(p);
}

}  // namespace ak
