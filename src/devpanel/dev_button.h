// DevButton: one button of the developer panel's list, copied from the panel's template button.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/view_args.h"

namespace ak {

class Text;

class DevButton : public Component {
 public:
  Ref<ak::Text> Text;  // the label
  Action OnClickAction;

  // Bound to the button's press by the template.
  void ClickButton() {
    if (OnClickAction) OnClickAction();
  }
};

}  // namespace ak
