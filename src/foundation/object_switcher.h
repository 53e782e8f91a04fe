// ObjectSwitcher: shows exactly the entry of a list of nodes whose name matches a given name (exact
// and case-sensitive) and hides the others; on start it switches to its default name, if any.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ak {

class Node;

class ObjectSwitcher : public Component {
 public:
  // Entries that are missing (never set, or destroyed) are skipped. A name that matches no entry
  // hides them all.
  void Switch(const std::string& name);
  // Switch(defaultName), unless defaultName is empty.
  void SwitchDefault();

  // Set by the scene's builder.
  std::vector<Ref<Node>> listObject;
  std::string defaultName;

 protected:
  void Start() override { SwitchDefault(); }
};

}  // namespace ak
