/*
 * Builds a static picture out of flat rectangles and text on one canvas, then attaches a component
 * that animates three of its parts. Place puts a fixed-size rect at a point of the parent, Band
 * stretches one across its width, and Solid and Label give the node its look. Nodes are added from
 * back to front, so the order of the calls in BuildTitleScene decides what covers what.
 */
#include "app/title_scene.h"

#include <cmath>
#include <string>

#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace ak {
namespace {

// The sky gradient is made of this many flat strips; the colour steps get coarser with fewer. It
// must stay above 1, because the blend divides by kSkyBands - 1.
constexpr int kSkyBands = 64;

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// A rect anchored at `anchor` of its parent, its centre `offset` canvas units from there.
Node* Place(Node* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  Node* node = Node::Create(name, parent);
  RectTransform* rt = RectTransform::Of(node);
  // With both anchors on the same point the rect doesn't stretch with its parent, so the size
  // delta is its full size.
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(offset);
  return node;
}

// A rect spanning the parent's width between two heights (0..1 of the parent).
Node* Band(Node* parent, const std::string& name, float from, float to) {
  Node* node = Node::Create(name, parent);
  RectTransform* rt = RectTransform::Of(node);
  rt->SetAnchorMin({0, from});
  rt->SetAnchorMax({1, to});
  // Zero offsets put the edges exactly on the anchors, so the band follows the parent's size.
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, 0});
  return node;
}

Image* Solid(Node* node, Color color) {
  Image* image = node->AddComponent<Image>();
  image->color = color;
  // Decoration shouldn't catch the pointer.
  image->raycastTarget = false;
  return image;
}

Text* Label(Node* node, const std::string& text, float size, Color color) {
  Text* label = node->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = TextAlignment::MiddleCenter;
  return label;
}

// Keeps the shapes moving (on real time, so nothing depends on the game clock) and quits on the
// back key.
class TitleMotion : public Component {
 public:
  Ref<Image> dial;
  Ref<Image> bar;
  Ref<Node> banner;

 protected:
  void Update() override {
    if (Input::GetBackKeyUp()) Application::Quit();
    _time += Time::unscaledDeltaTime();
    // The sine is first mapped to 0..1 and then to 0.4..1, so the dial never empties. At time 0 it
    // gives 0.7.
    if (dial) dial->SetFillAmount(0.4f + 0.6f * (0.5f + 0.5f * std::sin(_time * 1.3f)));
    // Grows by 0.2 a second and wraps from full to empty, one round in 5 seconds, starting at
    // 0.55.
    if (bar) bar->SetFillAmount(std::fmod(0.55f + _time * 0.2f, 1.0f));
    // Swings 8 degrees either side of 45, so between 37 and 53.
    if (banner) banner->SetLocalEulerAngles({0, 0, 45 + 8 * std::sin(_time * 2.0f)});
  }

 private:
  float _time = 0;
};

}  // namespace

