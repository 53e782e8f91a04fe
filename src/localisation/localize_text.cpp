// LocalizeText: the label update.
#include "localisation/localize_text.h"

#include "localisation/localize.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/text.h"

namespace ak {

// Looks a key up in Localize to fill a Text label at attach time, then rewrites that label on each
// OnUpdate, finding it through the component's node.
LocalizeText* LocalizeText::Attach(Text* label, std::string key) {
  const std::string* text = Localize::Instance().Find(key);
  label->text = text ? *text : key;
  auto* component = label->node()->AddComponent<LocalizeText>();
  // Moved only here, since the lookup and the fallback above still read key.
  component->Key = std::move(key);
  return component;
}

void LocalizeText::OnUpdate(const std::string& text) {
  Text* label = node()->GetComponent<Text>();
  if (!label) {
    Log::Error("LocalizeText on '" + name() + "' has no Text label to fill (key " + Key + ")");
    return;
  }
  label->text = text;
}

}  // namespace ak
