// The templates of the map screen, its stage cell and the rating and share popups.
#include "screens/map_screen_templates.h"

#include <cmath>
#include <string>

#include "battle/level_generator.h"
#include "battle/unlock.h"
#include "content/content_service.h"
#include "content/content_templates.h"
#include "localisation/localize_keys.h"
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
constexpr float kCanvasHeight = 720;  // at every shape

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
  // A won stage wears its stars under the number.
  Image* stars = UIBuild::Art("Cleared", play->node(), {84, 28}, {0, -46}, UIArt::Stars3);
  stars->raycastTarget = false;
  unlock->cleared = stars->node();
  return cell;
}

// The land under the path and the cells, in the scrolled content so that it moves with them: the
// map's picture hung from the top of the screen, `top` above the content's middle, down to its
// edge above the home scene's march, which walks on below in sight; copies side by side along
// its whole length, every other one mirrored so that neighbours meet edge to edge.
void BuildLand(Node* parent, float length, float top) {
  const Vec2 size{static_cast<float>(UIArt::MapBack.width),
                  static_cast<float>(UIArt::MapBack.height)};
  const int count = static_cast<int>(std::ceil(length / size.x));
  for (int i = 0; i < count; ++i) {
    Image* piece = UIBuild::Art("Land" + std::to_string(i + 1), parent, size, {}, UIArt::MapBack);
    piece->raycastTarget = false;
    piece->node()->SetLocalPosition({size.x * (static_cast<float>(i) + 0.5f), top - size.y / 2, 0});
    if (i % 2 == 1) piece->node()->SetLocalScale({-1, 1, 1});
  }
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
  auto* screen = root->AddComponent<UI::MapScreen>();

  const StageBuilderContent& stages = ContentService::Instance().content().stages;
  Node* view = UIBuild::Stretched("Scroll", root);
  view->AddComponent<Image>()->color = Color::Clear();  // catches the drags
  auto* scroll = view->AddComponent<ScrollRect>();
  const float length = stages.x2 + stages.x1;
  Node* content = LeftAnchored("Content", view, {length, kMapHeight});
  // The cells' path runs between the top bar and the land's edge, the march below it.
  constexpr float kContentY = 125;
  RectTransform::Of(content)->SetAnchoredPosition({0, kContentY});
  scroll->content = RectTransform::Of(content);
  screen->scrollRect = scroll;
  BuildLand(LeftAnchored("Land", content, {0, 0}), length, kCanvasHeight / 2 - kContentY);
  BuildPath(LeftAnchored("Path", content, {0, 0}), stages);
  Node* holder = LeftAnchored("Levels", content, {0, 0});
  LevelGenerator* generator =
      BuildLevelGenerator(ContentService::Instance().content(),
                          Engine::Current().resources().LoadPrefab(MapCellTemplate), holder);
  RectTransform::Of(generator->node());
  generator->Gen();

  UIButton* back =
      UIBuild::Button("BackButton", root, {160, 70}, {-540, 300}, LocalizeKeys::Back, kPanel);
  Bind(back, screen, &UI::MapScreen::Back);
  UIBuild::Pin(back->node(), UIBuild::TopLeft);
  UIButton* buy = UIBuild::Button("BuyArcherButton", root, {260, 80}, {480, -250},
                                  LocalizeKeys::BuyArcher, kOk);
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
  UIBuild::Localized("Title", node, {560, 70}, {0, 130}, LocalizeKeys::RateTitle, 44);
  UIBuild::Art("Stars", node, {240, 80}, {0, 55}, UIArt::Stars3)->raycastTarget = false;
  UIBuild::Localized("Message", node, {560, 50}, {0, -20}, LocalizeKeys::RateStars, 32);
  Bind(UIBuild::Button("RateButton", node, {240, 80}, {0, -115}, LocalizeKeys::RateNow, kOk), popup,
       &UI::RatePopup::Rate);
  CloseButton(popup, {290, 170});
  return node;
}

Node* BuildSharePopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("SharePopup", parent, {640, 400});
  Node* node = panel->node();
  auto* popup = node->AddComponent<UI::SharePopup>();
  UIBuild::Localized("Title", node, {560, 70}, {0, 130}, LocalizeKeys::ShareTitle, 44);
  UIBuild::Art("ShareIcon", node, {96, 96}, {0, 30}, UIArt::Share)->raycastTarget = false;
  Bind(UIBuild::Button("ShareButton", node, {240, 80}, {-140, -100}, LocalizeKeys::ShareNow, kOk),
       popup, &UI::SharePopup::ClickShare);
  Bind(UIBuild::Button("FacebookButton", node, {240, 80}, {140, -100}, LocalizeKeys::SharePost,
                       kQuiet),
       popup, &UI::SharePopup::ClickFacebook);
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
