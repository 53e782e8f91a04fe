// The frame-driven decorations: sine bobbing and pulsing over a few frames (wrap included),
// rotation rates, and all of them standing still while the game is paused.
#include <gtest/gtest.h>

#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "ui/rotate.h"
#include "ui/sin_move.h"
#include "ui/sin_scale.h"

namespace ak {
namespace {

TEST(SinMove, BobsAboutItsOriginFrameByFrame) {
  HeadlessWorld world;
  Node* node = Node::Create("Cloud");
  node->SetLocalPosition({5, 2, 1});
  SinMove* move = node->AddComponent<SinMove>();
  move->maxMove = {0, 10, 0};

  // Frames of 0.1 s advance the angle by π/4. Each frame shows the angle reached before it, so
  // the first frame is at the origin, 0.2 s later the top, then origin, bottom, origin; the
  // ninth frame has wrapped past 2π and the tenth goes on where the second was.
  const float offsets[] = {0,           7.0710678f, 10,          7.0710678f, 0,
                           -7.0710678f, -10,        -7.0710678f, 0,          7.0710678f};
  for (int frame = 0; frame < 10; ++frame) {
    world.Step(0.1f);
    Vec3 p = node->localPosition();
    EXPECT_NEAR(p.y, 2 + offsets[frame], 1e-4) << "frame " << frame + 1;
    EXPECT_EQ(p.x, 5) << "frame " << frame + 1;
    EXPECT_EQ(p.z, 1) << "frame " << frame + 1;
  }
  EXPECT_LT(move->angle, move->round);
}

TEST(SinScale, PulsesEveryAxisAboutItsScale) {
  HeadlessWorld world;
  Node* node = Node::Create("Star");
  node->SetLocalScale({2, 3, 1});
  node->AddComponent<SinScale>();

  const float offsets[] = {0, 0.0707107f, 0.1f, 0.0707107f, 0, -0.0707107f, -0.1f};
  for (int frame = 0; frame < 7; ++frame) {
    world.Step(0.1f);
    Vec3 s = node->localScale();
    EXPECT_NEAR(s.x, 2 + offsets[frame], 1e-5) << "frame " << frame + 1;
    EXPECT_NEAR(s.y, 3 + offsets[frame], 1e-5) << "frame " << frame + 1;
    EXPECT_NEAR(s.z, 1 + offsets[frame], 1e-5) << "frame " << frame + 1;
  }
}

TEST(Rotate, TurnsByItsRatesAndKeepsAnglesInOneTurn) {
  HeadlessWorld world;
  Node* node = Node::Create("Wheel");
  Rotate* rotate = node->AddComponent<Rotate>();
  rotate->x = 10;
  rotate->z = -90;
  world.StepFrames(4, 0.25f);
  EXPECT_NEAR(node->localEulerAngles().x, 10, 1e-4);
  EXPECT_NEAR(node->localEulerAngles().y, 0, 1e-4);
  EXPECT_NEAR(node->localEulerAngles().z, 270, 1e-4);  // -90 is a quarter turn clockwise

  Node* still = Node::Create("Still");
  still->SetLocalEulerAngles({0, 0, 30});
  still->AddComponent<Rotate>();
  world.StepFrames(4, 0.25f);
  EXPECT_EQ(still->localEulerAngles(), (Vec3{0, 0, 30}));
}

TEST(Decorations, StandStillWhileTheGameIsPaused) {
  HeadlessWorld world;
  Node* bob = Node::Create("Bob");
  bob->AddComponent<SinMove>()->maxMove = {0, 10, 0};
  Node* pulse = Node::Create("Pulse");
  pulse->AddComponent<SinScale>();
  Node* wheel = Node::Create("Wheel");
  wheel->AddComponent<Rotate>()->z = 90;
  world.StepFrames(3, 0.1f);
  Time::SetTimeScale(0);
  // A frame shows the angle the previous frame reached; from the next one on nothing moves.
  world.Step(0.1f);
  const Vec3 position = bob->localPosition();
  const Vec3 scale = pulse->localScale();
  const Vec3 euler = wheel->localEulerAngles();
  world.StepFrames(20, 0.1f);
  EXPECT_EQ(bob->localPosition(), position);
  EXPECT_EQ(pulse->localScale(), scale);
  EXPECT_EQ(wheel->localEulerAngles(), euler);

  Time::SetTimeScale(1);
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_NE(bob->localPosition(), position);
  EXPECT_NE(wheel->localEulerAngles(), euler);
}

}  // namespace
}  // namespace ak
