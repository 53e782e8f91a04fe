// LocalizeText: the label update.
#include "localisation/localize_text.h"

#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/text.h"

namespace ak {

void LocalizeText::OnUpdate(const std::string& text) {
  Text* label = node()->GetComponent<Text>();
  if (!label) {
    Log::Error("LocalizeText on '" + name() + "' has no Text label to fill (key " + Key + ")");
    return;
  }
  label->text = text;
}

}  // namespace ak
