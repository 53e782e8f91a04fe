// IUIController: the one object through which game code shows screens, popups and elements,
// locks input, fades the display, shows the loading overlay and floating notices. Reached
// through UIController::Instance().
//
//   UIController::Instance()->SwitchScreen<UI::MapScreen>();
//   ui->ShowPopup<UI::WinPopup>([](UI::Popup*) { BackToMap(); }, ViewArgs{kills});
//   ui->Confirm("Buy the skill?", [] { Buy(); }, nullptr);
//
// The virtual operations take a ViewType; the typed forms (a view class as the template
// argument) are what callers write. "args" reaches the view's OnShow unchanged; each view
// documents its positions.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/system/log.h"
#include "ui/view_args.h"
#include "ui/view_type.h"

namespace ak {

// Receives the popup that has closed.
using PopupCloseCallback = std::function<void(UI::Popup*)>;

class IUIController {
 public:
  virtual ~IUIController() = default;

  // Fades out, switches, fades in (only fades in when there is no current screen).
  virtual void SwitchScreen(const ViewType& type, ViewArgs args) = 0;
  virtual void SwitchScreenImmediate(const ViewType& type, ViewArgs args) = 0;
  // Creates the screen if it is missing.
  virtual void LoadScreen(const ViewType& type) = 0;
  // Creates the screen if it is missing and has the pictures it will draw when shown with `args`
  // made ahead (SwitchScreen does this before its fade).
  virtual void PrepareScreen(const ViewType& type, const ViewArgs& args) = 0;
  // The screen (created if missing), or null when its template is missing.
  virtual UI::Screen* GetScreen(const ViewType& type) = 0;
  virtual void QueueAction(const ViewType& type, DeferredAction action) = 0;
  virtual UI::Screen* GetCurrentScreen() = 0;
  virtual void ShowPopup(const ViewType& type, ViewArgs args) = 0;
  virtual void ShowPopup(const ViewType& type, PopupCloseCallback onClose, ViewArgs args) = 0;
  virtual void LoadPopup(const ViewType& type) = 0;
  virtual void ShowElement(const ViewType& type, ViewArgs args) = 0;
  virtual void HideElement(const ViewType& type) = 0;
  virtual void Confirm(std::string message, Action onYes, Action onNo) = 0;
  virtual void Notify(std::string message, Action onClose) = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void FadeIn(Action onSuccess) = 0;
  virtual void FadeOut(Action onSuccess) = 0;
  virtual void FadeOutFadeIn(Action onSwitch) = 0;
  // Closes the most recent open popup, or asks whether to quit when none is open.
  virtual void Back() = 0;
  // Closes every open popup, the most recent first, each as the back key would (its hide
  // transition, then its close callback).
  virtual void CloseAllPopups() = 0;
  virtual void NotifyText(std::string text) = 0;
  virtual void NotifyTextUp(std::string text) = 0;
  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;

  // --- typed forms ---
  template <class T>
  void SwitchScreen(ViewArgs args = {}) {
    SwitchScreen(ViewType::Of<T>(), std::move(args));
  }
  template <class T>
  void SwitchScreenImmediate(ViewArgs args = {}) {
    SwitchScreenImmediate(ViewType::Of<T>(), std::move(args));
  }
  template <class T>
  void LoadScreen() {
    LoadScreen(ViewType::Of<T>());
  }
  template <class T>
  void PrepareScreen(const ViewArgs& args = {}) {
    PrepareScreen(ViewType::Of<T>(), args);
  }
  template <class T>
  T* GetScreen() {
    return Typed<T>(GetScreen(ViewType::Of<T>()));
  }
  template <class T>
  void QueueAction(DeferredAction action) {
    QueueAction(ViewType::Of<T>(), std::move(action));
  }
  template <class T>
  void ShowPopup(ViewArgs args = {}) {
    ShowPopup(ViewType::Of<T>(), std::move(args));
  }
  template <class T>
  void ShowPopup(PopupCloseCallback onClose, ViewArgs args = {}) {
    ShowPopup(ViewType::Of<T>(), std::move(onClose), std::move(args));
  }
  template <class T>
  void LoadPopup() {
    LoadPopup(ViewType::Of<T>());
  }
  template <class T>
  void ShowElement(ViewArgs args = {}) {
    ShowElement(ViewType::Of<T>(), std::move(args));
  }
  template <class T>
  void HideElement() {
    HideElement(ViewType::Of<T>());
  }

 protected:
  template <class T, class V>
  static T* Typed(V* view) {
    if (!view) return nullptr;
    T* typed = dynamic_cast<T*>(view);
    if (!typed) {
      Log::Error("The view registered as '" + ViewName<T>() + "' is not a " + ViewName<T>() +
                 "; check the component on its template's root.");
    }
    return typed;
  }
};

}  // namespace ak
