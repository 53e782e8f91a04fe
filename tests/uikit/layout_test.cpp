// Rect layout: canvas scaling by height, anchors and stretching, the offsets and pivot views, a
// window resize keeping anchored elements in place, and copying a layout field by field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/ui_util.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using test::UiTestWorld;

// Compares each axis with an absolute tolerance of 1e-3. Both checks are non-fatal, so a mismatch
// still lets the later ones run, and `what` tells which call failed.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// One screen with the canvas it should give. `canvasSize` is `screen` divided by `scale`: 2340 x
// 1080 at 1.5 is 1560 x 720, so the height stays 720 and only the width varies.
struct ScaleCase {
  const char* name;
  Vec2 screen;
  float scale;
  Vec2 canvasSize;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScaleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, ScalesByHeightAndCornerElementsReachTheScreenCorner) {
  const ScaleCase& c = GetParam();
  UiTestWorld ui(c.screen);
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), c.scale);
  ExpectNear(ui.canvas->rect().size(), c.canvasSize, "canvas size");

  // A 100 x 50 badge pinned 20 units inside the top-right corner.
  Node* badge = Node::Create("badge", ui.canvasNode);
  RectTransform* rt = RectTransform::Of(badge);
  rt->SetAnchorMin({1, 1});
  rt->SetAnchorMax({1, 1});
  // With the pivot on the same corner as the anchors, the anchored position is the gap between the
  // two corners. A centred pivot would put the badge's centre 20 units inside, and its right half
  // would stick out by 30.
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({100, 50});
  rt->SetAnchoredPosition({-20, -20});
  badge->AddComponent<Image>();
  ui.world.Step();

  // Fatal, because the next line indexes the first command.
  ASSERT_EQ(ui.drawList().size(), 1u);
  Rect b = ui.drawList()[0].Bounds();
  // Bounds are in screen pixels, so the 20-unit margin grows with the scale: on widePhone the
  // right edge is 2340 - 30 = 2310 and the top edge 1080 - 30 = 1050.
  EXPECT_NEAR(b.x + b.width, c.screen.x - 20 * c.scale, 1e-2);
  EXPECT_NEAR(b.y + b.height, c.screen.y - 20 * c.scale, 1e-2);
  EXPECT_NEAR(b.width, 100 * c.scale, 1e-2);
  EXPECT_NEAR(b.height, 50 * c.scale, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{"reference", {1280, 720}, 1, {1280, 720}},
                                           ScaleCase{"double", {2560, 1440}, 2, {1280, 720}},
                                           ScaleCase{"widePhone", {2340, 1080}, 1.5f, {1560, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayout, StretchFollowsTheParentAndOffsetsAreTheCorners) {
  UiTestWorld ui;
  Node* panel = ui.AddRect("panel", {0, 0}, {400, 200});
  Node* fill = Node::Create("fill", panel);
  RectTransform* rt = RectTransform::Of(fill);
  // The first pair is the inset from the parent's lower-left corner, the second from its
  // upper-right, negative meaning inwards. The width is 400 - 10 - 30 = 360, and the size delta is
  // that minus the parent's 400, or -40.
  rt->Stretch({10, 20}, {-30, -40});

  ExpectNear(rt->size(), {360, 140}, "stretched size");
  ExpectNear(rt->sizeDelta(), {-40, -60}, "size delta");
  ExpectNear(rt->offsetMin(), {10, 20}, "offset min");
  ExpectNear(rt->offsetMax(), {-30, -40}, "offset max");
  auto corners = rt->WorldCorners();
  ExpectNear(corners[0].xy(), {640 - 200 + 10, 360 - 100 + 20}, "lower-left");
  ExpectNear(corners[2].xy(), {640 + 200 - 30, 360 + 100 - 40}, "upper-right");

  // Growing the parent grows the stretched child; its offsets stay.
  RectTransform::Of(panel)->SetSizeDelta({600, 300});
  // The size delta is unchanged, so the new size is 600 - 40 by 300 - 60.
  ExpectNear(rt->size(), {560, 240}, "after growing");
  ExpectNear(rt->offsetMin(), {10, 20}, "offset min kept");
  ExpectNear(rt->WorldCorners()[0].xy(), {640 - 300 + 10, 360 - 150 + 20}, "moved corner");
}

TEST(RectLayout, PivotChangeKeepsTheRectAndMovesTheLocalPosition) {
  UiTestWorld ui;
  Node* n = ui.AddRect("n", {50, 0}, {200, 100});
  RectTransform* rt = RectTransform::Of(n);
  auto before = rt->WorldCorners();
  // The pivot point goes from the centre to the lower-left corner, half the size away: the
  // anchored position drops from (50, 0) by (100, 50) to (-50, -50), while the corners must not
  // move.
  rt->SetPivot({0, 0});
  auto after = rt->WorldCorners();
  for (int i = 0; i < 4; ++i) ExpectNear(after[i].xy(), before[i].xy(), "corner");
  ExpectNear(n->localPosition().xy(), {640 + 50 - 100, 360 - 50}, "pivot point");
  ExpectNear(rt->anchoredPosition(), {-50, -50}, "anchored position");
}

TEST(RectLayout, ResizeKeepsAnchoredChildrenAndMovedNodesInPlace) {
  UiTestWorld ui;
  // Full-screen panel, a button pinned to its bottom-left, a label centred.
  Node* panel = Node::Create("panel", ui.canvasNode);
  RectTransform::Of(panel)->Stretch();
  Node* corner = Node::Create("corner", panel);
  RectTransform* cornerRt = RectTransform::Of(corner);
  cornerRt->SetAnchorMin({0, 0});
  cornerRt->SetAnchorMax({0, 0});
  cornerRt->SetAnchoredPosition({80, 60});
  Node* label = ui.AddRect("label", {0, 0}, {300, 40}, panel);
  // A tween moved the label by its local position; that counts as its anchored position.
  label->SetLocalPosition(label->localPosition() + Vec3{25, -10, 3});

  // No frame is stepped before the checks, so the new layout has to be visible straight after the
  // resize.
  ui.world.SetScreenSize({2340, 1080});  // canvas 1560 x 720

  ExpectNear(RectTransform::Of(panel)->size(), {1560, 720}, "panel follows the canvas");
  ExpectNear(cornerRt->anchoredPosition(), {80, 60}, "corner anchored position");
  ExpectNear(corner->position().xy(), {80, 60}, "corner stays by the corner");
  ExpectNear(RectTransform::Of(label)->anchoredPosition(), {25, -10}, "label anchored position");
  // Node positions are in canvas units, not pixels: the centre is 1560 / 2 = 780, not 2340 / 2.
  ExpectNear(label->position().xy(), {780 + 25, 360 - 10}, "label stays centred");
  // The resize recomputes x and y, but the depth set through the local position must survive it.
  EXPECT_FLOAT_EQ(label->localPosition().z, 3);

  // And back.
  ui.world.SetScreenSize({1280, 720});
  ExpectNear(label->position().xy(), {640 + 25, 360 - 10}, "label back");
}

TEST(RectLayout, ChildrenBuiltBeforeTheCanvasAwakesKeepTheirLayout) {
  HeadlessWorld world;
  world.SetScreenSize({2560, 1440});
  Node* root = nullptr;
  Node* child = nullptr;
  {
    BuildScope build;  // Awake waits until the builder is done
    root = Node::Create("Canvas");
    root->AddComponent<Canvas>();
    child = Node::Create("child", root);
    RectTransform* rt = RectTransform::Of(child);
    rt->SetAnchorMin({1, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetAnchoredPosition({-100, 100});
  }
  // Checked after the block, once `build` has been destroyed and the canvas can awake.
  EXPECT_EQ(root->localPosition(), Vec3{});
  // The 2560-wide screen has scale 2, so the right edge lies at 1280 canvas units and the child at
  // x 1180.
  ExpectNear(child->position().xy(), {1280 - 100, 100}, "anchored to the lower-right");
}

// The layout copy that clones use: its nine fields, set in its order, reproduce the source.
TEST(RectLayout, CopyingTheNineFieldsReproducesTheSource) {
  UiTestWorld ui;
  Node* holder = ui.AddRect("holder", {0, 0}, {800, 400});

  Node* source = Node::Create("source", holder);
  RectTransform* src = RectTransform::Of(source);
  // Separate anchors make the size depend on the parent: they span 0.5 x 0.7 of 800 x 400, or 400
  // x 280, and the size delta turns that into 370 x 320.
  src->SetAnchorMin({0.1f, 0.2f});
  src->SetAnchorMax({0.6f, 0.9f});
  src->SetPivot({0.25f, 0.75f});
  src->SetSizeDelta({-30, 40});
  src->SetAnchoredPosition3D({12, -7, 4});
  source->SetLocalScale({1.5f, 0.5f, 1});
  source->SetLocalEulerAngles({0, 0, 15});

  Node* copy = Node::Create("copy", holder);  // fresh: every field differs from the source
  RectTransform* dst = RectTransform::Of(copy);
  UIUtil::CopyLayout(source, copy);

  EXPECT_EQ(copy->localScale(), source->localScale());
  EXPECT_EQ(copy->localEulerAngles(), source->localEulerAngles());
  ExpectNear(dst->anchorMin(), src->anchorMin(), "anchor min");
  ExpectNear(dst->anchorMax(), src->anchorMax(), "anchor max");
  ExpectNear(dst->pivot(), src->pivot(), "pivot");
  ExpectNear(dst->sizeDelta(), src->sizeDelta(), "size delta");
  ExpectNear(dst->anchoredPosition(), src->anchoredPosition(), "anchored position");
  EXPECT_NEAR(dst->anchoredPosition3D().z, 4, 1e-5);
  // Offsets follow from anchored position, size delta and pivot, so they expose a wrong
  // combination: the minimum x is 12 + 30 * 0.25 = 19.5.
  ExpectNear(dst->offsetMin(), src->offsetMin(), "offset min");
  ExpectNear(dst->offsetMax(), src->offsetMax(), "offset max");
  // Comparable only because both nodes share the same parent; the corners also take in the scale
  // and the 15 degree turn.
  auto a = dst->WorldCorners(), b = src->WorldCorners();
  for (int i = 0; i < 4; ++i) ExpectNear(a[i].xy(), b[i].xy(), "world corner");
}

}  // namespace
}  // namespace ak
