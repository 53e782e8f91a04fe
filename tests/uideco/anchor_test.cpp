// Anchor: every anchor type against the main camera at 16:9 and at a tall phone's 19.5:9, the
// camera's own position, and what happens with no camera at all.
#include "ui/anchor.h"

#include <gtest/gtest.h>

#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/render/camera.h"
#include "support/log_capture.h"

namespace ak {
namespace {

TEST(Anchor, PinsToTheCameraEdgesAtEitherAspect) {
  struct Screen {
    Vec2 size;
    float halfWidth;  // 5 × aspect
  };
  const Screen screens[] = {{{1280, 720}, 5 * 16.0f / 9}, {{1560, 720}, 5 * 19.5f / 9}};
  const Vec3 cam{1, 2, -10};
  const Vec3 start{3, 4, 7};
  struct Case {
    AnchorType type;
    int dx, dy;  // -1: left / bottom edge, 1: right / top edge, 0: keep
  };
  const Case cases[] = {{AnchorType::None, 0, 0},        {AnchorType::Left, -1, 0},
                        {AnchorType::Right, 1, 0},       {AnchorType::Top, 0, 1},
                        {AnchorType::Bottom, 0, -1},     {AnchorType::TopLeft, -1, 1},
                        {AnchorType::TopRight, 1, 1},    {AnchorType::BottomLeft, -1, -1},
                        {AnchorType::BottomRight, 1, -1}};
  for (const Screen& screen : screens) {
    HeadlessWorld world;
    world.SetScreenSize(screen.size);
    Node* camNode = Node::Create("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition(cam);
    camNode->AddComponent<Camera>();
    // Under a moved parent, so the world position is what gets set.
    Node* parent = Node::Create("Decor");
    parent->SetLocalPosition({-2, 1, 0});
    for (const Case& c : cases) {
      Node* n = Node::Create("Flag", parent);
      n->SetPosition(start);
      n->AddComponent<Anchor>()->AnchorType = c.type;
      world.Step();
      Vec3 p = n->position();
      float x = c.dx == 0 ? start.x : cam.x + c.dx * screen.halfWidth;
      float y = c.dy == 0 ? start.y : cam.y + c.dy * 5.0f;
      EXPECT_NEAR(p.x, x, 1e-4) << screen.size.x << " type " << static_cast<int>(c.type);
      EXPECT_NEAR(p.y, y, 1e-4) << screen.size.x << " type " << static_cast<int>(c.type);
      EXPECT_NEAR(p.z, start.z, 1e-4);
    }
  }
}

TEST(Anchor, PlacesOnceWhenItStarts) {
  HeadlessWorld world;
  Node* camNode = Node::Create("Main Camera");
  camNode->SetTag("MainCamera");
  camNode->AddComponent<Camera>();
  Node* n = Node::Create("Flag");
  n->AddComponent<Anchor>()->AnchorType = AnchorType::Right;
  world.Step();
  const float right = n->position().x;
  EXPECT_NEAR(right, 5 * 16.0f / 9, 1e-4);
  n->SetPosition({0, 0, 0});  // moved by play: stays where play put it
  world.StepFrames(3);
  EXPECT_EQ(n->position().x, 0);
}

TEST(Anchor, WithoutACameraSaysSoAndStaysPut) {
  HeadlessWorld world;
  test::LogCapture log;
  Node* n = Node::Create("Flag");
  n->SetPosition({3, 4, 0});
  n->AddComponent<Anchor>()->AnchorType = AnchorType::TopLeft;
  world.Step();
  EXPECT_EQ(n->position(), (Vec3{3, 4, 0}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Flag"), std::string::npos);
}

}  // namespace
}  // namespace ak
