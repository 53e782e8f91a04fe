// TutorialAction: the base of tutorial scripts. A script overrides OnExecute with its first step
// and chains the rest through OnEvent, LockUntilEvent and the tap callbacks of ShowPointer, ending
// with Complete. TutorialPointer is the handle a script gets to shift and turn the pointer, and
// ParentInfo records where a lifted element stood.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "tutorial/tutorial_event.h"
#include "ui/view_args.h"

namespace ak {

class Node;
class UIButton;

class TutorialPointer {
 public:
  explicit TutorialPointer(Node* obj) : Obj(obj) {}
  Ref<Node> Obj;

  // Adds (x, y) to the pointer's local position; depth unchanged.
  TutorialPointer& Translate(float x, float y);
  // The local rotation about the screen axis, in degrees; the other two angles unchanged.
  TutorialPointer& SetRotate(float z);
};

struct ParentInfo {
  Ref<Node> Parent;
  Vec3 Position;  // world
  Vec3 Scale = Vec3::One();
  int32_t SiblingIndex = 0;
};

using PointerChange = std::function<void(TutorialPointer&)>;

class TutorialAction : public std::enable_shared_from_this<TutorialAction> {
 public:
  virtual ~TutorialAction() = default;

  // The class name the status record is filed under.
  virtual std::string ClassName() const = 0;

  void Execute(Action onComplete);

 protected:
  virtual void OnExecute() = 0;

  void Complete(Action onSuccess = nullptr);
  void ShowPointer(const std::string& key, PointerChange onChange, Action onClick);
  void ShowPointer(Node* target, UIButton* button, PointerChange onChange, Action onClick);
  void OnEvent(const std::string& eventName, Action onSuccess);
  void OnEvent(const std::string& eventName, std::function<void(bool)> onSuccess);
  void LockUntilEvent(const std::string& eventName, Action onSuccess);
  void LockUntilEvent(const std::string& eventName, std::function<void(bool)> onSuccess);

  // Keeps the script alive for as long as one of its steps waits.
  template <class T>
  std::shared_ptr<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  Action _onComplete;
};

}  // namespace ak
