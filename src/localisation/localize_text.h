// LocalizeText: a LocalizeComponent that writes its text into the Text label on its node.
#pragma once

#include <string>

#include "localisation/localize_component.h"

namespace ak {

class Text;

class LocalizeText : public LocalizeComponent {
 public:
  // Puts a LocalizeText with `key` on the label's node, as a template does: the label shows the
  // key's text in the selected language at once (the key itself while there is none), and
  // follows every language change from its start on.
  static LocalizeText* Attach(Text* label, std::string key);

 protected:
  // A node without a Text logs an error and shows nothing.
  void OnUpdate(const std::string& text) override;
};

}  // namespace ak
