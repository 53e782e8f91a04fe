// World sprites in the draw list: drawing order (sorting order, then creation order), what is
// left out, the geometry a quad carries, the presenter hand-off, the list built only once asked
// for, and the screen size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "support/log_capture.h"

namespace ak {
namespace {

class WorldDraw : public ::testing::Test {
 protected:
  WorldDraw() {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
  }

  SpriteRenderer* AddSprite(const std::string& name, int sortingOrder, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(name, 100, 100);
    r->sortingOrder = sortingOrder;
    return r;
  }

  // Sprite names of the world quads in drawing order.
  std::vector<std::string> Drawn() {
    std::vector<std::string> names;
    for (const DrawCommand& c : list().commands())
      if (c.layer == DrawLayer::World) names.push_back(c.sprite->name);
    return names;
  }
  const DrawList& list() { return world.drawList(); }

  HeadlessWorld world;
};

TEST_F(WorldDraw, OrderIsSortingOrderThenCreationOrder) {
  AddSprite("a", 2);
  AddSprite("b", 0);
  SpriteRenderer* c = AddSprite("c", 1);
  AddSprite("d", 0);
  AddSprite("e", -1);
  world.Step();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"e", "b", "d", "c", "a"}));

  // Changing the order at run time takes effect on the next frame.
  c->sortingOrder = 5;
  world.Step();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"e", "b", "d", "a", "c"}));
}

TEST_F(WorldDraw, HiddenThingsAreLeftOutAndComeBackInTheirPlace) {
  SpriteRenderer* a = AddSprite("a", 0);
  SpriteRenderer* b = AddSprite("b", 0);
  SpriteRenderer* c = AddSprite("c", 0);
  SpriteRenderer* d = AddSprite("d", 0);
  SpriteRenderer* e = AddSprite("e", 0);
  Node* parent = Node::Create("parent");
  AddSprite("child", 0, parent);

  a->SetEnabled(false);
  b->node()->SetActive(false);
  c->sprite = nullptr;
  d->color.a = 0;
  parent->SetActive(false);
  world.Step();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"e"}));

  // A destroyed renderer leaves the list for good (destroys run at the end of the frame).
  Destroy(e->node());
  world.Step();
  world.Step();
  EXPECT_TRUE(Drawn().empty());

  // Re-enabled renderers keep their creation place, not the place they came back in.
  b->node()->SetActive(true);
  parent->SetActive(true);
  a->SetEnabled(true);
  world.Step();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b", "child"}));
}

TEST_F(WorldDraw, QuadCarriesScreenGeometryTintAndFlip) {
  // 1280 x 720 with orthographic size 5: 72 pixels per world unit.
  Node* n = Node::Create("archer");
  n->SetLocalPosition({1, 2, 0});
  n->SetLocalScale({2, 1, 1});
  n->SetLocalEulerAngles({0, 0, 30});
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Create("archer", 200, 100, {0.5f, 0}, 100);
  r->color = {1, 0.5f, 0.25f, 0.8f};
  r->flipX = true;
  world.Step();

  auto quads = list().QuadsOf("archer");
  ASSERT_EQ(quads.size(), 1u);
  const DrawCommand& q = *quads[0];
  EXPECT_EQ(q.kind, DrawKind::Quad);
  EXPECT_FLOAT_EQ(q.position.x, 640 + 72);
  EXPECT_FLOAT_EQ(q.position.y, 360 + 144);
  EXPECT_FLOAT_EQ(q.size.x, 144);  // 2 world units
  EXPECT_FLOAT_EQ(q.size.y, 72);
  EXPECT_EQ(q.scale, (Vec2{2, 1}));
  EXPECT_FLOAT_EQ(q.rotation, 30);
  EXPECT_EQ(q.pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(q.color, (Color{1, 0.5f, 0.25f, 0.8f}));
  EXPECT_TRUE(q.flipX);
  EXPECT_FALSE(q.flipY);

  // Unrotated, the bounds are the scaled size standing on the pivot.
  n->SetLocalEulerAngles({});
  world.Step();
  Rect b = list().QuadsOf("archer")[0]->Bounds();
  EXPECT_FLOAT_EQ(b.x, 712 - 144);
  EXPECT_FLOAT_EQ(b.y, 504);
  EXPECT_FLOAT_EQ(b.width, 288);
  EXPECT_FLOAT_EQ(b.height, 72);
}

TEST_F(WorldDraw, NoCameraNoWorldSprites) {
  AddSprite("a", 0);
  Destroy(Camera::main()->node());
  world.Step();
  world.Step();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(WorldDraw, PresenterGetsEveryFrameAndTheLastListStays) {
  AddSprite("a", 0);
  std::vector<size_t> sizes;
  world.engine().GetSystem<RenderSystem>().SetPresenter(
      [&](const DrawList& l) { sizes.push_back(l.size()); });
  world.StepFrames(3);
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 1}));

  // A presenter that throws is logged; the frame and the kept list go on.
  test::LogCapture log;
  world.engine().GetSystem<RenderSystem>().SetPresenter(
      [](const DrawList&) { throw std::runtime_error("device lost"); });
  world.Step();
  EXPECT_EQ(list().QuadsOf("a").size(), 1u);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("device lost"), std::string::npos);
}

// With no presenter nothing reads the list until someone asks: frames build none, the first ask
// builds it from the scene as it stands, and from then on every frame builds it again.
TEST_F(WorldDraw, WithoutAPresenterTheListIsBuiltOnlyOnceAsked) {
  struct CountingLayer : IScreenLayer {
    int builds = 0;
    int layerOrder() const override { return 0; }
    void AppendDraw(DrawList&) override { ++builds; }
  } layer;
  RenderSystem& render = world.engine().GetSystem<RenderSystem>();
  render.Add(&layer);
  AddSprite("a", 0);
  world.StepFrames(5);
  EXPECT_EQ(layer.builds, 0);
  EXPECT_EQ(list().QuadsOf("a").size(), 1u);
  EXPECT_EQ(layer.builds, 1);
  list();
  EXPECT_EQ(layer.builds, 1) << "asked again in the same frame: the same list";
  AddSprite("b", 1);
  world.StepFrames(2);
  EXPECT_EQ(layer.builds, 3);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b"}));
  render.Remove(&layer);
}

TEST(Display, HeadlessWorldSetsTheScreenSize) {
  HeadlessWorld world;
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  world.SetScreenSize({2340, 1080});
  EXPECT_EQ(Screen::size(), (Vec2{2340, 1080}));
  EXPECT_EQ(world.screenSize(), (Vec2{2340, 1080}));

  test::LogCapture log;
  world.SetScreenSize({0, 500});
  EXPECT_EQ(Screen::size(), (Vec2{2340, 1080}));
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace ak
