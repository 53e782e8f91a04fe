// TutorialTarget: publishes a UI element and its button under a key, so that a tutorial script
// can point at it by name. The registry is process-wide; targets enter when their objects wake
// and leave when they are destroyed.
#pragma once

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ak {

class UIButton;

class TutorialTarget : public Component {
 public:
  std::string Key;
  Ref<UIButton> Button;

  // Puts a target with `key` on the button's node (the element pointed at is that node).
  static TutorialTarget* Place(UIButton* button, const std::string& key);

  // The target registered under `key`, or null.
  static TutorialTarget* Get(const std::string& key);
  static void AddButton(TutorialTarget* target);
  static void RemoveButton(const std::string& key);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static std::map<std::string, Ref<TutorialTarget>>& Targets();
};

}  // namespace ak
