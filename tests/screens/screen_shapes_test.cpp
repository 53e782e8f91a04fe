// Every screen shape from a 4:3 tablet to a 19.5:9 phone: the battle keeps the tower and the
// archers in view, the backdrop and the arrows' leaving area cover the whole view, and the play
// screen's corner controls stay on screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "battle/gameplay.h"
#include "battle/player_controller.h"
#include "platform/core/node.h"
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

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapes,
                         ::testing::Values(Shape{"tablet4by3", 1024, 768},
                                           Shape{"reference16by9", 1280, 720},
                                           Shape{"phone19p5by9", 2340, 1080},
                                           Shape{"phone20by9", 2400, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ak::test
