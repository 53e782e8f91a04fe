// LocalizeText: a LocalizeComponent that writes its text into the Text label on its node.
#pragma once

#include <string>

#include "localisation/localize_component.h"

namespace ak {

class LocalizeText : public LocalizeComponent {
 protected:
  // A node without a Text logs an error and shows nothing.
  void OnUpdate(const std::string& text) override;
};

}  // namespace ak
