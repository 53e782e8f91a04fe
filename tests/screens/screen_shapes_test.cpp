// Every screen shape from a 4:3 tablet to a 20:9 phone: the battle keeps the tower and the
// archers in view, the backdrop and the arrows' leaving area cover the whole view, and every
// control of the play screen is whole on screen and covers no enemy striking the tower on any
// lane, so a touch there aims.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/enemy_controller.h"
#include "battle/gameplay.h"
#include "battle/player_controller.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "screens_fixture.h"

namespace ak::test {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

class ScreenShapes : public ScreensTest, public ::testing::WithParamInterface<Shape> {
 protected:
  // Whether `inner` lies within `outer`, to a pixel.
  static bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 &&
           inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }
  // The screen rect of the first quad of `sprite` ({} when none is drawn).
  Rect Drawn(const std::string& sprite) {
    auto quads = world.drawList().QuadsOf(sprite);
    return quads.empty() ? Rect{} : quads.front()->Bounds();
  }
};

TEST_P(ScreenShapes, TheTowerArchersAndControlsStayInAViewTheFieldCovers) {
  const Shape& shape = GetParam();
  Display& display = world.engine().GetSystem<Display>();
  display.SetSize(shape.width, shape.height);
  Unlock* cell = Cell(1);
  cell->backGround = content.stages.backgrounds.front();
  StartBattle(cell);

  // At the start, and again after the window is resized to the reference shape mid-battle.
  for (Shape now : {shape, Shape{"resized", 1280, 720}}) {
    SCOPED_TRACE(now.name);
    display.SetSize(now.width, now.height);
    Frame();
    const Rect screen{0, 0, static_cast<float>(now.width), static_cast<float>(now.height)};
    EXPECT_TRUE(Within(screen, Drawn(cell->backGround->name))) << "the backdrop covers the screen";
    EXPECT_TRUE(Within(Drawn("tower/intact"), screen));
    for (const auto& archer : Battle()->players) {
      Vec3 at = Camera::main()->WorldToScreenPoint(archer->node()->position());
      EXPECT_TRUE(Within({at.x, at.y, 0, 0}, screen)) << archer->name();
    }
    for (const char* control : {"ui/pause", "ui/hp_bar_back", "ui/coin", "ui/skill_ice", "ui/lock"})
      EXPECT_TRUE(Within(Drawn(control), screen)) << control;

    // The leaving area is the view: an arrow anywhere on screen is still in the battle.
    Node* backdrop = Node::FindInScene("Background");
    ASSERT_TRUE(backdrop);
    Aabb area = backdrop->GetComponent<BoxCollider2D>()->WorldShapeNow().Bounds();
    Vec3 low = Camera::main()->WorldToScreenPoint({area.minX, area.minY, 0});
    Vec3 high = Camera::main()->WorldToScreenPoint({area.maxX, area.maxY, 0});
    EXPECT_NEAR(low.x, 0, 1);
    EXPECT_NEAR(low.y, 0, 1);
    EXPECT_NEAR(high.x, now.width, 1);
    EXPECT_NEAR(high.y, now.height, 1);
  }
}

TEST_P(ScreenShapes, NoControlCoversAnEnemyStrikingTheTowerOnAnyLane) {
  const Shape& shape = GetParam();
  world.engine().GetSystem<Display>().SetSize(shape.width, shape.height);
  StartBattle(Cell(1));
  Frame();
  const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  // Everything the play screen draws: its controls (the touch region is clear, so not drawn).
  std::vector<Rect> controls;
  for (const DrawCommand& c : world.drawList().commands())
    if (c.layer == DrawLayer::Canvas) controls.push_back(c.Bounds());
  ASSERT_GE(controls.size(), 10u);
  for (const Rect& control : controls)
    EXPECT_TRUE(Within(control, screen)) << control.x << "," << control.y << " " << control.width;

  // The biggest kind, walked up to the tower on each lane until it strikes.
  EnemyTemplate biggest;
  for (const EnemyTemplate& kind : content.enemies)
    if (!biggest || kind->sprite->worldSize().y > biggest->sprite->worldSize().y) biggest = kind;
  const Vec3 genPoint = Battle()->GenPoint->position();
  for (float lane : Battle()->enemyPositions) {
    SCOPED_TRACE(testing::Message() << "lane " << lane);
    Node* node =
        Resources::Instantiate(*world.engine().resources().LoadPrefab(biggest->prefab), nullptr);
    node->SetPosition({content.field.towerX - 2, genPoint.y + lane, 0});
    auto* enemy = node->GetComponent<EnemyController>();
    ASSERT_GE(Until([&] { return enemy->isAttack; }, 10), 0) << "it never reached the tower";
    auto quads = world.drawList().QuadsOf(enemy->SpriteRenderer->sprite->name);
    ASSERT_FALSE(quads.empty());
    const Rect body = quads.front()->Bounds();
    EXPECT_TRUE(Within(body, screen));
    for (const Rect& control : controls)
      EXPECT_FALSE(Overlap(body, control)) << "a control at " << control.x << "," << control.y;
    Destroy(node);
    Frame();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapes,
                         ::testing::Values(Shape{"tablet4by3", 1024, 768},
                                           Shape{"reference16by9", 1280, 720},
                                           Shape{"phone19p5by9", 2340, 1080},
                                           Shape{"phone20by9", 2400, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ak::test
