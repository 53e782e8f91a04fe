// The event system through what handlers receive: which target a touch hits, when a click is
// delivered, what switches input off, drags and their effect on a press, several pointers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"
#include "support/log_capture.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using test::DragProbe;
using test::EventLog;
using test::PressProbe;
using test::UiTestWorld;

class EventSystemTest : public ::testing::Test {
 protected:
  template <class P = PressProbe>
  P* AddTarget(const std::string& name, Vec2 center, Vec2 size, Node* parent = nullptr) {
    Image* image = ui.AddImage(name, center, size, parent);
    P* probe = image->node()->AddComponent<P>();
    probe->log = &log;
    return probe;
  }
  Button* AddButton(const std::string& name, Vec2 center, Vec2 size, int* clicks,
                    Node* parent = nullptr) {
    Image* image = ui.AddImage(name, center, size, parent);
    Button* b = image->node()->AddComponent<Button>();
    b->targetGraphic = image;
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Press(Vec2 at, int id = 0) { ui.world.PressPointer(ui.Screen(at), id); }
  void Move(Vec2 at, int id = 0) { ui.world.MovePointer(ui.Screen(at), id); }
  void Release(Vec2 at, int id = 0) { ui.world.ReleasePointer(ui.Screen(at), id); }
  void Frame() { ui.world.Step(); }

  UiTestWorld ui;
  EventLog log;
};

TEST_F(EventSystemTest, TopmostRaycastTargetWins) {
  AddTarget("back", {0, 0}, {400, 400});
  AddTarget("front", {50, 0}, {100, 100});
  // Over both: a label (not a target by default) and an image that is no target.
  ui.AddRect("label", {50, 0}, {300, 300})->AddComponent<Text>()->text = "hello";
  ui.AddImage("glass", {50, 0}, {300, 300})->raycastTarget = false;

  struct {
    Vec2 at;
    const char* expected;
  } cases[] = {{{50, 0}, "front:down"}, {{-100, 0}, "back:down"}, {{300, 0}, nullptr}};
  for (const auto& c : cases) {
    log.clear();
    Press(c.at);
    Frame();
    Release(c.at);
    Frame();
    if (c.expected) {
      ASSERT_FALSE(log.empty()) << c.at.x;
      EXPECT_EQ(log[0], c.expected);
    } else {
      EXPECT_TRUE(log.empty()) << c.at.x;
    }
  }
}

TEST_F(EventSystemTest, RaycastHonoursRotationAndScale) {
  // A 200 x 20 bar turned upright: it covers a tall strip, not a wide one.
  PressProbe* bar = AddTarget("bar", {0, 0}, {200, 20});
  bar->node()->SetLocalEulerAngles({0, 0, 90});
  // A 20 x 20 dot at 300 scaled up five times: 100 x 100 on screen.
  PressProbe* dot = AddTarget("dot", {300, 0}, {20, 20});
  dot->node()->SetLocalScale({5, 5, 1});
  UISystem& uiSystem = ui.world.engine().GetSystem<UISystem>();
  auto hitName = [&](Vec2 at) {
    Graphic* g = uiSystem.Raycast(ui.Screen(at));
    return g ? g->node()->name() : std::string("-");
  };
  EXPECT_EQ(hitName({0, 90}), "bar");
  EXPECT_EQ(hitName({90, 0}), "-");
  EXPECT_EQ(hitName({340, 40}), "dot");
  EXPECT_EQ(hitName({360, 0}), "-");

  // Scaled to nothing (a popup at the start of its scale-in): it catches no touch.
  dot->node()->SetLocalScale({0, 0, 1});
  EXPECT_EQ(hitName({300, 0}), "-");
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
  int clicksA = 0, clicksB = 0;
  AddButton("a", {-200, 0}, {100, 100}, &clicksA);
  AddButton("b", {200, 0}, {100, 100}, &clicksB);

  ui.Tap({-200, 0});
  EXPECT_EQ(clicksA, 1);

  // Press on a, release on b: neither clicks.
  Press({-200, 0});
  Frame();
  Release({200, 0});
  Frame();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);

  // Wandering off and back (no drag handler here) still clicks once.
  Press({-200, 0});
  Frame();
  Move({0, 0});
  Frame();
  Move({-210, 10});
  Release({-210, 10});
  Frame();
  EXPECT_EQ(clicksA, 2);

  // A child graphic bubbles to the button above it.
  ui.AddImage("icon", {0, 0}, {20, 20}, Node::FindInScene("a"));
  ui.Tap({-200, 0});
  EXPECT_EQ(clicksA, 3);
}

