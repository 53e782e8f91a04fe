// The developer panel: its buttons, its log collector and how it is built.
#include "devpanel/dev_element.h"

#include <atomic>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/user_data_service.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"
#include "ui/ui_layers.h"
#include "ui/ui_util.h"

namespace ak {
namespace {

const Color kPanelColor{0.08f, 0.08f, 0.1f, 0.85f};
const Color kButtonColor{0.35f, 0.35f, 0.42f, 1};
const Vec2 kButtonSize{280, 54};
// Distance between the centres of neighbouring buttons: 54 units of height plus a gap of 8.
constexpr float kButtonStep = 62;
constexpr float kFirstButtonY = 210;

// The flag lives inside the function, so it exists from the first call on, whatever the order in
// which globals are set up. It is atomic, so Enable and Available may run on different threads.
std::atomic<bool>& Enabled() {
  static std::atomic<bool> enabled{false};
  return enabled;
}

// Builder registered under ButtonTemplate. It relies on UIBuild::Button making a child named
// "Label" with a Text on it, since the lookup is used without a test.
Node* BuildDevButton(Node* parent) {
  UIButton* button = UIBuild::Button("DevButton", parent, kButtonSize, {}, "", kButtonColor);
  auto* dev = button->node()->AddComponent<DevButton>();
  dev->Text = button->node()->Find("Label")->GetComponent<Text>();
  // The listener holds a Ref, which reads as empty once the component is destroyed, and not the
  // raw pointer.
  Ref<DevButton> ref(dev);
  button->OnClick.AddListener([ref] {
    if (ref) ref->ClickButton();
  });
  return button->node();
}

}  // namespace

// With NDEBUG unset the flag is not consulted, so Enable(false) cannot hide the panel there.
bool DevElement::Available() {
#ifndef NDEBUG
  return true;
#else
  return Enabled().load();
#endif
}

void DevElement::Enable(bool enabled) {
  Enabled() = enabled;
}

DevElement* DevElement::CreateIfAvailable() {
  if (!Available()) return nullptr;
  if (Node* existing = Node::FindInScene("DevPanel")) return existing->GetComponent<DevElement>();
  Resources& resources = Engine::Current().resources();
  // Registering only when nothing loads under that name keeps a template that is already there.
  if (!resources.LoadPrefab(ButtonTemplate))
    resources.RegisterPrefab(ButtonTemplate, BuildDevButton);

  BuildScope build;  // the fields before the panel wakes
  Node* root = Node::Create("DevPanel");
  root->DontDestroyOnLoad();
  root->AddComponent<Canvas>()->sortingOrder = LayerInfo(UILayer::DevPanel).sortingOrder;
  Node* panelNode = UIBuild::Stretched("DevElement", root);
  auto* panel = panelNode->AddComponent<DevElement>();
  Image* list = UIBuild::Panel("ScrollView", panelNode, {320, 480}, {-440, 0}, kPanelColor);
  UIBuild::Pin(list->node(), {0, 0.5f});
  Node* buttons = UIBuild::Box("ButtonParent", list->node(), {300, 460});
  // This copy stays inactive and serves as the pattern AddButton clones. If it could not be made,
  // panel->DevButton stays null and AddButton adds nothing.
  Node* prefab = UIUtil::Clone(ButtonTemplate, panelNode);
  if (prefab) prefab->SetActive(false);
  // The developer panel shows only when switched on for development; its labels stay English.
  UIButton* toggle =
      UIBuild::Button("DevToggle", panelNode, {70, 40}, {-600, -330}, "", kButtonColor);
  toggle->node()->Find("Label")->GetComponent<Text>()->text = "Dev";
  UIBuild::Pin(toggle->node(), UIBuild::BottomLeft);
  Ref<DevElement> ref(panel);
  toggle->OnClick.AddListener([ref] {
    if (ref) ref->Toggle();
  });
  panel->ScrollView = list->node();
  panel->ButtonParent = buttons;
  panel->DevButton = prefab ? prefab->GetComponent<ak::DevButton>() : nullptr;
  // The list starts closed; the toggle is a child of panelNode, not of the list, so it stays
  // visible to open it.
  list->node()->SetActive(false);
  return panel;
}

// _logListener is -1 while unsubscribed. The test keeps a second enable from adding another
// subscription, which would record lines twice and lose the first id.
void DevElement::OnEnable() {
  if (_logListener >= 0) return;
  DevElement* raw = this;
  // The listener only touches the locked accumulator, so it is safe on any thread while the
  // panel lives; OnDisable and OnDestroy take it away.
  _logListener = Log::Subscribe(
      [raw](LogLevel level, const std::string& line) { raw->HandleLog(line, "", level); });
}

void DevElement::OnDisable() {
  Unsubscribe();
}

void DevElement::OnDestroy() {
  Unsubscribe();
}

// Resetting the id makes a repeat call harmless: OnDisable followed by OnDestroy unsubscribes
// once.
void DevElement::Unsubscribe() {
  if (_logListener < 0) return;
  Log::Unsubscribe(_logListener);
  _logListener = -1;
}

// Call order is screen order, as AddButton places a button by how many came before it.
void DevElement::Start() {
  AddButton("ShowLog", [this] { ShowLog(); });
  AddButton("ClearLog", [this] { ClearLog(); });
  OnAddButtons();
}

void DevElement::OnAddButtons() {
  AddButton("UnlockAllStage", [this] { UnlockAllStage(); });
  AddButton("AddGold10000", [this] { AddGold10000(); });
  AddButton("ResetGold", [this] { ResetGold(); });
  AddButton("IncreaseTimescale", [this] { IncreaseTimescale(); });
  AddButton("ResetTimescale", [this] { ResetTimescale(); });
}

void DevElement::Toggle() {
  if (ScrollView) ScrollView->SetActive(!ScrollView->activeSelf());
}

// Clones the inactive pattern under ButtonParent, fills in the copy and only then activates it.
// Returns null when the pattern, the parent or the copy is missing. With autoHide, a press also
// closes the list.
ak::DevButton* DevElement::AddButton(const std::string& text, Action action, bool autoHide) {
  if (!DevButton || !ButtonParent) return nullptr;
  Node* copy = UIUtil::Clone(DevButton->node(), ButtonParent.get());
  if (!copy) return nullptr;
  copy->SetLocalScale(DevButton->node()->localScale());
  copy->SetName(text);
  // Buttons run downwards: the first sits at y = 210, the second at 210 - 62 = 148, the seventh at
  // 210 - 62 x 6 = -162.
  copy->SetLocalPosition(Vec3{0, kFirstButtonY - kButtonStep * _buttonCount, 0});
  ++_buttonCount;
  auto* button = copy->GetComponent<ak::DevButton>();
  if (!button) return nullptr;
  if (button->Text) button->Text->text = text;
  copy->SetActive(true);
  Ref<DevElement> self(this);
  // The list is hidden before the action runs, so an action that shows it again has the last word.
  // `self` guards only the hiding; the action is called either way.
  button->OnClickAction = [self, autoHide, action = std::move(action)] {
    if (autoHide && self && self->ScrollView) self->ScrollView->SetActive(false);
    if (action) action();
  };
  return button;
}

// Keeps the text alone, one line per entry; the stack trace and the level are dropped.
void DevElement::HandleLog(const std::string& logString, const std::string&, LogLevel) {
  std::lock_guard lock(_logMutex);
  _log << logString << '\n';
}

// Returns a copy made under the lock, so the caller can read it while other threads go on logging.
std::string DevElement::log() const {
  std::lock_guard lock(_logMutex);
  return _log.str();
}

// Assigning a fresh stream drops the text and resets the stream's state flags together.
void DevElement::ClearLog() {
  std::lock_guard lock(_logMutex);
  _log = std::ostringstream();
}

void DevElement::UnlockAllStage() {
  UserDataService::Instance().UnlockAll();
}

void DevElement::AddGold10000() {
  UserDataService::Instance().IncreaseCoin(10000);
}

void DevElement::ResetGold() {
  UserDataService::Instance().UpdateInfo(
      [](const std::shared_ptr<UserInfo>& info) { info->Coin = 0; });
}

// Steps add up without an upper limit here: from 1, two presses give 1.5 and then 2.
// ResetTimescale goes back to 1 whatever the count.
void DevElement::IncreaseTimescale() {
  Time::SetTimeScale(Time::timeScale() + TimescaleStep);
}

void DevElement::ResetTimescale() {
  Time::SetTimeScale(1);
}

}  // namespace ak