void BuildTitleScene() {
  Node* cameraNode = Node::Create("Main Camera");
  cameraNode->SetTag("MainCamera");
  Camera* camera = cameraNode->AddComponent<Camera>();
  camera->backgroundColor = {0.10f, 0.14f, 0.26f, 1};

  Node* canvasNode = Node::Create("TitleCanvas");
  canvasNode->AddComponent<Canvas>();

  const Color skyTop{0.16f, 0.27f, 0.52f, 1}, horizon{0.98f, 0.78f, 0.52f, 1};
  for (int i = 0; i < kSkyBands; ++i) {
    // The strips share the height from 0.25 to 1: strip 0 starts at 0.25, strip 63 ends at 1, and
    // each starts where the one below ends, leaving no gap.
    float from = 0.25f + 0.75f * i / kSkyBands, to = 0.25f + 0.75f * (i + 1) / kSkyBands;
    Solid(Band(canvasNode, "Sky" + std::to_string(i), from, to),
          Mix(horizon, skyTop, static_cast<float>(i) / (kSkyBands - 1)));
  }
  // Hills: big tinted squares turned on their corners, half sunk below the ground line.
  Node* farHill = Place(canvasNode, "FarHill", {0.25f, 0.25f}, {0, -60}, {520, 520});
  farHill->SetLocalEulerAngles({0, 0, 45});
  Solid(farHill, {0.33f, 0.55f, 0.36f, 1});
  Node* nearHill = Place(canvasNode, "NearHill", {0.8f, 0.25f}, {0, -120}, {600, 600});
  nearHill->SetLocalEulerAngles({0, 0, 45});
  Solid(nearHill, {0.24f, 0.47f, 0.30f, 1});
  // Added after the hills so that it covers their lower parts; its top edge at 0.25 is the line
  // that the hills, the keep and the gate are anchored to.
  Solid(Band(canvasNode, "Ground", 0, 0.25f), {0.36f, 0.62f, 0.32f, 1});

  // The keep: a wall with battlements.
  Solid(Place(canvasNode, "Keep", {0.14f, 0.25f}, {0, 110}, {150, 220}), {0.55f, 0.53f, 0.5f, 1});
  // The centres fall at x -60, -20, 20 and 60; at 26 wide they leave gaps of 14. A height of 30
  // centred at 235 spans 220 to 250, so they sit right on top of the 220 high wall.
  for (int i = 0; i < 4; ++i)
    Solid(Place(canvasNode, "Battlement" + std::to_string(i), {0.14f, 0.25f},
                {-60 + 40.0f * i, 235}, {26, 30}),
          {0.55f, 0.53f, 0.5f, 1});
  // Centred at half its height, as the wall is, so that it stands on the ground line.
  Solid(Place(canvasNode, "Gate", {0.14f, 0.25f}, {0, 40}, {56, 80}), {0.3f, 0.2f, 0.14f, 1});

  // The same text 5 units right and down, added before the title so that it lies behind it.
  Node* titleShadow = Place(canvasNode, "TitleShadow", {0.5f, 0.62f}, {5, -5}, {1000, 160});
  Label(titleShadow, "Archer Keep", 112, {0.05f, 0.05f, 0.12f, 0.55f});
  Node* title = Place(canvasNode, "Title", {0.5f, 0.62f}, {0, 0}, {1000, 160});
  Label(title, "Archer Keep", 112, {1, 0.97f, 0.9f, 1});
  Node* hint = Place(canvasNode, "Hint", {0.5f, 0.62f}, {0, -110}, {1000, 40});
  // The escaped bytes are a middle dot in UTF-8. The spaces after them matter: a hex escape takes
  // in all hex digits that follow, and the F of F11 is one.
  Label(hint, "Esc quits  \xC2\xB7  F11 full screen  \xC2\xB7  F12 screenshot", 26,
        {1, 1, 1, 0.85f});

  // A cooldown dial: a dim plate and a radial fill sweeping clockwise from the top.
  Solid(Place(canvasNode, "DialPlate", {1, 1}, {-130, -130}, {150, 150}), {0, 0, 0, 0.35f});
  Image* dial =
      Solid(Place(canvasNode, "Dial", {1, 1}, {-130, -130}, {130, 130}), {1, 0.83f, 0.25f, 1});
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillOrigin = FillOrigin::Top;
  dial->fillClockwise = true;
  // Equals TitleMotion's value at time 0, so the dial doesn't jump when the motion starts.
  dial->SetFillAmount(0.7f);

  // A hit-point bar filling from the left.
  Solid(Place(canvasNode, "BarFrame", {0.5f, 0.25f}, {0, -90}, {440, 34}),
        {0.1f, 0.1f, 0.1f, 0.8f});
  // 12 units smaller than the frame each way, which leaves a rim of 6 all round.
  Image* bar =
      Solid(Place(canvasNode, "Bar", {0.5f, 0.25f}, {0, -90}, {428, 22}), {0.9f, 0.25f, 0.2f, 1});
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = FillOrigin::Left;
  bar->SetFillAmount(0.55f);

  // A tinted, turning banner.
  Node* banner = Place(canvasNode, "Banner", {0.5f, 0.25f}, {290, -90}, {44, 44});
  banner->SetLocalEulerAngles({0, 0, 45});
  Solid(banner, {0.75f, 0.2f, 0.55f, 0.9f});

  // Attached last, once the three parts it moves exist.
  auto* motion = canvasNode->AddComponent<TitleMotion>();
  motion->dial = dial;
  motion->bar = bar;
  motion->banner = banner;
}

}  // namespace ak
