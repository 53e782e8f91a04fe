// UIController: the IUIController of the game. It stands on the root of the "UIController"
// template (canvas, event system, the parents of screens, elements, popups and common popups,
// the fade layer, the loading overlay and the notice template), survives scene loads, and keeps
// the navigation state: the views it created (by class name), the current screen, the back stack
// of open popups, and the nesting counters of the input lock and the loading overlay.
//
// Views are created on first request from the templates "Screen/{0}", "Popup/{0}" (inside a clone
// of "PopupHolder") and "Element/{0}", and then only activated and deactivated. Once per frame the
// back key goes to the topmost showing layer (the layer table, ui_layers.h), and the loading
// spinner turns.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/dont_destroy_mono_singleon.h"
#include "foundation/release_guard.h"
#include "platform/core/object.h"
#include "ui/i_ui_controller.h"
#include "ui/ui_layers.h"

namespace ak {

class CanvasGroup;
class EventSystem;
class Image;
class Node;

class UIController final : public DontDestroyMonoSingleon<UIController>, public IUIController {
 public:
  // The controller, or null before one was created.
  static IUIController* Instance() { return instance.get(); }
  // The same, as the concrete class.
  static UIController* Current() { return instance.get(); }
  // Builds the "UIController" template when no node of that name is in the scene.
  static void CreateInstanceIfNot();

  // --- set by the template ---
  Ref<EventSystem> eventSystem;  // disabled while input is locked
  Ref<Node> screenParent;
  Ref<Node> elementParent;
  Ref<Node> popupParent;        // holders of ordinary popups
  Ref<Node> commonPopupParent;  // holders of the confirmation and notice popups
  Ref<Image> fadeLayer;         // enabled only while a fade runs or while it is opaque
  Ref<Node> errorTextPrefab;    // inactive notice template; clones are made beside it
  Ref<CanvasGroup> loadingLayer;
  Ref<Node> loadingIcon;

  // The view node of `type`, created under `parent` when it is not registered (or was
  // destroyed). Null, with an error line, when its template is missing or has no view on its root.
  Node* GetObject(const ViewType& type, Node* parent);
  static std::string GetPathScreen(const std::string& name) { return "Screen/" + name; }
  static std::string GetPathPopup(const std::string& name) { return "Popup/" + name; }
  static std::string GetPathElement(const std::string& name) { return "Element/" + name; }
  // Calls `onSuccess` (if any) in the next frame.
  void DelayOneFrame(Action onSuccess);
  void NotifyText(std::string text, bool moveUp);
  // Creates the popup under `parent` instead of the popup parent.
  void LoadPopup(const ViewType& type, Node* parent);
  template <class T>
  void LoadPopup(Node* parent) {
    LoadPopup(ViewType::Of<T>(), parent);
  }

  // --- IUIController ---
  using IUIController::GetScreen;
  using IUIController::HideElement;
  using IUIController::LoadPopup;
  using IUIController::LoadScreen;
  using IUIController::PrepareScreen;
  using IUIController::QueueAction;
  using IUIController::ShowElement;
  using IUIController::ShowPopup;
  using IUIController::SwitchScreen;
  using IUIController::SwitchScreenImmediate;

  void SwitchScreen(const ViewType& type, ViewArgs args) override;
  void SwitchScreenImmediate(const ViewType& type, ViewArgs args) override;
  void LoadScreen(const ViewType& type) override;
  void PrepareScreen(const ViewType& type, const ViewArgs& args) override;
  UI::Screen* GetScreen(const ViewType& type) override;
  void QueueAction(const ViewType& type, DeferredAction action) override;
  UI::Screen* GetCurrentScreen() override { return _curScreen.get(); }
  void ShowPopup(const ViewType& type, ViewArgs args) override;
  void ShowPopup(const ViewType& type, PopupCloseCallback onClose, ViewArgs args) override;
  void LoadPopup(const ViewType& type) override;
  void ShowElement(const ViewType& type, ViewArgs args) override;
  void HideElement(const ViewType& type) override;
  void Confirm(std::string message, Action onYes, Action onNo) override;
  void Notify(std::string message, Action onClose) override;
  void Lock() override;
  void Unlock() override;
  void FadeIn(Action onSuccess) override;
  void FadeOut(Action onSuccess) override;
  void FadeOutFadeIn(Action onSwitch) override;
  void Back() override;
  void CloseAllPopups() override;
  void NotifyText(std::string text) override { NotifyText(std::move(text), false); }
  void NotifyTextUp(std::string text) override { NotifyText(std::move(text), true); }
  void ShowLoading() override;
  void HideLoading() override;

