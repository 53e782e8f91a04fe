// UIUtil's clones: a copy lands on its template node's rect as the scene left it, keeps the
// template's active state (waking only when activated), and nodes not built from a template are
// refused with a line.
#include "ui/ui_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "support/log_capture.h"
#include "ui/ui_framework_templates.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

// Builds a coloured badge from a registered prefab, clones it by path or from an existing node,
// and reads the results back from the draw list. The prefab callback ties a wake probe on the
// badge to the fixture's log, so the tests see when a copy wakes as well as where it is drawn.
// Draw checks follow a world step; the wake check reads the log straight after activation.
class WakeProbe : public Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void Awake() override {
    // The prefab sets log after AddComponent returns, so an Awake run inside that call finds null
    // and records nothing.
    if (log) log->push_back("awake");
  }
};

class UiUtilTest : public ::testing::Test {
 protected:
  UiUtilTest() {
    world.world.engine().resources().RegisterPrefab("Test/Badge", [this](Node* parent) {
      Image* image = UIBuild::Panel("Badge", parent, {100, 40}, {}, {1, 0.8f, 0.2f, 1});
      image->node()->AddComponent<WakeProbe>()->log = &log;
      return image->node();
    });
  }
  std::vector<Rect> BadgeBounds() {
    std::vector<Rect> out;
    // Badges are picked out by red and green, compared exactly because both sides use the same
    // literals, 1 and 0.8f.
    for (const DrawCommand& c : world.drawList().commands())
      if (c.color.r == 1 && c.color.g == 0.8f) out.push_back(c.Bounds());
    return out;
  }

  test::UiTestWorld world;
  std::vector<std::string> log;
};

TEST_F(UiUtilTest, ACloneLandsOnItsTemplateNodeAsTheSceneLeftIt) {
  Node* holder = world.AddRect("holder", {0, 0}, {600, 400});
  Node* original = UIUtil::Clone("Test/Badge", holder);
  ASSERT_NE(original, nullptr);
  // Moved, re-anchored, resized, pivoted, scaled and turned after it was built.
  RectTransform* rt = RectTransform::Of(original);
  // Anchors from 0 to 0.5 across the 600-wide holder give 300 of stretched width, and the size
  // delta adds 20: 320 before scaling.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0.5f, 0});
  rt->SetPivot({0, 1});
  rt->SetSizeDelta({20, 60});
  rt->SetAnchoredPosition({30, 90});
  original->SetLocalScale({1.5f, 1.5f, 1});
  original->SetLocalEulerAngles({0, 0, 15});

  Node* copy = UIUtil::Clone(original, holder);
  ASSERT_NE(copy, nullptr);
  world.world.Step();
  std::vector<Rect> bounds = BadgeBounds();
  ASSERT_EQ(bounds.size(), 2u);
  EXPECT_NEAR(bounds[1].x, bounds[0].x, 1e-3f);
  EXPECT_NEAR(bounds[1].y, bounds[0].y, 1e-3f);
  EXPECT_NEAR(bounds[1].width, bounds[0].width, 1e-3f);
  EXPECT_NEAR(bounds[1].height, bounds[0].height, 1e-3f);

  // A copy of the copy works the same way.
  EXPECT_NE(UIUtil::Clone(copy, holder), nullptr);
}

TEST_F(UiUtilTest, AnInactiveTemplateGivesAnInactiveCopyThatWakesWhenActivated) {
  Node* original = UIUtil::Clone("Test/Badge", world.canvasNode);
  original->SetActive(false);
  // Drops anything logged while building the original, so the empty check below speaks for the
  // copy alone.
  log.clear();
  Node* copy = UIUtil::Clone(original, world.canvasNode);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(log.empty());
  world.world.Step();
  EXPECT_TRUE(BadgeBounds().empty());
  copy->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"awake"}));
  world.world.Step();
  // The original is still inactive, so the one badge drawn is the copy.
  EXPECT_EQ(BadgeBounds().size(), 1u);
}

TEST_F(UiUtilTest, NodesNotBuiltFromATemplateAndUnknownPathsAreRefused) {
  test::LogCapture capture;
  Node* plain = world.AddRect("plain", {0, 0}, {10, 10});
  EXPECT_EQ(UIUtil::Clone(plain, world.canvasNode), nullptr);
  EXPECT_EQ(UIUtil::Clone(nullptr, world.canvasNode), nullptr);
  EXPECT_EQ(UIUtil::Clone("Test/Nothing", world.canvasNode), nullptr);
  auto errors = capture.Errors();
  // One error for each refused call, in call order, so index 2 is the unknown path.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("'plain'"), std::string::npos);
  EXPECT_EQ(errors[2], "Prefab not found: Test/Nothing");
}

}  // namespace
}  // namespace ak
