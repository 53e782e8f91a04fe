// The tutorial engine: status records, running a script, and the overlay with its pointer.
#include "tutorial/tutorial_controller.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/system/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "progression/user_data.h"
#include "tutorial/tutorial_target.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

const Color kDim{0.02f, 0.02f, 0.05f, 0.55f};

// An arrow whose tip is the node's origin and whose shaft runs down from it; the scripts turn it
// by 180 degrees so that it points down at the element from above. Taps pass through it.
Node* BuildPointer(Node* parent) {
  Node* pointer = UIBuild::Box("Pointer", parent, {0, 0});
  UIBuild::Art("Arrow", pointer, {60, 90}, {0, -45}, UIArt::Pointer)->raycastTarget = false;
  return pointer;
}

}  // namespace

TutorialController* TutorialController::CreateInstanceIfNot() {
  if (TutorialController* existing = Instance()) return existing;
  BuildScope build;  // the overlay's nodes before the controller wakes
  Node* root = Node::Create("TutorialController");
  root->AddComponent<Canvas>()->sortingOrder = LayerInfo(UILayer::TutorialOverlay).sortingOrder;
  Node* content = UIBuild::Stretched("Content", root);
  // Dims the game and swallows touches beside the lifted element.
  content->AddComponent<Image>()->color = kDim;
  Node* objectParent = UIBuild::Stretched("ObjectParent", content);
  Node* pointer = BuildPointer(content);
  auto* controller = root->AddComponent<TutorialController>();
  controller->Content = content;
  controller->ObjectParent = objectParent;
  controller->Pointer = pointer;
  return controller;
}

void TutorialController::Start() {
  HideContent();
  // While the overlay is up the back key does not reach the popups under it (one of them may have
  // its button lifted into the overlay): it asks whether to quit, above the overlay.
  if (UIController* ui = UIController::Current())
    ui->AddOverlay(UILayer::TutorialOverlay, Content.get(), [] {
      if (UIController* current = UIController::Current()) current->AskToQuit();
    });
}

void TutorialController::Run(std::shared_ptr<TutorialAction> tutorial) {
  _runningTutorial = tutorial;
  if (UIController* ui = UIController::Current()) ui->SetTutorialRunning(true);
  Ref<TutorialController> self(this);
  tutorial->Execute([self] {
    if (!self) return;
    self->_runningTutorial.reset();
    if (UIController* ui = UIController::Current()) ui->SetTutorialRunning(false);
    TutorialEvent::Instance().Clear();
  });
}

std::shared_ptr<UserTutorial> TutorialController::GetUserTutorial(const std::string& type) const {
  return UserData::Instance().Get<UserTutorial>(type);
}

bool TutorialController::IsCompleted(const std::string& type) const {
  std::shared_ptr<UserTutorial> record = GetUserTutorial(type);
  return record && record->IsCompleted();
}

void TutorialController::SetStatus(const std::string& type, const std::string& status,
                                   Action onSuccess) {
  std::shared_ptr<UserTutorial> record = GetUserTutorial(type);
  if (!record) {
    record = std::make_shared<UserTutorial>();
    record->Id = type;
  }
  record->Status = status;
  UserData::Instance().Put(record, std::move(onSuccess));
}

void TutorialController::SetCompleted(const std::string& type, Action onSuccess) {
  if (IsCompleted(type)) {
    if (onSuccess) onSuccess();
    return;
  }
  SetStatus(type, TutorialStatus::Completed, std::move(onSuccess));
}

void TutorialController::ShowPointer(const std::string& key, PointerChange onChange,
                                     Action onClick) {
  TutorialTarget* target = TutorialTarget::Get(key);
  if (!target) {
    Log::Error("Target not found " + key);
    return;
  }
  ShowPointer(target->node(), target->Button.get(), std::move(onChange), std::move(onClick));
}

void TutorialController::ShowPointer(Node* target, UIButton* button, PointerChange onChange,
                                     Action onClick) {
  // The release step hangs on the button's tap: without one the element would stay lifted.
  if (!target || !button) {
    Log::Error("TutorialController::ShowPointer: the element has no button to release it.");
    return;
  }
  ParentInfo info = ChangeParent(target, ObjectParent.get());
  button->UpdateOriginalScale();
  ShowPointer(target, onChange);
  Ref<TutorialController> self(this);
  Ref<Node> targetRef(target);
  Ref<UIButton> buttonRef(button);
  button->OnClickAction = [self, targetRef, buttonRef, info, onClick = std::move(onClick)] {
    // Clearing the action destroys this closure, so what it needs is copied out first.
    Ref<TutorialController> controller = self;
    Ref<Node> lifted = targetRef;
    Ref<UIButton> tapped = buttonRef;
    ParentInfo where = info;
    Action next = onClick;
    if (tapped) tapped->OnClickAction = nullptr;
    if (controller && lifted) controller->RestoreParent(lifted.get(), where);
    if (tapped) tapped->UpdateOriginalScale();
    if (controller) controller->HideContent();
    if (next) next();
  };
}

void TutorialController::ShowPointer(Node* target, const PointerChange& onChange) {
  ShowContent();
  if (!Pointer || !target) return;
  Vec3 at = target->position();
  at.z = 0;
  Pointer->SetPosition(at);
  Pointer->SetLocalEulerAngles(Vec3{});
  Pointer->SetAsLastSibling();
  if (onChange) {
    TutorialPointer handle(Pointer.get());
    onChange(handle);
  }
}

void TutorialController::ShowContent() {
  if (Content) Content->SetActive(true);
}

void TutorialController::HideContent() {
  if (Content) Content->SetActive(false);
}

ParentInfo TutorialController::ChangeParent(Node* obj, Node* parent) {
  ParentInfo info;
  info.Parent = obj->parent();
  info.Position = obj->position();
  info.Scale = obj->localScale();
  info.SiblingIndex = obj->GetSiblingIndex();
  obj->SetParent(parent, true);
  obj->SetPosition(info.Position);
  return info;
}

void TutorialController::RestoreParent(Node* obj, const ParentInfo& info) {
  obj->SetParent(info.Parent.get(), true);
  obj->SetPosition(info.Position);
  obj->SetLocalScale(info.Scale);
  obj->SetSiblingIndex(info.SiblingIndex);
}

}  // namespace ak
