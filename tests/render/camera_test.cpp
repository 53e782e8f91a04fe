// The orthographic camera: screen/world conversions at 16:9 and 19.5:9, and which camera is
// the main one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/render/camera.h"

namespace ak {
namespace {

struct ConversionCase {
  const char* name;
  Vec2 screen;  // window size in pixels
  Vec3 eye;     // camera position
  float aspect;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase. Failure output then shows the case name.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CameraConversion, CentreAndCornersMapToTheVisibleBox) {
  const ConversionCase& c = GetParam();
  HeadlessWorld world;
  world.SetScreenSize(c.screen);
  Node* n = Node::Create("cam");
  n->SetLocalPosition(c.eye);
  Camera* cam = n->AddComponent<Camera>();

  EXPECT_NEAR(cam->aspect(), c.aspect, 1e-5);
  // The camera still has its initial orthographic size, which counts as half the visible height.
  // The 16:9 case therefore spans 5 units up and down and 16 / 9 * 5 = 8.89 units to each side of
  // the eye.
  float halfH = 5, halfW = c.aspect * 5;
  struct {
    Vec2 screen;
    Vec2 world;
  } points[] = {
      {c.screen * 0.5f, {c.eye.x, c.eye.y}},
      {{0, 0}, {c.eye.x - halfW, c.eye.y - halfH}},
      {c.screen, {c.eye.x + halfW, c.eye.y + halfH}},
      {{c.screen.x, 0}, {c.eye.x + halfW, c.eye.y - halfH}},
      {{0, c.screen.y}, {c.eye.x - halfW, c.eye.y + halfH}},
  };
  // The z given to ScreenToWorldPoint is a distance from the camera: with the eye at z = -10, a
  // depth of 10 lands on z = 0. Converting back must return both the pixel and that depth.
  for (const auto& p : points) {
    Vec3 w = cam->ScreenToWorldPoint({p.screen.x, p.screen.y, 10});
    EXPECT_NEAR(w.x, p.world.x, 1e-4) << p.screen.x << "," << p.screen.y;
    EXPECT_NEAR(w.y, p.world.y, 1e-4) << p.screen.x << "," << p.screen.y;
    EXPECT_NEAR(w.z, c.eye.z + 10, 1e-5);
    Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, p.screen.x, 1e-2);
    EXPECT_NEAR(back.y, p.screen.y, 1e-2);
    EXPECT_NEAR(back.z, 10, 1e-5);
  }

  // A smaller orthographic size zooms in around the centre.
  cam->orthographicSize = 2.5f;
  // In the phone case the eye is at y = -1, so the top edge is now at -1 + 2.5 = 1.5, where it was
  // 4 before.
  Vec3 corner = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
  EXPECT_NEAR(corner.y, c.eye.y + 2.5f, 1e-4);
}

// The last argument turns each case into a test name suffix. GoogleTest accepts only letters,
// digits and underscores there, hence "19_5" for 19.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraConversion,
    ::testing::Values(ConversionCase{"wide16x9", {1280, 720}, {0, 0, -10}, 16.0f / 9.0f},
                      ConversionCase{"phone19_5x9", {2340, 1080}, {3, -1, -10}, 19.5f / 9.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMain, TaggedFirstThenFirstEnabled) {
  HeadlessWorld world;
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* plain = Node::Create("plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), plain);

  Node* taggedNode = Node::Create("tagged");
  taggedNode->SetTag("MainCamera");
  Camera* tagged = taggedNode->AddComponent<Camera>();
  Camera* plain2 = Node::Create("plain2")->AddComponent<Camera>();
  // The tag outranks creation order, as "plain" is older and still enabled.
  EXPECT_EQ(Camera::main(), tagged);

  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  plain->node()->SetActive(false);
  EXPECT_EQ(Camera::main(), plain2);

  // Back on, the earlier cameras win again: "first" is creation order.
  plain->node()->SetActive(true);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
  // The immediate form takes effect without a frame step, so the next line can already expect the
  // fallback to "plain".
  DestroyImmediate(taggedNode);
  EXPECT_EQ(Camera::main(), plain);
}

}  // namespace
}  // namespace ak
