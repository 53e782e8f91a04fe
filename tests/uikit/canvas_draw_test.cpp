// The canvas in the draw list: after the world, in hierarchy order, with images (plain, sprite,
// filled, aspect-kept), text runs, group alpha, and nothing hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "uikit/ui_test_world.h"

namespace ak {
namespace {

using test::UiTestWorld;

SpritePtr Art(const std::string& name, int w = 64, int h = 64) {
  return Sprite::Create(name, w, h);
}

// Sprite names (or "text:<string>") of the canvas commands in drawing order.
std::vector<std::string> CanvasOrder(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawCommand& c : list.commands()) {
    if (c.layer != DrawLayer::Canvas) continue;
    out.push_back(c.kind == DrawKind::Text ? "text:" + c.text : c.sprite ? c.sprite->name : "?");
  }
  return out;
}

TEST(CanvasDraw, WorldFirstThenCanvasInHierarchyOrder) {
  UiTestWorld ui;
  Node* cam = Node::Create("cam");
  cam->AddComponent<Camera>();
  // Created after the canvas, drawn before it anyway.
  auto* r = Node::Create("ground")->AddComponent<SpriteRenderer>();
  r->sprite = Art("ground");
  r->sortingOrder = 100;

  Image* panel = ui.AddImage("panel", {0, 0}, {400, 300});
  panel->sprite = Art("panel");
  Image* icon = ui.AddImage("icon", {0, 0}, {50, 50}, panel->node());
  icon->sprite = Art("icon");
  Text* caption = ui.AddRect("caption", {0, 0}, {200, 40}, panel->node())->AddComponent<Text>();
  caption->text = "Stage 1";
  Image* top = ui.AddImage("top", {0, 0}, {10, 10});
  top->sprite = Art("top");
  ui.world.Step();

  const DrawList& list = ui.drawList();
  ASSERT_GE(list.size(), 1u);
  EXPECT_EQ(list[0].layer, DrawLayer::World);
  EXPECT_EQ(list[0].sprite->name, "ground");
  EXPECT_EQ(CanvasOrder(list), (std::vector<std::string>{"panel", "icon", "text:Stage 1", "top"}));

  // Raising the icon to the last sibling of the panel draws it over the caption.
  icon->node()->SetAsLastSibling();
  ui.world.Step();
  EXPECT_EQ(CanvasOrder(ui.drawList()),
            (std::vector<std::string>{"panel", "text:Stage 1", "icon", "top"}));
}

TEST(CanvasDraw, ImageGeometryFillAndAspect) {
  UiTestWorld ui({2560, 1440});  // scale 2
  Image* bar = ui.AddImage("bar", {100, -50}, {300, 20});
  bar->sprite = Art("hp");
  bar->color = {0.2f, 1, 0.2f, 1};
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = FillOrigin::Right;
  bar->SetFillAmount(0.25f);

  Image* dial = ui.AddImage("dial", {-200, 0}, {80, 80});
  dial->sprite = Art("cooldown");
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillOrigin = FillOrigin::Top;
  dial->fillClockwise = false;
  dial->SetFillAmount(1.7f);  // clamped

  Image* portrait = ui.AddImage("portrait", {0, 200}, {200, 100});
  portrait->sprite = Art("hero", 50, 100);  // tall picture in a wide rect
  portrait->preserveAspect = true;
  // Enveloping instead covers the rect, overflowing it on the two other sides.
  Image* tallCover = ui.AddImage("tallCover", {0, -200}, {200, 100});
  tallCover->sprite = Art("banner", 50, 100);
  tallCover->envelope = true;
  Image* wideCover = ui.AddImage("wideCover", {200, -200}, {200, 200});
  wideCover->sprite = Art("backdrop", 160, 90);
  wideCover->envelope = true;
  ui.world.Step();

  const DrawCommand* hp = ui.drawList().QuadsOf("hp").at(0);
  EXPECT_EQ(hp->kind, DrawKind::FilledQuad);
  EXPECT_EQ(hp->fillMethod, FillMethod::Horizontal);
  EXPECT_EQ(hp->fillOrigin, FillOrigin::Right);
  EXPECT_FLOAT_EQ(hp->fillAmount, 0.25f);
  EXPECT_EQ(hp->color, (Color{0.2f, 1, 0.2f, 1}));
  EXPECT_FLOAT_EQ(hp->position.x, 1280 + 200);  // screen centre + 100 units x 2
  EXPECT_FLOAT_EQ(hp->position.y, 720 - 100);
  EXPECT_EQ(hp->size, (Vec2{600, 40}));

  const DrawCommand* cd = ui.drawList().QuadsOf("cooldown").at(0);
  EXPECT_EQ(cd->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(cd->fillOrigin, FillOrigin::Top);
  EXPECT_FALSE(cd->fillClockwise);
  EXPECT_FLOAT_EQ(cd->fillAmount, 1);

  const DrawCommand* hero = ui.drawList().QuadsOf("hero").at(0);
  EXPECT_EQ(hero->kind, DrawKind::Quad);
  EXPECT_EQ(hero->size, (Vec2{100, 200}));  // 50 x 100 units, centred in the rect
  EXPECT_EQ(hero->Bounds().center(), (Vec2{1280, 720 + 400}));
  const DrawCommand* tall = ui.drawList().QuadsOf("banner").at(0);
  EXPECT_EQ(tall->size, (Vec2{400, 800}));  // 200 x 400 units over the 200 x 100 rect
  EXPECT_EQ(tall->Bounds().center(), (Vec2{1280, 720 - 400}));
  const DrawCommand* wide = ui.drawList().QuadsOf("backdrop").at(0);
  EXPECT_NEAR(wide->size.x, 400 * 16.0f / 9.0f, 1e-3f);  // 355.6 x 200 units over 200 x 200
  EXPECT_FLOAT_EQ(wide->size.y, 400);

  // An empty fill shows nothing.
  bar->SetFillAmount(0);
  ui.world.Step();
  EXPECT_TRUE(ui.drawList().QuadsOf("hp").empty());
}

TEST(CanvasDraw, TextRunCarriesItsRectSizeColourAlignmentAndWrap) {
  UiTestWorld ui({2340, 1080});  // scale 1.5, canvas 1560 x 720
  Node* n = ui.AddRect("kills", {0, 300}, {240, 60});
  n->SetLocalScale({1.2f, 1.2f, 1});
  Text* t = n->AddComponent<Text>();
  t->text = "3/20";
  t->fontSize = 32;
  t->color = {1, 0.9f, 0, 1};
  t->alignment = TextAlignment::MiddleRight;
  t->wrap = false;
  ui.world.Step();

  auto runs = ui.drawList().TextRuns();
  ASSERT_EQ(runs.size(), 1u);
  const DrawCommand& run = *runs[0];
  EXPECT_EQ(run.text, "3/20");
  EXPECT_FLOAT_EQ(run.fontSize, 48);
  EXPECT_EQ(run.color, (Color{1, 0.9f, 0, 1}));
  EXPECT_EQ(run.alignment, TextAlignment::MiddleRight);
  EXPECT_FALSE(run.wrap);
  EXPECT_FLOAT_EQ(run.scale.x, 1.2f);
  Rect b = run.Bounds();
  EXPECT_NEAR(b.center().x, 1170, 1e-3);
  EXPECT_NEAR(b.center().y, 540 + 450, 1e-3);
  EXPECT_NEAR(b.width, 240 * 1.5f * 1.2f, 1e-3);
  EXPECT_EQ(ui.drawList().FindText("3/20"), runs[0]);
  EXPECT_EQ(ui.drawList().FindText("3/21"), nullptr);
}

TEST(CanvasDraw, GroupAlphaMultipliesDownTheSubtree) {
  UiTestWorld ui;
  Node* popup = ui.AddRect("popup", {0, 0}, {400, 400});
  CanvasGroup* outer = popup->AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  Node* inner = ui.AddRect("inner", {0, 0}, {200, 200}, popup);
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* icon = ui.AddImage("icon", {0, 0}, {50, 50}, inner);
  icon->sprite = Art("icon");
  icon->color.a = 0.8f;
  Text* label = ui.AddRect("label", {0, 0}, {50, 50}, popup)->AddComponent<Text>();
  label->text = "OK";
  ui.world.Step();

  EXPECT_FLOAT_EQ(ui.drawList().QuadsOf("icon").at(0)->color.a, 0.2f);
  EXPECT_FLOAT_EQ(ui.drawList().FindText("OK")->color.a, 0.5f);

  // A disabled group counts for nothing; a group at zero hides its whole subtree.
  outer->SetEnabled(false);
  ui.world.Step();
  EXPECT_FLOAT_EQ(ui.drawList().QuadsOf("icon").at(0)->color.a, 0.4f);
  outer->SetEnabled(true);
  outer->alpha = 0;
  ui.world.Step();
  EXPECT_TRUE(CanvasOrder(ui.drawList()).empty());
}

TEST(CanvasDraw, InactiveDisabledAndEmptyThingsAreAbsent) {
  UiTestWorld ui;
  Image* a = ui.AddImage("a", {0, 0}, {10, 10});
  a->sprite = Art("a");
  Image* b = ui.AddImage("b", {0, 0}, {10, 10});
  b->sprite = Art("b");
  Image* bChild = ui.AddImage("bChild", {0, 0}, {10, 10}, b->node());
  bChild->sprite = Art("bChild");
  Image* c = ui.AddImage("c", {0, 0}, {10, 10});
  c->sprite = Art("c");
  ui.AddRect("empty", {0, 0}, {10, 10})->AddComponent<Text>();  // no string: nothing to show
  Image* clear = ui.AddImage("clear", {0, 0}, {10, 10});
  clear->sprite = Art("clear");
  clear->color = Color::Clear();  // an invisible touch region
  Image* plain = ui.AddImage("plain", {0, 0}, {10, 10});
  plain->color = {0, 0, 0, 0.5f};  // no sprite: a solid rectangle

  a->SetEnabled(false);
  b->node()->SetActive(false);
  ui.world.Step();
  EXPECT_EQ(CanvasOrder(ui.drawList()), (std::vector<std::string>{"c", "?"}));
  EXPECT_EQ(ui.drawList()[1].sprite, nullptr);
  EXPECT_EQ(ui.drawList()[1].color, (Color{0, 0, 0, 0.5f}));

  // The whole canvas switched off draws nothing.
  ui.canvasNode->SetActive(false);
  ui.world.Step();
  EXPECT_TRUE(ui.drawList().empty());
}

}  // namespace
}  // namespace ak
