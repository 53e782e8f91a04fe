// UIBase: the base of every view the UI controller manages (screens, popups, elements). The
// controller calls these hooks; all of them do nothing here.
#pragma once

#include "platform/core/component.h"
#include "ui/view_args.h"

namespace ak::UI {

class UIBase : public Component {
 public:
  // Once, right after the view's node was created from its template.
  virtual void OnCreate() {}
  // Each time the view is shown, with the arguments given to the controller.
  virtual void OnShow(const ViewArgs& data) {}
  // Popups only: when the show transition has ended.
  virtual void OnShowFinish() {}
  // Each time the view is hidden (a popup: one frame after its hide transition).
  virtual void OnHide() {}
};

}  // namespace ak::UI
