// EventSystem: the switch for all UI input. One is current (the first enabled on an active
// node); while none is, no pointer event reaches the UI and presses in flight are ended (their
// up and end-of-drag are sent, no click). The delivery itself is done by the UISystem.
#pragma once

#include "platform/core/component.h"

namespace ak {

class EventSystem final : public Component {
 public:
  EventSystem();
  ~EventSystem() override;

  // Screen pixels the pointer must move from where it went down before a drag begins.
  float pixelDragThreshold = 10;

  static EventSystem* current();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetListed(bool listed);
  bool _listed = false;
};

}  // namespace ak
