// The horizontal scroll view: normalised position read and written, dragging with the finger
// (clamped at the ends, taking the press from a button under the finger), and the glide.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using test::EventLog;
using test::PressProbe;
using test::UiTestWorld;

// A 600-wide viewport at the canvas centre over an 1800-wide strip: 1200 units hidden.
class ScrollTest : public ::testing::Test {
 protected:
  ScrollTest() {
    Image* view = ui.AddImage("map", {0, 0}, {600, 200});
    view->color = Color::Clear();  // catches touches between the cells
    scroll = view->node()->AddComponent<ScrollRect>();
    scroll->inertia = false;
    Node* strip = Node::Create("content", view->node());
    RectTransform* rt = RectTransform::Of(strip);
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({0, 0.5f});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({1800, 200});
    rt->SetAnchoredPosition({0, 0});
    scroll->content = rt;
    scroll->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    // A stage cell under the finger's starting point.
    Image* cell = ui.AddImage("cell", {0, 0}, {100, 100}, strip);
    RectTransform::Of(cell->node())->SetAnchorMin({0, 0.5f});
    RectTransform::Of(cell->node())->SetAnchorMax({0, 0.5f});
    RectTransform::Of(cell->node())->SetAnchoredPosition({300, 0});
    button = cell->node()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    cell->node()->AddComponent<PressProbe>()->log = &log;
  }

  // Drags horizontally from `from` to `to` (canvas units from the centre) in `steps` frames.
  void Drag(float from, float to, int steps = 4) {
    ui.world.PressPointer(ui.Screen({from, 0}));
    ui.world.Step();
    for (int i = 1; i <= steps; ++i) {
      ui.world.MovePointer(ui.Screen({from + (to - from) * i / steps, 0}));
      ui.world.Step();
    }
    ui.world.ReleasePointer(ui.Screen({to, 0}));
    ui.world.Step();
  }
  float contentLeft() { return scroll->content->WorldCorners()[0].x - (640 - 300); }

  UiTestWorld ui;
  ScrollRect* scroll = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  EventLog log;
  std::vector<float> changes;
};

TEST_F(ScrollTest, NormalisedPositionReadsAndWritesTheContentPlace) {
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  struct {
    float set, expected, left;
  } cases[] = {{0.5f, 0.5f, -600}, {1, 1, -1200}, {2, 1, -1200}, {-1, 0, 0}, {0.25f, 0.25f, -300}};
  for (const auto& c : cases) {
    scroll->SetHorizontalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.expected, 1e-5) << c.set;
    EXPECT_NEAR(contentLeft(), c.left, 1e-3) << c.set;
  }
  // Setting 2 after 1 did not move anything, so it was not reported.
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_NEAR(changes.back(), 0.25f, 1e-5);

  // Content that fits in the viewport has nowhere to go.
  RectTransform::Of(scroll->content->node())->SetSizeDelta({500, 200});
  scroll->SetHorizontalNormalizedPosition(0.7f);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DragMovesWithTheFingerAndCancelsTheButtonBeneath) {
  // The finger starts on the cell (content x 300 = canvas x 0) and moves 300 units left.
  Drag(0, -300);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4);
  EXPECT_NEAR(contentLeft(), -300, 1e-2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log, (EventLog{"cell:down", "cell:up"}));
  EXPECT_FALSE(scroll->dragging());

  // Dragging far past the left end stops at the end.
  Drag(-200, 250);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  Drag(250, -290, 10);
  Drag(250, -290, 10);
  Drag(250, -290, 10);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);

  // A plain tap on the cell still clicks it.
  scroll->SetHorizontalNormalizedPosition(0);
  log.clear();
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (EventLog{"cell:down", "cell:up", "cell:click"}));
}

TEST_F(ScrollTest, FlickGlidesOnInRealTimeAndStopsWithinTheEnds) {
  scroll->inertia = true;
  Time::SetTimeScale(0);  // paused game: the map still glides
  Drag(200, -100, 3);
  float released = scroll->horizontalNormalizedPosition();
  EXPECT_GT(scroll->velocity(), 0);
  ui.world.StepFrames(10);
  float gliding = scroll->horizontalNormalizedPosition();
  EXPECT_GT(gliding, released);
  ui.world.Advance(5);
  EXPECT_EQ(scroll->velocity(), 0);
  float rest = scroll->horizontalNormalizedPosition();
  EXPECT_GE(rest, gliding);
  EXPECT_LE(rest, 1);
  ui.world.StepFrames(5);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), rest);
}

}  // namespace
}  // namespace ak
