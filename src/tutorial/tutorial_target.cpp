// The target registry.
#include "tutorial/tutorial_target.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "ui/ui_button.h"

namespace ak {

// The map is a function-local static, built on the first call, so a target can register whatever
// the order of static initialisation. Its entries are Refs that can turn null, which is why
// lookups go through Get.
std::map<std::string, Ref<TutorialTarget>>& TutorialTarget::Targets() {
  static std::map<std::string, Ref<TutorialTarget>> targets;
  return targets;
}

TutorialTarget* TutorialTarget::Get(const std::string& key) {
  auto& targets = Targets();
  auto it = targets.find(key);
  if (it == targets.end()) return nullptr;
  if (!it->second) {  // its object went away without being told (a torn-down engine)
    targets.erase(it);
    return nullptr;
  }
  return it->second.get();
}

void TutorialTarget::AddButton(TutorialTarget* target) {
  if (!target || target->Key.empty()) return;
  // Get also drops an entry whose object is gone, so that key can be taken again. While a live
  // target holds the key, the first one stays and the newcomer is only logged.
  if (Get(target->Key)) {
    Log::Error("Duplicate key " + target->node()->name() + " " + target->Key);
    return;
  }
  Targets()[target->Key] = Ref<TutorialTarget>(target);
}

void TutorialTarget::RemoveButton(const std::string& key) {
  if (!key.empty()) Targets().erase(key);
}

TutorialTarget* TutorialTarget::Place(UIButton* button, const std::string& key) {
  if (!button) return nullptr;
  BuildScope build;  // the key and the button before the target registers
  auto* target = button->node()->AddComponent<TutorialTarget>();
  target->Key = key;
  target->Button = Ref<UIButton>(button);
  return target;
}

// Key must be set by now: AddButton ignores an empty one.
void TutorialTarget::Awake() {
  AddButton(this);
}

void TutorialTarget::OnDestroy() {
  RemoveButton(Key);
}

}  // namespace ak
