// UIController: view creation, screen switching, the popup show/close protocol, fades, the input
// lock, the loading overlay, notices and the back key.
#include "ui/ui_controller.h"

#include <utility>

#include "foundation/action_util.h"
#include "foundation/easings.h"
#include "foundation/object_loader.h"
#include "platform/core/input.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/system/application.h"
#include "platform/system/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui/confirm_popup.h"
#include "ui/notify_popup.h"
#include "ui/notify_text.h"
#include "ui/tween_util.h"
#include "ui/ui_config.h"
#include "ui/ui_util.h"

namespace ak {
namespace {

constexpr float kSpinnerDegreesPerSecond = -600;

const char* KindName(ViewKind kind) {
  switch (kind) {
    case ViewKind::Screen:
      return "screen";
    case ViewKind::Popup:
      return "popup";
    case ViewKind::Element:
      return "element";
  }
  return "view";
}

bool IsOfKind(UI::UIBase* view, ViewKind kind) {
  switch (kind) {
    case ViewKind::Screen:
      return dynamic_cast<UI::Screen*>(view) != nullptr;
    case ViewKind::Popup:
      return dynamic_cast<UI::Popup*>(view) != nullptr;
    case ViewKind::Element:
      return dynamic_cast<UI::Element*>(view) != nullptr;
  }
  return false;
}

}  // namespace

void UIController::CreateInstanceIfNot() {
  if (Node::FindInScene("UIController")) return;
  const Prefab* prefab = ObjectLoader::Load("UIController");
  if (!prefab) return;
  if (Node* node = Resources::Instantiate(*prefab, nullptr)) {
    node->SetLocalScale(Vec3::One());
    node->SetLocalPosition(Vec3::Zero());
  }
}

void UIController::Init() {
  TweenUtil::Init();
  FadeIn(nullptr);
  GetObject(ViewType::Of<UI::ConfirmPopup>(), commonPopupParent.get());
  GetObject(ViewType::Of<UI::NotifyPopup>(), commonPopupParent.get());
}

Node* UIController::GetObject(const ViewType& type, Node* parent) {
  const std::string& key = type.name;
  if (auto it = _dict.find(key); it != _dict.end() && it->second) return it->second.get();

  Node* node = nullptr;
  Node* root = nullptr;  // what goes if the template turns out unusable
  switch (type.kind) {
    case ViewKind::Popup: {
      Node* holder = UIUtil::Clone("PopupHolder", parent);
      if (!holder) break;
      root = holder;
      node = UIUtil::Clone(GetPathPopup(key), holder);
      // The popup stays active inside its inactive holder.
      holder->SetActive(false);
      break;
    }
    case ViewKind::Screen:
      node = root = UIUtil::Clone(GetPathScreen(key), parent);
      if (node) node->SetActive(false);
      break;
    case ViewKind::Element:
      node = root = UIUtil::Clone(GetPathElement(key), parent);
      if (node) node->SetActive(false);
      break;
  }
  UI::UIBase* view = node ? node->GetComponent<UI::UIBase>() : nullptr;
  if (!view || !IsOfKind(view, type.kind)) {
    if (node) {
      Log::Error("The template of the " + std::string(KindName(type.kind)) + " '" + key +
                 "' has no " + KindName(type.kind) + " component on its root; it was not shown.");
    }
    if (root) DestroyImmediate(root);
    return nullptr;
  }
  view->OnCreate();
  _dict[key] = node;
  return node;
}

void UIController::DelayOneFrame(Action onSuccess) {
  StartRoutine(DelayOneFrameCo(std::move(onSuccess)));
}

Routine UIController::DelayOneFrameCo(Action onSuccess) {
  co_await NextFrame{};
  if (onSuccess) onSuccess();
}

void UIController::SwitchScreen(const ViewType& type, ViewArgs args) {
  if (_curScreen) {
    Ref<UIController> self(this);
    FadeOutFadeIn([self, type, args = std::move(args)]() mutable {
      if (self) self->SwitchScreenImmediate(type, std::move(args));
    });
    return;
  }
  SwitchScreenImmediate(type, std::move(args));
  FadeIn(nullptr);
}

void UIController::SwitchScreenImmediate(const ViewType& type, ViewArgs args) {
  // Resolved first, so a missing template leaves the current screen on display.
  UI::Screen* next = GetScreen(type);
  if (!next) return;
  if (UI::Screen* current = _curScreen.get()) {
    current->OnHide();
    current->node()->SetActive(false);
  }
  _curScreen = next;
  next->node()->SetActive(true);
  next->OnShow(args);
}

void UIController::LoadScreen(const ViewType& type) {
  GetScreen(type);
}

UI::Screen* UIController::GetScreen(const ViewType& type) {
  Node* node = GetObject(type, screenParent.get());
  return node ? node->GetComponent<UI::Screen>() : nullptr;
}

void UIController::QueueAction(const ViewType& type, DeferredAction action) {
  if (UI::Screen* screen = GetScreen(type)) screen->QueueAction(std::move(action));
}

void UIController::ShowPopup(const ViewType& type, ViewArgs args) {
  ShowPopup(type, nullptr, std::move(args));
}

void UIController::ShowPopup(const ViewType& type, PopupCloseCallback onClose, ViewArgs args) {
  Node* node = GetObject(type, popupParent.get());
  if (!node) return;
  UI::Popup* popup = node->GetComponent<UI::Popup>();
  Node* holder = node->parent();
  holder->SetActive(true);
  holder->SetAsLastSibling();
  popup->OnShow(args);
  Lock();
  Ref<UIController> self(this);
  Ref<UI::Popup> ref(popup);
  TweenUtil::ShowPopup(popup, [self, ref] {
    if (ref) ref->OnShowFinish();
    if (self) self->Unlock();
  });
  _backStack.push_back([self, ref, onClose = std::move(onClose)] {
    if (self) self->ClosePopup(ref, onClose);
  });
  popup->OnClose = [self] {
    if (self) self->Back();
  };
}

void UIController::ClosePopup(Ref<UI::Popup> popup, PopupCloseCallback onClose) {
  if (!popup) return;  // destroyed while open: nothing left to close
  Lock();
  Ref<UIController> self(this);
  TweenUtil::HidePopup(popup.get(), [self, popup, onClose = std::move(onClose)] {
    if (!self) return;
    if (popup) popup->node()->parent()->SetActive(false);
    self->DelayOneFrame([self, popup, onClose] {
      if (!self) return;
      self->Unlock();
      if (!popup) return;
      popup->OnHide();
      if (onClose) onClose(popup.get());
    });
  });
}

void UIController::LoadPopup(const ViewType& type) {
  GetObject(type, popupParent.get());
}

void UIController::LoadPopup(const ViewType& type, Node* parent) {
  GetObject(type, parent);
}

void UIController::ShowElement(const ViewType& type, ViewArgs args) {
  Node* node = GetObject(type, elementParent.get());
  if (!node) return;
  node->SetActive(true);
  node->GetComponent<UI::Element>()->OnShow(args);
}

void UIController::HideElement(const ViewType& type) {
  Node* node = GetObject(type, elementParent.get());
  if (!node) return;
  node->SetActive(false);
  node->GetComponent<UI::Element>()->OnHide();
}

void UIController::Confirm(std::string message, Action onYes, Action onNo) {
  ShowPopup<UI::ConfirmPopup>(ViewArgs{std::move(message), std::move(onYes), std::move(onNo)});
}

void UIController::Notify(std::string message, Action onClose) {
  ShowPopup<UI::NotifyPopup>(
      [onClose = std::move(onClose)](UI::Popup*) { ActionUtil::Execute(onClose); },
      ViewArgs{std::move(message), Action()});
}

void UIController::Lock() {
  if (_lockLevel == 0 && eventSystem) eventSystem->SetEnabled(false);
  ++_lockLevel;
}

void UIController::Unlock() {
  if (_lockLevel == 1 && eventSystem) eventSystem->SetEnabled(true);
  // No lower bound, as callers pair every Lock with one Unlock; a stray one is worth a line.
  if (_lockLevel <= 0) Log::Error("UIController::Unlock without a matching Lock.");
  --_lockLevel;
}

bool UIController::InputEnabled() const {
  return eventSystem ? eventSystem->enabled() : _lockLevel <= 0;
}

void UIController::FadeIn(Action onSuccess) {
  if (!fadeLayer) {
    ActionUtil::Execute(onSuccess);
    return;
  }
  fadeLayer->SetEnabled(true);
  Ref<Image> layer = fadeLayer;
  TweenUtil::AlphaImage(layer.get(), 1, 0, UIConfig::ScreenFadeTime, &Easings::Linear,
                        [layer, onSuccess = std::move(onSuccess)] {
                          if (layer) layer->SetEnabled(false);
                          ActionUtil::Execute(onSuccess);
                        });
}

void UIController::FadeOut(Action onSuccess) {
  if (!fadeLayer) {
    ActionUtil::Execute(onSuccess);
    return;
  }
  fadeLayer->SetEnabled(true);
  TweenUtil::AlphaImage(fadeLayer.get(), 0, 1, UIConfig::ScreenFadeTime, &Easings::Linear,
                        std::move(onSuccess));
}

void UIController::FadeOutFadeIn(Action onSwitch) {
  Ref<UIController> self(this);
  FadeOut([self, onSwitch = std::move(onSwitch)] {
    ActionUtil::Execute(onSwitch);
    if (self) self->FadeIn(nullptr);
  });
}

void UIController::Back() {
  if (_backStack.empty()) {
    Confirm(
        "Do you want to quit?", [] { Application::Quit(); }, nullptr);
    return;
  }
  Action close = std::move(_backStack.back());
  _backStack.pop_back();
  close();
}

void UIController::NotifyText(std::string text, bool moveUp) {
  if (!errorTextPrefab) {
    Log::Error("UIController has no notice template; the notice \"" + text + "\" is not shown.");
    return;
  }
  Node* copy = UIUtil::Clone(errorTextPrefab.get(), errorTextPrefab->parent());
  if (!copy) return;
  if (auto* notice = copy->GetComponent<::ak::NotifyText>()) {
    notice->Show(text, moveUp);
  } else {
    Log::Error("The notice template has no NotifyText component.");
  }
  copy->SetActive(true);
}

void UIController::ShowLoading() {
  if (_loadingLevel == 0 && loadingLayer) {
    TweenUtil::AlphaCanvas(loadingLayer.get(), 0, 1, UIConfig::LoadingFadeTime, &Easings::Linear);
  }
  ++_loadingLevel;
  Lock();
}

void UIController::HideLoading() {
  if (_loadingLevel == 1 && loadingLayer) {
    TweenUtil::AlphaCanvas(loadingLayer.get(), 1, 0, UIConfig::LoadingFadeTime, &Easings::Linear);
  }
  --_loadingLevel;
  Unlock();
}

void UIController::Update() {
  if (Input::GetBackKeyUp() && InputEnabled()) Back();
  if (loadingLayer && loadingLayer->alpha > 0 && loadingIcon) {
    Vec3 euler = loadingIcon->localEulerAngles();
    euler.z += kSpinnerDegreesPerSecond * Time::deltaTime();
    loadingIcon->SetLocalEulerAngles(euler);
  }
}

}  // namespace ak
