// TabManager: a tab switcher. Each Tab has a header button, a content page and further nodes
// that show only while it is selected; a gate may hold a switch back until it allows it, and a
// one-shot action may wait for a tab's next selection. Pages are never deactivated: a hidden
// page is made transparent and untouchable through its group-alpha control.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/view_args.h"

namespace ak {

class Button;
class Node;

struct Tab {
  using Gate = std::function<void(Action allow)>;

  Ref<ak::Button> Button;  // the header; null: none
  Ref<Node> Content;       // the page; null: none
  std::string Name;        // key of the tab; empty at start: the content node's name
  std::vector<Ref<Node>> Others;
  Gate CheckCondition;  // run on a header click; calls `allow` to let the switch happen

  void SetActive(bool active);
};

class ITabManager {
 public:
  virtual void SetOnSwitch(std::function<void(const Tab&)> onSwitch) = 0;
  virtual void OnSwitchOnce(const std::string& tabName, Action action) = 0;
  virtual void SwitchDefaultTab() = 0;
  virtual void SetCondition(const std::string& tabName, Tab::Gate checkCondition) = 0;

 protected:
  ~ITabManager() = default;
};

class TabManager : public Component, public ITabManager {
 public:
  std::vector<Tab> TabList;
  int32_t DefaultTab = 0;
  bool SwitchDefaultOnStart = true;

  // Names the tabs and wires their headers; runs when the manager is created.
  void Init();
  // Selects the tab at `index`; an index outside the list is ignored.
  void Switch(int index);
  // The first tab of that name, or null.
  Tab* GetTab(const std::string& tabName);
  // The selected tab, or null before the first switch.
  const Tab* currentTab() const;

  void SetOnSwitch(std::function<void(const Tab&)> onSwitch) override;
  void OnSwitchOnce(const std::string& tabName, Action action) override;
  void SwitchDefaultTab() override { Switch(DefaultTab); }
  void SetCondition(const std::string& tabName, Tab::Gate checkCondition) override;

 protected:
  void Awake() override { Init(); }
  void Start() override;

 private:
  void OnHeaderClick(size_t index);

  int _currentTab = -1;  // index into TabList
  std::function<void(const Tab&)> _onSwitch;
  std::map<std::string, Action> _switchOnceDict;
};

}  // namespace ak
