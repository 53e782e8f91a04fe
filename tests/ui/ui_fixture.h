// UiFixture: a headless world with the UI framework's templates and a controller built from
// them, plus probe views (two screens, three popups, an element) that write down their
// callbacks, and helpers that read what the frame shows and whether UI input is open.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "localisation/localize.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/headless/headless_world.h"
#include "platform/render/draw_list.h"
#include "platform/system/application.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/element.h"
#include "ui/popup.h"
#include "ui/screen.h"
#include "ui/ui_controller.h"
#include "ui/ui_framework_templates.h"

namespace ak::test {

using Events = std::vector<std::string>;

// Writes "<node name>:<what>" for each view callback.
template <class Base>
class Probe : public Base {
 public:
  Events* events = nullptr;
  void OnCreate() override {
    Base::OnCreate();
    Write("create");
  }
  void OnShow(const ViewArgs& data) override {
    Write("show");
    Base::OnShow(data);
  }
  void OnShowFinish() override { Write("showFinish"); }
  void OnHide() override {
    Write("hide");
    Base::OnHide();
  }
  void Write(const std::string& what) {
    if (events) events->push_back(this->name() + ":" + what);
  }
};

class HomeScreen : public Probe<UI::Screen> {};
class MapScreen : public Probe<UI::Screen> {};
class FirstPopup : public Probe<UI::Popup> {};
class SecondPopup : public Probe<UI::Popup> {};
// Declares its registry name instead of taking the class name.
class RenamedPopup : public Probe<UI::Popup> {
 public:
  static constexpr const char* kViewName = "ShopPopup";
};
class MissingPopup : public Probe<UI::Popup> {};
class TopBar : public Probe<UI::Element> {};

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.01f;

  UiFixture() {
    // The framework's popups read their buttons and questions from the shipped table.
    Localize::Instance().Reset();
    if (auto table = world.engine().resources().LoadText("Localize"))
      Localize::Instance().Init(*table);
    RegisterUIFrameworkTemplates();
    Register<HomeScreen>("Screen/HomeScreen", "HomeScreen");
    Register<MapScreen>("Screen/MapScreen", "MapScreen");
    Register<FirstPopup>("Popup/FirstPopup", "FirstPopup");
    Register<SecondPopup>("Popup/SecondPopup", "SecondPopup");
    Register<RenamedPopup>("Popup/ShopPopup", "ShopPopup");
    Register<TopBar>("Element/TopBar", "TopBar");
    UIController::CreateInstanceIfNot();
    ui = UIController::Current();
  }
  ~UiFixture() override {
    Application::ClearQuitRequest();
    Localize::Instance().Reset();
  }

  // Lets the controller's opening fade-in finish.
  void Settle() { Run(0.5f); }
  // Whole frames of kDt: summing a float step is not exact, so time is counted in frames.
  void Run(float seconds) { world.StepFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
  void Frame() { world.Step(kDt); }
  // Seconds of frames until `event` has been written (-1 when not within `limit`).
  float Until(const std::string& event, float limit = 5) {
    for (int frames = 0; frames * kDt <= limit; ++frames) {
      if (Has(event)) return frames * kDt;
      Frame();
    }
    return -1;
  }
  bool Has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  int IndexOf(const std::string& event) const {
    auto it = std::find(events.begin(), events.end(), event);
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
  }

  // What the latest frame shows.
  const DrawCommand* Shown(const std::string& text) { return world.drawList().FindText(text); }
  // The alpha of the full-screen black of the fades, or -1 when it is not drawn.
  float FadeAlpha() {
    for (const DrawCommand& c : world.drawList().commands()) {
      if (c.kind == DrawKind::Quad && c.layer == DrawLayer::Canvas && !c.sprite && c.color.r == 0 &&
          c.color.g == 0 && c.color.b == 0 && c.size.x >= 1280 && c.size.y >= 720)
        return c.color.a;
    }
    return -1;
  }
  // The popup of class T, created when missing.
  template <class T>
  T* PopupOf() {
    Node* node = ui->GetObject(ViewType::Of<T>(), ui->popupParent.get());
    return node ? node->GetComponent<T>() : nullptr;
  }
  // Presses and releases on the first text run reading `label` (a button's label).
  void Tap(const std::string& label) {
    const DrawCommand* c = Shown(label);
    ASSERT_NE(c, nullptr) << label << " is not on display";
    Vec2 at = c->position;
    world.PressPointer(at);
    world.ReleasePointer(at);
  }
  // Whether pointer events reach the UI at all.
  static bool InputOpen() { return EventSystem::current() != nullptr; }

  HeadlessWorld world;
  Events events;
  UIController* ui = nullptr;

 private:
  template <class V>
  void Register(const std::string& path, const std::string& label) {
    Events* log = &events;
    world.engine().resources().RegisterPrefab(path, [log, label](Node* parent) {
      Node* root = nullptr;
      if constexpr (std::is_base_of_v<UI::Screen, V>) {
        root = UIBuild::Stretched(label, parent);
      } else {
        root = UIBuild::Panel(label, parent, {500, 300}, {}, {0.3f, 0.3f, 0.4f, 1})->node();
      }
      root->AddComponent<V>()->events = log;
      UIBuild::Label("Title", root, {400, 60}, {0, 0}, label, 30);
      return root;
    });
  }
};

}  // namespace ak::test
