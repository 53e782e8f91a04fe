// UIController: view creation, screen switching, the popup show/close protocol, fades, the input
// lock, the loading overlay, notices and the back key.
#include "ui/ui_controller.h"

#include <algorithm>
#include <utility>

#include "foundation/action_util.h"
#include "foundation/easings.h"
#include "foundation/object_loader.h"
#include "localisation/localize.h"
#include "localisation/localize_keys.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/system/application.h"
#include "platform/system/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui/confirm_popup.h"
#include "ui/notify_popup.h"
#include "ui/notify_text.h"
#include "ui/tween_util.h"
#include "ui/ui_config.h"
#include "ui/ui_framework_templates.h"
#include "ui/ui_util.h"

namespace ak {
namespace {

// The icon turns about z; one full turn takes 360 / 600 = 0.6 s.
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

// Uses dynamic_cast, so a class derived from the kind's base passes, and a null view gives false.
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

// Looks for the controller by node name, so a repeated call does nothing once a node called
// "UIController" is found in the scene.
void UIController::CreateInstanceIfNot() {
  if (Node::FindInScene("UIController")) return;
  const Prefab* prefab = ObjectLoader::Load("UIController");
  if (!prefab) return;
  if (Node* node = Resources::Instantiate(*prefab, nullptr)) {
    node->SetLocalScale(Vec3::One());
    node->SetLocalPosition(Vec3::Zero());
  }
}

// Sets up the layers before anything is shown. The two common popups are created here, ahead of
// use, because the place of their first creation decides which parent they get.
void UIController::Init() {
  TweenUtil::Init();
  if (auto* canvas = node()->GetComponent<Canvas>())
    canvas->sortingOrder = LayerInfo(UILayer::Screens).sortingOrder;
  // The layers above the tutorial's overlay draw on canvases of their own, and live as long as
  // the controller.
  for (UILayer layer : {UILayer::TutorialDialogs, UILayer::Ads}) {
    Node* root = Node::Create(LayerInfo(layer).name);
    root->AddComponent<Canvas>()->sortingOrder = LayerInfo(layer).sortingOrder;
    // The root outlives scene changes and is not a child of this node, so OnDestroy has to remove
    // it explicitly.
    root->DontDestroyOnLoad();
    // The views lay themselves out against a full-screen parent, as under the UI's own canvas.
    (layer == UILayer::Ads ? _adLayer : _dialogLayer) = UIBuild::Stretched("Content", root);
  }
  FadeIn(nullptr);
  // The parent matters only on creation. A later ShowPopup passes popupParent but gets this cached
  // node, still under commonPopupParent, which is what lets IsDialogHolder recognise it.
  GetObject(ViewType::Of<UI::ConfirmPopup>(), commonPopupParent.get());
  GetObject(ViewType::Of<UI::NotifyPopup>(), commonPopupParent.get());
}

// Returns the one node kept for a view type, creating it from its template on first use. `parent`
// is ignored when the node already exists. Returns null if the template can't be used, and then
// nothing is cached, so the next call tries again.
Node* UIController::GetObject(const ViewType& type, Node* parent) {
  const std::string& key = type.name;
  // An entry whose node has been destroyed holds an empty reference; it falls through, and the
  // view is created anew under the same key.
  if (auto it = _dict.find(key); it != _dict.end() && it->second) return it->second.get();

  Node* node = nullptr;
  Node* root = nullptr;  // what goes if the template turns out unusable
  switch (type.kind) {
    case ViewKind::Popup: {
      Node* holder = UIUtil::Clone("PopupHolder", parent);
      if (!holder) break;
      root = holder;
      // If this clone fails, `node` is null while `root` still names the holder, so the check
      // below removes the empty holder.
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
  // The view enters _dict only after OnCreate has returned, so OnCreate must not request its own
  // type: the lookup would miss and build another copy.
  view->OnCreate();
  _dict[key] = node;
  return node;
}

void UIController::DelayOneFrame(Action onSuccess) {
  StartRoutine(DelayOneFrameCo(std::move(onSuccess)));
}

// The action is taken by value so that it lives in the routine's own frame across the wait.
Routine UIController::DelayOneFrameCo(Action onSuccess) {
  co_await NextFrame{};
  if (onSuccess) onSuccess();
}

// With a screen on display, the switch happens after the 0.4 s fade out, followed by a 0.4 s fade
// in. With none, the new screen is put up at once and only the fade in plays.
void UIController::SwitchScreen(const ViewType& type, ViewArgs args) {
  PrepareScreen(type, args);  // made while the current screen fades out
  if (_curScreen) {
    Ref<UIController> self(this);
    // The type and arguments are captured by value because this call returns long before the fade
    // ends, and the controller through a reference that is checked, as it may be gone by then.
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
  // OnHide runs while the old screen's node is still active. Switching to the screen already on
  // display also takes this path: it is hidden, then shown again with the new arguments.
  if (UI::Screen* current = _curScreen.get()) {
    current->OnHide();
    current->node()->SetActive(false);
  }
  _curScreen = next;
  // Activated before OnShow, so the screen's hook can rely on an active node.
  next->node()->SetActive(true);
  next->OnShow(args);
}

void UIController::LoadScreen(const ViewType& type) {
  GetScreen(type);
}

// Collects what the screen, the elements and the screen's own art for these arguments would draw,
// and hands the list to the renderer in advance. The screen is created here if needed but stays
// inactive.
void UIController::PrepareScreen(const ViewType& type, const ViewArgs& args) {
  UI::Screen* screen = GetScreen(type);
  const Canvas* canvas = screen ? Canvas::Of(screen->node()) : nullptr;
  if (!canvas) return;
  DrawList ahead;
  canvas->AppendAhead(screen->node(), ahead);
  // The elements (the coin counter, the top bar) a screen may show over itself.
  canvas->AppendAhead(elementParent.get(), ahead);
  screen->AppendArtAhead(args, ahead);
  Engine::Current().GetSystem<RenderSystem>().PrepareArt(ahead);
}

UI::Screen* UIController::GetScreen(const ViewType& type) {
  Node* node = GetObject(type, screenParent.get());
  return node ? node->GetComponent<UI::Screen>() : nullptr;
}

// Creates the screen if it does not exist yet, so an action can be queued before the screen is
// first shown. If its template is unusable the action is dropped.
void UIController::QueueAction(const ViewType& type, DeferredAction action) {
  if (UI::Screen* screen = GetScreen(type)) screen->QueueAction(std::move(action));
}

void UIController::ShowPopup(const ViewType& type, ViewArgs args) {
  ShowPopup(type, nullptr, std::move(args));
}

// Shows a popup or queues the request. A showing activates the holder, calls OnShow, locks input
// for the transition and records the popup on _backStack with its close callback, which ClosePopup
// later runs.
void UIController::ShowPopup(const ViewType& type, PopupCloseCallback onClose, ViewArgs args) {
  Node* node = GetObject(type, popupParent.get());
  if (!node) return;
  UI::Popup* popup = node->GetComponent<UI::Popup>();
  Ref<UI::Popup> ref(popup);
  // One showing at a time: a popup still open or closing (a second confirmation, the same popup
  // asked for twice, a re-show during its own hide) is shown again once it has closed, so each
  // showing keeps its own arguments and close callback.
  auto sameShowing = [&](const Ref<UI::Popup>& p) { return p == ref; };
  if (std::any_of(_backStack.begin(), _backStack.end(),
                  [&](const Entry& e) { return sameShowing(e.popup); }) ||
      std::any_of(_closing.begin(), _closing.end(), sameShowing)) {
    _waiting.push_back({type, std::move(onClose), std::move(args)});
    return;
  }
  Node* holder = node->parent();
  // The tutorial state may have changed since this dialog was last shown, so its layer is settled
  // on each showing.
  if (IsDialogHolder(holder)) PlaceDialog(holder);
  holder->SetActive(true);
  // The popup shown last goes after its siblings, matching its place at the end of _backStack.
  holder->SetAsLastSibling();
  popup->_closing = false;
  popup->OnShow(args);
  ReleaseGuard unlock = LockUntilReleased();
  // The guard travels with the completion and unlocks after OnShowFinish. For a transition of None
  // the completion runs inside this call, before the popup is on _backStack.
  TweenUtil::ShowPopup(popup, [ref, unlock]() mutable {
    if (ref) ref->OnShowFinish();
    unlock.Run();
  });
  _backStack.push_back({ref, std::move(onClose)});
  Ref<UIController> self(this);
  popup->OnClose = [self, ref] {
    if (self) self->CloseOwn(ref);
  };
}

// Closes a popup wherever it stands in the stack, not just on top. A second request finds no entry
// and does nothing, so one showing closes once.
void UIController::CloseOwn(const Ref<UI::Popup>& popup) {
  auto it = std::find_if(_backStack.begin(), _backStack.end(),
                         [&](const Entry& e) { return e.popup == popup; });
  if (it == _backStack.end()) return;
  Entry entry = std::move(*it);
  _backStack.erase(it);
  ClosePopup(std::move(entry));
}

// The caller has already taken the entry off _backStack. The popup stays in _closing until the
// hide transition and one more frame have passed, and ShowPopup queues requests for it during that
// time.
void UIController::ClosePopup(Entry entry) {
  Ref<UI::Popup> popup = entry.popup;
  if (!popup) return;  // destroyed while open: nothing left to close
  popup->_closing = true;
  _closing.push_back(popup);
  ReleaseGuard unlock = LockUntilReleased();
  Ref<UIController> self(this);
  auto finish = [self, popup, onClose = std::move(entry.onClose), unlock]() mutable {
    // Input is given back first, so OnHide and the close callback run without this popup's lock,
    // and it is released even if the controller is gone.
    unlock.Run();
    if (!self) return;
    // Removed before the callbacks run, so a close callback may show the same popup again straight
    // away.
    std::erase(self->_closing, popup);
    if (popup) {
      popup->_closing = false;
      popup->OnHide();
      if (onClose) onClose(popup.get());
    }
    // Checked again because OnHide or the close callback may have destroyed the popup.
    if (popup) self->ShowWaiting(popup);
  };
  TweenUtil::HidePopup(popup.get(), [self, popup, finish = std::move(finish)]() mutable {
    if (!self) return;
    // The parent is the popup's holder; the popup's own node stays active inside it.
    if (popup) popup->node()->parent()->SetActive(false);
    self->DelayOneFrame(std::move(finish));
  });
}

// Shows the oldest waiting request for this popup. If three confirmations are requested in a row,
// the first shows, the second follows when it closes, and the third stays in _waiting until the
// second closes.
void UIController::ShowWaiting(const Ref<UI::Popup>& popup) {
  auto it = std::find_if(_waiting.begin(), _waiting.end(), [&](const Waiting& w) {
    // A request stores a type, so its name is resolved through _dict to compare nodes.
    auto found = _dict.find(w.type.name);
    return found != _dict.end() && found->second.get() == popup->node();
  });
  if (it == _waiting.end()) return;
  Waiting next = std::move(*it);
  // Taken out before ShowPopup, which may append the request to _waiting again if a close callback
  // has just reopened the popup.
  _waiting.erase(it);
  ShowPopup(next.type, std::move(next.onClose), std::move(next.args));
}

// Decided by where the holder stands now, so popups created under another parent are left where
// they are.
bool UIController::IsDialogHolder(const Node* holder) const {
  const Node* parent = holder ? holder->parent() : nullptr;
  return parent && (parent == commonPopupParent.get() || parent == _dialogLayer.get());
}

void UIController::PlaceDialog(Node* holder) {
  Node* parent = _tutorialRunning && _dialogLayer ? _dialogLayer.get() : commonPopupParent.get();
  // A holder already in the right place is not touched, which keeps its order among its siblings.
  if (parent && holder->parent() != parent) holder->SetParent(parent, false);
}

// Moves existing dialogs, open or not, to the layer for the new state. When a tutorial starts, the
// first pass moves the common holders to the dialog layer and the second finds them in place; when
// it ends, the second pass moves them back.
void UIController::SetTutorialRunning(bool running) {
  _tutorialRunning = running;
  for (Node* parent : {commonPopupParent.get(), _dialogLayer.get()}) {
    if (!parent) continue;
    std::vector<Node*> holders;
    // The children are copied first because PlaceDialog changes the parent's child list.
    for (int i = 0; i < parent->childCount(); ++i) holders.push_back(parent->GetChild(i));
    for (Node* holder : holders) PlaceDialog(holder);
  }
}

// Creates the popup ahead of use without showing it.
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
  // Here the node is deactivated before OnHide, the reverse of the order for screens.
  node->SetActive(false);
  node->GetComponent<UI::Element>()->OnHide();
}

void UIController::Confirm(std::string message, Action onYes, Action onNo) {
  // The arguments are positional: message, yes action, no action.
  ShowPopup<UI::ConfirmPopup>(ViewArgs{std::move(message), std::move(onYes), std::move(onNo)});
}

void UIController::Notify(std::string message, Action onClose) {
  ShowPopup<UI::NotifyPopup>(
      [onClose = std::move(onClose)](UI::Popup*) { ActionUtil::Execute(onClose); },
      ViewArgs{std::move(message), Action()});
}

// Locks are counted: after two calls to Lock, input stays off until the second Unlock.
void UIController::Lock() {
  ++_lockLevel;
  RefreshInput();
}

void UIController::Unlock() {
  // No lower bound, as callers pair every Lock with one Unlock; a stray one is worth a line.
  if (_lockLevel <= 0) Log::Error("UIController::Unlock without a matching Lock.");
  --_lockLevel;
  RefreshInput();
}

// Takes the lock now and ties its return to the guard, so a completion that is dropped with its
// tween still gives the lock back.
ReleaseGuard UIController::LockUntilReleased() {
  Lock();
  Ref<UIController> self(this);
  return ReleaseGuard([self] {
    if (self) self->Unlock();
  });
}

bool UIController::InputEnabled() const {
  return _lockLevel <= 0;
}

void UIController::RefreshInput() {
  if (!eventSystem) return;
  // An overlay that stands above the input lock must stay usable, so it keeps the event system on
  // whatever the lock count.
  bool enabled = InputEnabled() || Covered();
  if (eventSystem->enabled() != enabled) eventSystem->SetEnabled(enabled);
}

Node* UIController::LayerNode(UILayer layer) const {
  switch (layer) {
    case UILayer::Screens:
      return screenParent.get();
    case UILayer::Popups:
      return popupParent.get();
    case UILayer::CommonPopups:
      return commonPopupParent.get();
    case UILayer::Notices:
      // Notices have no parent field of their own; they are cloned beside their template, so its
      // parent is the layer.
      return errorTextPrefab ? errorTextPrefab->parent() : nullptr;
    case UILayer::TutorialDialogs:
      return _dialogLayer.get();
    case UILayer::Ads:
      return _adLayer.get();
    default:
      return nullptr;
  }
}

void UIController::AddOverlay(UILayer layer, Node* node, Action onBack) {
  if (!node) return;
  // Keeps one entry per node. Adding a node again moves it to the end, which puts it on top within
  // its layer.
  RemoveOverlay(node);
  _overlays.push_back({layer, node, std::move(onBack)});
  RefreshInput();
}

// Drops the entry for `node` along with those whose node was destroyed; null drops just the
// latter. If nothing covers the UI afterwards, the actions held by WhenUncovered run in the order
// they were added.
void UIController::RemoveOverlay(Node* node) {
  std::erase_if(_overlays, [&](const Overlay& o) { return !o.node || o.node.get() == node; });
  RefreshInput();
  if (!Covered() && !_whenUncovered.empty()) {
    std::vector<Action> waiting;
    // Swapped out first, since an action may call WhenUncovered or RemoveOverlay and so change the
    // member list during the loop.
    waiting.swap(_whenUncovered);
    for (Action& action : waiting) ActionUtil::Execute(action);
  }
}

// The result points into _overlays and is valid only until that list changes.
const UIController::Overlay* UIController::TopOverlay() const {
  const Overlay* top = nullptr;
  for (const Overlay& o : _overlays) {
    if (!o.node || !o.node->activeInHierarchy()) continue;
    // On equal layers the later entry wins: of two active overlays on Ads, the one added second is
    // returned.
    if (!top || !IsAbove(top->layer, o.layer)) top = &o;
  }
  return top;
}

bool UIController::DialogsShowing() const {
  if (!_dialogLayer) return false;
  for (int i = 0; i < _dialogLayer->childCount(); ++i)
    if (_dialogLayer->GetChild(i)->activeSelf()) return true;
  return false;
}

// Raises the answer step by step: screens, an open popup, a dialog on the tutorial layer, then an
// overlay if it is strictly above what was found so far.
UILayer UIController::TopLayer() const {
  UILayer top = UILayer::Screens;
  if (!_backStack.empty()) top = UILayer::Popups;
  if (DialogsShowing()) top = UILayer::TutorialDialogs;
  if (const Overlay* o = TopOverlay(); o && IsAbove(o->layer, top)) top = o->layer;
  return top;
}

// Only the topmost active overlay is considered; one on a layer under the input lock does not
// count as a cover.
bool UIController::Covered() const {
  const Overlay* o = TopOverlay();
  return o && !LayerInfo(o->layer).underInputLock;
}

// Runs the action at once when nothing covers the UI, otherwise keeps it for RemoveOverlay. Update
// calls that each frame, so hiding the overlay's node is enough to release it.
void UIController::WhenUncovered(Action action) {
  if (!action) return;
  if (!Covered()) {
    action();
    return;
  }
  _whenUncovered.push_back(std::move(action));
}

void UIController::OnBackKey() {
  const Overlay* overlay = TopOverlay();
  // If a popup or dialog is above the overlay, the layers differ and the key goes to Back instead.
  // Otherwise the overlay takes the key, and no popup beneath it closes.
  if (overlay && TopLayer() == overlay->layer) {
    if (LayerInfo(overlay->layer).underInputLock && !InputEnabled()) return;
    // A copy: the handler may remove its own overlay.
    Action onBack = overlay->onBack;
    ActionUtil::Execute(onBack);
    return;
  }
  if (InputEnabled()) Back();
}

void UIController::FadeIn(Action onSuccess) {
  if (!fadeLayer) {
    // Without a fade layer the callback still runs, so a screen switch that waits on it goes
    // ahead.
    ActionUtil::Execute(onSuccess);
    return;
  }
  fadeLayer->SetEnabled(true);
  Ref<Image> layer = fadeLayer;
  TweenUtil::AlphaImage(layer.get(), 1, 0, UIConfig::ScreenFadeTime, &Easings::Linear,
                        [layer, onSuccess = std::move(onSuccess)] {
                          // Disabled once transparent, so that the full-screen image does not stay
                          // over the UI.
                          if (layer) layer->SetEnabled(false);
                          ActionUtil::Execute(onSuccess);
                        });
}

void UIController::FadeOut(Action onSuccess) {
  if (!fadeLayer) {
    ActionUtil::Execute(onSuccess);
    return;
  }
  // Unlike FadeIn, this leaves the layer enabled and opaque at the end, to hide the switch until
  // FadeIn clears it.
  fadeLayer->SetEnabled(true);
  TweenUtil::AlphaImage(fadeLayer.get(), 0, 1, UIConfig::ScreenFadeTime, &Easings::Linear,
                        std::move(onSuccess));
}

void UIController::FadeOutFadeIn(Action onSwitch) {
  Ref<UIController> self(this);
  FadeOut([self, onSwitch = std::move(onSwitch)] {
    ActionUtil::Execute(onSwitch);
    // The switch callback may destroy the controller, so the reference is checked after it.
    if (self) self->FadeIn(nullptr);
  });
}

// The hide transitions all start in this one call, top popup first. Each holds its own lock, so
// input returns when the last has finished.
void UIController::CloseAllPopups() {
  while (!_backStack.empty()) Back();
}

// Closes the top popup, or asks whether to quit when none is open. It does not look at the input
// lock; OnBackKey does that for the key.
void UIController::Back() {
  // A popup destroyed while open has nothing left to close: it does not count.
  while (!_backStack.empty() && !_backStack.back().popup) _backStack.pop_back();
  if (_backStack.empty()) {
    AskToQuit();
    return;
  }
  Entry top = std::move(_backStack.back());
  // Removed before ClosePopup starts, so code that runs during the close sees a stack without this
  // popup.
  _backStack.pop_back();
  ClosePopup(std::move(top));
}

void UIController::AskToQuit() {
  Confirm(
      Localize::Text(LocalizeKeys::QuitConfirm), [] { Application::Quit(); }, nullptr);
}

void UIController::NotifyText(std::string text, bool moveUp) {
  if (!errorTextPrefab) {
    Log::Error("UIController has no notice template; the notice \"" + text + "\" is not shown.");
    return;
  }
  Node* copy = UIUtil::Clone(errorTextPrefab.get(), errorTextPrefab->parent());
  if (!copy) return;
  // Qualified because inside this class the plain name means the method.
  if (auto* notice = copy->GetComponent<::ak::NotifyText>()) {
    notice->Show(text, moveUp);
  } else {
    Log::Error("The notice template has no NotifyText component.");
  }
  copy->SetActive(true);
}

// Calls nest: the first fades the overlay in and the last HideLoading fades it out. After two
// shows and one hide the level is 1 and the overlay stays. Each call also takes one input lock,
// which its HideLoading returns.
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
  // Overlays whose node went away or was hidden since the last frame.
  RemoveOverlay(nullptr);
  // Read straight from Input, not through the event system, so the key arrives even while that is
  // disabled; OnBackKey applies the lock itself.
  if (Input::GetBackKeyUp()) OnBackKey();
  // Turns the icon only while the overlay is at least partly visible, including during its fades.
  if (loadingLayer && loadingLayer->alpha > 0 && loadingIcon) {
    Vec3 euler = loadingIcon->localEulerAngles();
    euler.z += kSpinnerDegreesPerSecond * Time::deltaTime();
    loadingIcon->SetLocalEulerAngles(euler);
  }
}

void UIController::OnDestroy() {
  // The canvases the layers stand on.
  if (_dialogLayer) Destroy(_dialogLayer->parent());
  if (_adLayer) Destroy(_adLayer->parent());
}

}  // namespace ak
