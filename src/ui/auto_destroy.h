// AutoDestroy: removes its node once the node's world x has passed `Position.x` — the marching
// figures of the home scene leave the screen this way.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ak {

class AutoDestroy : public Component {
 public:
  Vec3 Position;  // only x is used

 protected:
  void Update() override;
};

}  // namespace ak