  // Locks input now and unlocks when the guard runs or its last copy is dropped, so a callback
  // that never runs (its tween died with its node) still gives the lock back.
  ReleaseGuard LockUntilReleased();
  // "Do you want to quit?", with yes quitting the application.
  void AskToQuit();

  // --- layers above the popups ---
  // The node of a layer that the controller draws on a canvas of its own (tutorial dialogs, ads),
  // or the parent of a layer inside its own canvas; null for the others.
  Node* LayerNode(UILayer layer) const;
  // A full-screen view above the popups (the tutorial's overlay, an ad). While its node is active
  // it is showing: the back key runs `onBack` instead of Back, and on a layer beyond the input
  // lock's reach it takes input even while the UI is locked. Forgotten on RemoveOverlay or when
  // its node is destroyed.
  void AddOverlay(UILayer layer, Node* node, Action onBack);
  void RemoveOverlay(Node* node);
  // The topmost layer that is showing; Screens when nothing shows above the screens.
  UILayer TopLayer() const;
  // Whether a view beyond the input lock's reach (an ad) covers the game's UI.
  bool Covered() const;
  // Runs `action` once nothing covers the game's UI: now, or when the covering view goes.
  void WhenUncovered(Action action);
  // While a tutorial runs, confirmations and notices draw above its overlay.
  void SetTutorialRunning(bool running);
  // What the back key does now (also called by Update when it was released).
  void OnBackKey();

  // For diagnostics (the developer panel): the nesting depths and the open popups.
  int32_t lockLevel() const { return _lockLevel; }
  int32_t loadingLevel() const { return _loadingLevel; }
  size_t openPopupCount() const { return _backStack.size(); }

 protected:
  void OnAwake() override { Init(); }
  void Update() override;
  void OnDestroy() override;

 private:
  struct Entry {
    Ref<UI::Popup> popup;
    PopupCloseCallback onClose;
  };
  struct Overlay {
    UILayer layer;
    Ref<Node> node;
    Action onBack;
  };
  struct Waiting {
    ViewType type;
    PopupCloseCallback onClose;
    ViewArgs args;
  };

  // Fades in out of black, makes the layers above the UI's canvas and creates the confirmation
  // and notice popups.
  void Init();
  // Closes one showing of a popup; its entry is already off the back stack.
  void ClosePopup(Entry entry);
  // Closes `popup` wherever its entry stands on the back stack; nothing when it is not open.
  void CloseOwn(const Ref<UI::Popup>& popup);
  // A showing of that popup that waited for its previous one to close.
  void ShowWaiting(const Ref<UI::Popup>& popup);
  // The confirmation and the notice go above the tutorial's overlay while a tutorial runs.
  void PlaceDialog(Node* holder);
  bool IsDialogHolder(const Node* holder) const;
  // The topmost showing overlay, or null.
  const Overlay* TopOverlay() const;
  bool DialogsShowing() const;
  // The dispatcher is on while input is not locked, or while a view beyond the lock covers all.
  void RefreshInput();
  bool InputEnabled() const;
  static Routine DelayOneFrameCo(Action onSuccess);

  int32_t _lockLevel = 0;
  std::map<std::string, Ref<Node>> _dict;
  Ref<UI::Screen> _curScreen;
  std::vector<Entry> _backStack;  // last in, first out; only popups on screen and not closing
  std::vector<Ref<UI::Popup>> _closing;
  std::vector<Waiting> _waiting;
  std::vector<Overlay> _overlays;
  std::vector<Action> _whenUncovered;
  Ref<Node> _dialogLayer;
  Ref<Node> _adLayer;
  bool _tutorialRunning = false;
  int32_t _loadingLevel = 0;
};

}  // namespace ak
