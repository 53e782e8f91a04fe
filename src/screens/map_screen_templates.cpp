// The templates of the map screen, its stage cell and the rating and share popups.
#include "screens/map_screen_templates.h"

#include <cmath>
#include <string>

#include "battle/level_generator.h"
#include "battle/unlock.h"
#include "content/content_service.h"
#include "content/content_templates.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/map_screen.h"
#include "screens/rate_popup.h"
#include "screens/share_popup.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

constexpr Color kGrass{0.18f, 0.30f, 0.20f, 1};
constexpr Color kPanel{0.15f, 0.17f, 0.22f, 1};
constexpr Color kOpen{0.85f, 0.55f, 0.2f, 1};
constexpr Color kLocked{0.32f, 0.32f, 0.36f, 1};
constexpr Color kPath{0.62f, 0.52f, 0.36f, 1};
constexpr Color kOk{0.24f, 0.58f, 0.30f, 1};
constexpr Color kQuiet{0.3f, 0.42f, 0.6f, 1};
constexpr Vec2 kCellSize{100, 100};
constexpr float kMapHeight = 560;

template <class V>
void Bind(UIButton* button, V* view, void (V::*member)()) {
  Ref<V> ref(view);
  button->OnClick.AddListener([ref, member] {
    if (ref) (ref.get()->*member)();
  });
}

// A node whose rect origin is its parent's left edge, vertically centred.
Node* LeftAnchored(const std::string& name, Node* parent, Vec2 size) {
  Node* node = UIBuild::Box(name, parent, size);
  RectTransform* rt = RectTransform::Of(node);
  rt->SetAnchorMin({0, 0.5f});
  rt->SetAnchorMax({0, 0.5f});
  rt->SetPivot({0, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  return node;
}

// The stage cell: the unlocked face is the play button with the stage number; the locked face a
// grey tile that catches no press.
Node* BuildCell(Node* parent) {
  Node* cell = UIBuild::Box("Level", parent, kCellSize);
  auto* unlock = cell->AddComponent<Unlock>();
  UIButton* play = UIBuild::Button("UnLock", cell, kCellSize, {}, "", kOpen);
  play->node()->GetComponent<Image>()->sprite = Sprite::Create("ui/cell_open", 100, 100);
  unlock->unLock = play->node();
  unlock->TextNumber = play->node()->Find("Label")->GetComponent<Text>();
  Bind(play, unlock, &Unlock::playLevel);
  Image* locked = UIBuild::Panel("LevelLock", cell, kCellSize, {}, kLocked);
  locked->sprite = Sprite::Create("ui/cell_locked", 100, 100);
  unlock->levelLock = locked->node();
  return cell;
}

// Stepping stones between neighbouring cells, on the builder's sine path.
void BuildPath(Node* parent, const StageBuilderContent& stages) {
  const int last = 68;
  const float w = static_cast<float>(stages.round) * 6.2831855f / static_cast<float>(last);
  for (int n = 0; n < last; ++n) {
    float at = static_cast<float>(n) + 0.5f;
    float x = stages.x1 + (stages.x2 - stages.x1) * at / static_cast<float>(last);
    float y = stages.yMax * std::sin(w * at);
    Image* stone = UIBuild::Panel("Path" + std::to_string(n + 1), parent, {36, 24}, {}, kPath);
    stone->sprite = Sprite::Create("ui/map_path", 36, 24);
    stone->raycastTarget = false;
    stone->node()->SetLocalPosition({x, y, 0});
  }
}

Node* BuildMapScreen(Node* parent) {
  Node* root = UIBuild::Stretched("MapScreen", parent);
  root->AddComponent<Image>()->color = kGrass;
  auto* screen = root->AddComponent<UI::MapScreen>();

  const StageBuilderContent& stages = ContentService::Instance().content().stages;
  Node* view = UIBuild::Stretched("Scroll", root);
  view->AddComponent<Image>()->color = kGrass;  // catches the drags
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = LeftAnchored("Content", view, {stages.x2 + stages.x1, kMapHeight});
  RectTransform::Of(content)->SetAnchoredPosition({0, -30});
  scroll->content = RectTransform::Of(content);
  screen->scrollRect = scroll;
  BuildPath(LeftAnchored("Path", content, {0, 0}), stages);
  Node* holder = LeftAnchored("Levels", content, {0, 0});
  LevelGenerator* generator =
      BuildLevelGenerator(ContentService::Instance().content(),
                          Engine::Current().resources().LoadPrefab(MapCellTemplate), holder);
  RectTransform::Of(generator->node());
  generator->Gen();

  Bind(UIBuild::Button("BackButton", root, {160, 70}, {-540, 300}, "Back", kPanel), screen,
       &UI::MapScreen::Back);
  UIButton* buy =
      UIBuild::Button("BuyArcherButton", root, {260, 80}, {480, -300}, "Buy archer", kOk);
  screen->BuyArcherButton = buy->node();
  Bind(buy, screen, &UI::MapScreen::BuyArcher);
  return root;
}

void CloseButton(UI::Popup* popup, Vec2 position) {
  Bind(UIBuild::Button("CloseButton", popup->node(), {60, 60}, position, "X", kQuiet), popup,
       static_cast<void (UI::Popup::*)()>(&UI::Popup::Close));
}

Node* BuildRatePopup(Node* parent) {
  Image* panel = UIBuild::Panel("RatePopup", parent, {640, 400}, {}, kPanel);
  Node* node = panel->node();
  auto* popup = node->AddComponent<UI::RatePopup>();
  UIBuild::Label("Title", node, {560, 70}, {0, 130}, "Enjoying the game?", 44);
  UIBuild::Label("Message", node, {560, 90}, {0, 30}, "Rate it five stars!", 32);
  Bind(UIBuild::Button("RateButton", node, {240, 80}, {0, -110}, "Rate now", kOk), popup,
       &UI::RatePopup::Rate);
  CloseButton(popup, {290, 170});
  return node;
}

Node* BuildSharePopup(Node* parent) {
  Image* panel = UIBuild::Panel("SharePopup", parent, {640, 400}, {}, kPanel);
  Node* node = panel->node();
  auto* popup = node->AddComponent<UI::SharePopup>();
  UIBuild::Label("Title", node, {560, 70}, {0, 130}, "Share with friends", 44);
  Bind(UIBuild::Button("ShareButton", node, {240, 80}, {-140, -80}, "Share now", kOk), popup,
       &UI::SharePopup::ClickShare);
  Bind(UIBuild::Button("FacebookButton", node, {240, 80}, {140, -80}, "Post", kQuiet), popup,
       &UI::SharePopup::ClickFacebook);
  CloseButton(popup, {290, 170});
  return node;
}

}  // namespace

void RegisterMapScreens() {
  Resources& resources = Engine::Current().resources();
  resources.RegisterPrefab(MapCellTemplate, BuildCell);
  resources.RegisterPrefab("Screen/MapScreen", BuildMapScreen);
  resources.RegisterPrefab("Popup/RatePopup", BuildRatePopup);
  resources.RegisterPrefab("Popup/SharePopup", BuildSharePopup);
}

}  // namespace ak
