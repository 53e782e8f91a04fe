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

constexpr Color kPanel{0.15f, 0.17f, 0.22f, 1};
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
  UIButton* play = UIBuild::Button("UnLock", cell, kCellSize, {}, "", Color::White());
  play->node()->GetComponent<Image>()->sprite = UIArt::CellOpen.Make();
  unlock->unLock = play->node();
  unlock->TextNumber = play->node()->Find("Label")->GetComponent<Text>();
  Bind(play, unlock, &Unlock::playLevel);
  Image* locked = UIBuild::Art("LevelLock", cell, kCellSize, {}, UIArt::CellLocked);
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
    Image* stone =
        UIBuild::Art("Path" + std::to_string(n + 1), parent, {36, 24}, {}, UIArt::MapPath);
    stone->raycastTarget = false;
    stone->node()->SetLocalPosition({x, y, 0});
  }
}

Node* BuildMapScreen(Node* parent) {
  Node* root = UIBuild::Stretched("MapScreen", parent);
  Image* land = root->AddComponent<Image>();
  land->sprite = UIArt::MapBack.Make();
  land->envelope = true;
  auto* screen = root->AddComponent<UI::MapScreen>();

  const StageBuilderContent& stages = ContentService::Instance().content().stages;
  Node* view = UIBuild::Stretched("Scroll", root);
  view->AddComponent<Image>()->color = Color::Clear();  // catches the drags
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

  UIButton* back = UIBuild::Button("BackButton", root, {160, 70}, {-540, 300}, "Back", kPanel);
  Bind(back, screen, &UI::MapScreen::Back);
  UIBuild::Pin(back->node(), UIBuild::TopLeft);
  UIButton* buy =
      UIBuild::Button("BuyArcherButton", root, {260, 80}, {480, -250}, "Buy archer", kOk);
  UIBuild::Pin(buy->node(), UIBuild::BottomRight);
  screen->BuyArcherButton = buy->node();
  Bind(buy, screen, &UI::MapScreen::BuyArcher);
  return root;
}

void CloseButton(UI::Popup* popup, Vec2 position) {
  Bind(UIBuild::IconButton("CloseButton", popup->node(), {60, 60}, position, UIArt::Close), popup,
       static_cast<void (UI::Popup::*)()>(&UI::Popup::Close));
}

Node* BuildRatePopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("RatePopup", parent, {640, 400});
  Node* node = panel->node();
  auto* popup = node->AddComponent<UI::RatePopup>();
  UIBuild::Label("Title", node, {560, 70}, {0, 130}, "Enjoying the game?", 44);
  UIBuild::Art("Stars", node, {240, 80}, {0, 55}, UIArt::Stars3)->raycastTarget = false;
  UIBuild::Label("Message", node, {560, 50}, {0, -20}, "Rate it five stars!", 32);
  Bind(UIBuild::Button("RateButton", node, {240, 80}, {0, -115}, "Rate now", kOk), popup,
       &UI::RatePopup::Rate);
  CloseButton(popup, {290, 170});
  return node;
}

Node* BuildSharePopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("SharePopup", parent, {640, 400});
  Node* node = panel->node();
  auto* popup = node->AddComponent<UI::SharePopup>();
  UIBuild::Label("Title", node, {560, 70}, {0, 130}, "Share with friends", 44);
  UIBuild::Art("ShareIcon", node, {96, 96}, {0, 30}, UIArt::Share)->raycastTarget = false;
  Bind(UIBuild::Button("ShareButton", node, {240, 80}, {-140, -100}, "Share now", kOk), popup,
       &UI::SharePopup::ClickShare);
  Bind(UIBuild::Button("FacebookButton", node, {240, 80}, {140, -100}, "Post", kQuiet), popup,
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
