// LocalizeComponent: the base of labels that show a localised text. It carries the text's key,
// fills itself when it starts and again whenever the language changes; a key that finds nothing
// leaves the label as it was designed.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace ak {

class LocalizeComponent : public Component {
 public:
  std::string Key;  // set with the scene; empty: the component does nothing

  // Looks the key up and, when there is a text, shows it.
  void CheckUpdate();

 protected:
  // Shows a looked-up text; the base shows nothing.
  virtual void OnUpdate(const std::string& text) {}

  // The first frame after creation: fill, then register for language changes.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace ak