TEST_F(EventSystemTest, SwitchesThatStopAClick) {
  int clicks = 0;
  Node* panel = ui.AddRect("panel", {0, 0}, {600, 600});
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  Button* button = AddButton("ok", {0, 0}, {100, 100}, &clicks, panel);

  struct Case {
    const char* name;
    void (*apply)(Button*, CanvasGroup*, EventSystem*);
  } cases[] = {
      {"button not interactable",
       [](Button* b, CanvasGroup*, EventSystem*) { b->interactable = false; }},
      {"group not interactable",
       [](Button*, CanvasGroup* g, EventSystem*) { g->interactable = false; }},
      {"group lets touches through",
       [](Button*, CanvasGroup* g, EventSystem*) { g->blocksRaycasts = false; }},
      {"event system disabled",
       [](Button*, CanvasGroup*, EventSystem* e) { e->SetEnabled(false); }},
      {"button disabled", [](Button* b, CanvasGroup*, EventSystem*) { b->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    c.apply(button, group, ui.eventSystem);
    ui.Tap({0, 0});
    EXPECT_EQ(clicks, 0) << c.name;
    // Put everything back and check the button works again.
    button->interactable = true;
    button->SetEnabled(true);
    group->interactable = true;
    group->blocksRaycasts = true;
    ui.eventSystem->SetEnabled(true);
    ui.Tap({0, 0});
    EXPECT_EQ(clicks, 1) << c.name;
    clicks = 0;
  }
}

TEST_F(EventSystemTest, GroupThatLetsTouchesThroughRevealsTheTargetBelow) {
  AddTarget("under", {0, 0}, {400, 400});
  Node* overlay = ui.AddRect("overlay", {0, 0}, {400, 400});
  overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  AddTarget("over", {0, 0}, {400, 400}, overlay);
  ui.Tap({0, 0});
  EXPECT_EQ(log, (EventLog{"under:down", "under:up", "under:click"}));
}

TEST_F(EventSystemTest, DragOnAHandlerOfItsOwnKeepsThePress) {
  // Like the battle's touch region: one component takes press, drag, release and click.
  DragProbe* region = AddTarget<DragProbe>("region", {0, 0}, {1280, 720});
  Press({0, 0});
  Frame();
  Move({4, 0});  // under the 10 px threshold: no drag yet
  Frame();
  Move({30, 0});
  Frame();
  Move({30, 25});
  Frame();
  Release({30, 25});
  Frame();
  EXPECT_EQ(log, (EventLog{"region:down", "region:begin", "region:drag", "region:drag", "region:up",
                           "region:click", "region:end"}));
  ASSERT_EQ(region->deltas.size(), 2u);
  EXPECT_EQ(region->deltas[0], (Vec2{26, 0}));
  EXPECT_EQ(region->deltas[1], (Vec2{0, 25}));
}

TEST_F(EventSystemTest, DragTakenByAParentCancelsThePressBeneath) {
  DragProbe* list = AddTarget<DragProbe>("list", {0, 0}, {800, 300});
  AddTarget("cell", {0, 0}, {100, 100}, list->node());
  Press({0, 0});
  Frame();
  Move({-40, 0});
  Frame();
  Release({-40, 0});  // still over the cell, but the list took the press
  Frame();
  EXPECT_EQ(log, (EventLog{"cell:down", "cell:up", "list:begin", "list:drag", "list:end"}));
}

TEST_F(EventSystemTest, TurningInputOffEndsPressesInFlight) {
  AddTarget<DragProbe>("region", {0, 0}, {1280, 720});
  Press({0, 0});
  Frame();
  Move({50, 0});
  Frame();
  ui.eventSystem->SetEnabled(false);
  Frame();
  EXPECT_EQ(log,
            (EventLog{"region:down", "region:begin", "region:drag", "region:up", "region:end"}));

  // The release that comes while input is off is dropped; a fresh press later works.
  log.clear();
  Release({50, 0});
  Frame();
  ui.eventSystem->SetEnabled(true);
  Frame();
  EXPECT_TRUE(log.empty());
  ui.Tap({0, 0});
  EXPECT_EQ(log, (EventLog{"region:down", "region:up", "region:click"}));
}

TEST_F(EventSystemTest, ClickHandlerThatLocksInputStopsTheRestOfTheFrame) {
  int clicks = 0;
  Button* b = AddButton("lock", {0, 0}, {100, 100}, &clicks);
  b->onClick.AddListener([this] { ui.eventSystem->SetEnabled(false); });
  ui.world.PressPointer(ui.Screen({0, 0}));
  ui.world.ReleasePointer(ui.Screen({0, 0}));
  ui.world.PressPointer(ui.Screen({0, 0}));
  ui.world.ReleasePointer(ui.Screen({0, 0}));
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointersAreTrackedSeparately) {
  AddTarget<DragProbe>("region", {0, 0}, {1280, 720});
  int clicks = 0;
  AddButton("skill", {500, -250}, {100, 100}, &clicks);
  Press({0, 0}, 0);  // holding the battlefield
  Frame();
  Press({500, -250}, 1);  // a second finger taps a skill
  Release({500, -250}, 1);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ui.world.engine().GetSystem<UISystem>().IsPointerPressed(0));
  Release({0, 0}, 0);
  Frame();
  EXPECT_EQ(log, (EventLog{"region:down", "region:up", "region:click"}));
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  int clicks = 0;
  Button* b = AddButton("bad", {0, 0}, {100, 100}, &clicks);
  b->onClick.AddListener([] { throw std::runtime_error("boom"); });
  test::LogCapture capture;
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("'bad'"), std::string::npos);
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 2);
}

TEST(EventSystemNone, WithoutAnEventSystemNothingIsDelivered) {
  HeadlessWorld world;
  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Node* n = Node::Create("b", canvas);
  RectTransform::Of(n)->SetAnchoredPosition({});
  n->AddComponent<Image>();
  int clicks = 0;
  n->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  world.PressPointer({640, 360});
  world.ReleasePointer({640, 360});
  world.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
}  // namespace ak
