// RenderListing: keeps a renderer or camera on the render system's list while it is enabled.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace ak {

class RenderListing {
 public:
  template <class Member>
  void Set(Member* member, bool listed) {
    if (listed == _listed) return;
    if (listed) {
      Engine::Current().GetSystem<RenderSystem>().Add(member);
    } else if (Engine* engine = Engine::TryCurrent()) {
      // Teardown may come after the system, or the engine, is gone: nothing to leave then.
      if (auto* system = engine->FindSystem<RenderSystem>()) system->Remove(member);
    }
    _listed = listed;
  }

 private:
  bool _listed = false;
};

}  // namespace ak
