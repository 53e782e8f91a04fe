// TabManager: tab selection, gates and one-shot actions.
#include "ui/tab_manager.h"

#include <utility>

#include "platform/core/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace ak {

// Keeps one tab selected and shows its page, header state and extra nodes. A header click enters
// through OnHeaderClick, where a gate may hold it, while Start and direct calls go straight to
// Switch. Switch hides the other tabs, shows the chosen one, then runs the lasting callback and
// after it the one-shot action. Gates and one-shot actions are looked up by Name.
void Tab::SetActive(bool active) {
  if (Node* page = Content.get()) {
    if (!page->activeSelf()) page->SetActive(true);
    CanvasGroup* group = page->GetComponent<CanvasGroup>();
    if (!group) group = page->AddComponent<CanvasGroup>();
    group->interactable = active;
    group->alpha = active ? 1.f : 0.f;
    group->blocksRaycasts = active;
  }
  // The selected tab's header cannot be clicked again.
  if (Button) Button->interactable = !active;
  for (const Ref<Node>& other : Others)
    if (other && other->activeSelf() != active) other->SetActive(active);
}

void TabManager::Init() {
  Ref<TabManager> self(this);
  for (size_t i = 0; i < TabList.size(); ++i) {
    Tab& tab = TabList[i];
    if (tab.Name.empty() && tab.Content) tab.Name = tab.Content->name();
    if (tab.Button) {
      // The index is captured rather than a pointer, because growing TabList may move its
      // elements.
      tab.Button->onClick.AddListener([self, i] {
        if (self) self->OnHeaderClick(i);
      });
    }
  }
}

void TabManager::OnHeaderClick(size_t index) {
  if (index >= TabList.size()) return;
  const int target = static_cast<int>(index);
  if (!TabList[index].CheckCondition) {
    Switch(target);
    return;
  }
  Ref<TabManager> self(this);
  // A copy: the gate may replace itself while it runs.
  Tab::Gate gate = TabList[index].CheckCondition;
  gate([self, target] {
    if (self) self->Switch(target);
  });
}

void TabManager::Start() {
  if (SwitchDefaultOnStart) Switch(DefaultTab);
}

void TabManager::Switch(int index) {
  if (index < 0 || index >= static_cast<int>(TabList.size())) return;
  // Set before the callbacks run, so currentTab() already gives the new tab inside them.
  _currentTab = index;
  // The rest are hidden first, so a node that two tabs list in Others ends up active when either
  // is selected.
  for (int i = 0; i < static_cast<int>(TabList.size()); ++i)
    if (i != index) TabList[i].SetActive(false);
  Tab& selected = TabList[index];
  selected.SetActive(true);
  if (_onSwitch) _onSwitch(selected);
  auto once = _switchOnceDict.find(selected.Name);
  if (once != _switchOnceDict.end()) {
    // Taken out of the map before it runs, so the action can register another for the same tab
    // without losing it.
    Action action = std::move(once->second);
    _switchOnceDict.erase(once);
    if (action) action();
  }
}

Tab* TabManager::GetTab(const std::string& tabName) {
  for (Tab& tab : TabList)
    if (tab.Name == tabName) return &tab;
  return nullptr;
}

const Tab* TabManager::currentTab() const {
  return _currentTab >= 0 && _currentTab < static_cast<int>(TabList.size()) ? &TabList[_currentTab]
                                                                            : nullptr;
}

void TabManager::SetOnSwitch(std::function<void(const Tab&)> onSwitch) {
  _onSwitch = std::move(onSwitch);
}

void TabManager::OnSwitchOnce(const std::string& tabName, Action action) {
  // A second action for the same tab replaces the one still waiting.
  _switchOnceDict[tabName] = std::move(action);
}

void TabManager::SetCondition(const std::string& tabName, Tab::Gate checkCondition) {
  if (Tab* tab = GetTab(tabName)) tab->CheckCondition = std::move(checkCondition);
}

}  // namespace ak
