#include "foundation/object_switcher.h"

#include "platform/core/node.h"

namespace ak {

void ObjectSwitcher::Switch(const std::string& name) {
  // By index: an OnEnable/OnDisable reached through SetActive may edit the list.
  for (size_t i = 0; i < listObject.size(); ++i) {
    Node* entry = listObject[i].get();
    if (entry) entry->SetActive(entry->name() == name);
  }
}

void ObjectSwitcher::SwitchDefault() {
  if (!defaultName.empty()) Switch(defaultName);
}

}  // namespace ak
