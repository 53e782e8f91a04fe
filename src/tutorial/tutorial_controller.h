// TutorialController: the tutorial engine, a persistent scene singleton. It keeps one status
// record per tutorial class in the player's data store, starts a script only while it is not
// completed, and draws the pointer in an overlay above the UI: the element pointed at is lifted
// into the overlay and put back where it was when it is tapped.
//
//   TutorialController::Instance()->CheckExecute<MainTutorial>();
#pragma once

#include <memory>
#include <string>

#include "foundation/mono_persistent.h"
#include "progression/user_tutorial.h"
#include "tutorial/tutorial_action.h"

namespace ak {

class TutorialController : public MonoPersistent<TutorialController> {
 public:
  // --- set by the template ---
  Ref<Node> Content;       // the overlay, shown while a pointer is up
  Ref<Node> ObjectParent;  // receives the lifted element
  Ref<Node> Pointer;
  // Off: no tutorial starts (the designer's --stage shortcut, and tests of other flows).
  bool runTutorials = true;

  // Builds the overlay (a canvas above the UI) when no controller exists yet.
  static TutorialController* CreateInstanceIfNot();

  bool IsRunningTutorial() const { return _runningTutorial != nullptr; }
  TutorialAction* RunningTutorial() const { return _runningTutorial.get(); }

  template <class T>
  void CheckExecute() {
    if (runTutorials && !IsCompleted<T>()) ExecuteTutorial<T>();
  }
  template <class T>
  void ExecuteTutorial() {
    Run(std::make_shared<T>());
  }
  template <class T>
  bool IsCompleted() const {
    return IsCompleted(T::Name);
  }
  template <class T>
  void SetCompleted(Action onSuccess) {
    SetCompleted(T::Name, std::move(onSuccess));
  }

  bool IsCompleted(const std::string& type) const;
  std::shared_ptr<UserTutorial> GetUserTutorial(const std::string& type) const;
  void SetStatus(const std::string& type, const std::string& status, Action onSuccess);
  void SetCompleted(const std::string& type, Action onSuccess);

  void ShowPointer(const std::string& key, PointerChange onChange, Action onClick);
  void ShowPointer(Node* target, UIButton* button, PointerChange onChange, Action onClick);
  void ShowPointer(Node* target, const PointerChange& onChange);
  void ShowContent();
  void HideContent();
  ParentInfo ChangeParent(Node* obj, Node* parent);
  void RestoreParent(Node* obj, const ParentInfo& info);

 protected:
  void Start() override;

 private:
  void Run(std::shared_ptr<TutorialAction> tutorial);

  std::shared_ptr<TutorialAction> _runningTutorial;
};

}  // namespace ak
