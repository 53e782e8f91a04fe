// The templates of the home screen, the top bar and the upgrade popups.
#include "screens/home_screen_templates.h"
#include "screens/coin_element_template.h"

#include <algorithm>
#include <functional>
#include <string>

#include "foundation/object_switcher.h"
#include "localisation/localize_keys.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/coin_element.h"
#include "screens/home_screen.h"
#include "screens/level_up_arrow_popup.h"
#include "screens/skill_popup.h"
#include "screens/top_element.h"
#include "tutorial/tutorial_target.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

// Dark enough under a white label: the contrast test checks every text against its button.
const Color kButton{0.78f, 0.36f, 0.08f, 1};
const Color kQuiet{0.3f, 0.42f, 0.6f, 1};
// HomeScreenArt reads these three sizes as well, so resizing one here also changes the art size it
// reports.
const Vec2 kMenuButton{300, 70};
const Vec2 kPlayButton{360, 100};
const Vec2 kBanner{800, 160};

// Binds a button's click to a member of the view, as long as the view lives.
template <class V>
void Bind(UIButton* button, V* view, void (V::*member)()) {
  // The view and the member must agree on V, as both are used to deduce it. A member inherited
  // from a base class therefore needs the view cast to that base, as the popups' close buttons do
  // below.
  Ref<V> ref(view);
  button->OnClick.AddListener([ref, member] {
    if (ref) (ref.get()->*member)();
  });
}

// The home screen draws no backdrop: the home scene behind it shows the landscape and the march
// on the road across the middle, which the buttons above and below leave clear.
Node* BuildHomeScreen(Node* parent) {
  Node* root = UIBuild::Stretched("HomeScreen", parent);
  auto* screen = root->AddComponent<UI::HomeScreen>();
  Image* banner = UIBuild::Art("TitleBanner", root, kBanner, {0, 262}, UIArt::TitleBanner);
  banner->raycastTarget = false;
  UIBuild::Localized("Title", banner->node(), {600, 100}, {0, 8}, LocalizeKeys::GameTitle, 72,
                     {1, 0.97f, 0.9f, 1});
  UIButton* play =
      UIBuild::Button("PlayButton", root, kPlayButton, {0, 112}, LocalizeKeys::Play, kButton);
  Bind(play, screen, &UI::HomeScreen::Play);
  TutorialTarget::Place(play, "PlayButton");
  // The upper row is 300-wide buttons 330 apart, so 30 units lie between them. It ends at y -17
  // and the lower pair begins at -227; the band between is the part left clear for the road.
  Bind(UIBuild::Button("SettingButton", root, kMenuButton, {-330, 18}, LocalizeKeys::Settings,
                       kQuiet),
       screen, &UI::HomeScreen::Setting);
  Bind(UIBuild::Button("RateButton", root, kMenuButton, {0, 18}, LocalizeKeys::Rate, kQuiet),
       screen, &UI::HomeScreen::Rate);
  Bind(UIBuild::Button("ShareButton", root, kMenuButton, {330, 18}, LocalizeKeys::Share, kQuiet),
       screen, &UI::HomeScreen::Share);
  Bind(UIBuild::Button("MoreGamesButton", root, kMenuButton, {-170, -262}, LocalizeKeys::MoreGames,
                       kQuiet),
       screen, &UI::HomeScreen::MoreGames);
  Bind(UIBuild::Button("PrivacyButton", root, kMenuButton, {170, -262}, LocalizeKeys::PrivacyPolicy,
                       kQuiet),
       screen, &UI::HomeScreen::PrivacyPolicy);
  return root;
}

// HomeScreen::OnShow hides this element by the name "TopElement", together with the coin counter.
Node* BuildTopElement(Node* parent) {
  Node* root = UIBuild::Box("TopElement", parent, {600, 100}, {-300, 300});
  UIBuild::Pin(root, UIBuild::TopLeft);
  auto* top = root->AddComponent<UI::TopElement>();
  // Shows the current arrow's icon, which the element sets.
  UIButton* arrow = UIBuild::Button("ArrowButton", root, {90, 90}, {-120, 0}, "", Color::White());
  // ArrowButton holds the button's Image, not the UIButton, because the picture is what changes.
  // The white face leaves the icon's own colours untinted.
  top->ArrowButton = arrow->node()->GetComponent<Image>();
  Bind(arrow, top, &UI::TopElement::UpgradeArrow);
  Bind(UIBuild::Button("SkillButton", root, {180, 80}, {60, 0}, LocalizeKeys::Skills, kQuiet), top,
       &UI::TopElement::OpenSkillPopup);
  return root;
}

// Lays out a before and after: LeftIcon and Level1 share the column at x -160, RightIcon and
// Level2 the one at 160, with the ">" between them. Pictures, levels, description and price are
// left for LevelUpArrowPopup to fill in.
Node* BuildLevelUpArrowPopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("LevelUpArrowPopup", parent, {700, 460});
  Node* root = panel->node();
  auto* popup = root->AddComponent<UI::LevelUpArrowPopup>();
  UIBuild::Localized("Title", root, {600, 60}, {0, 180}, LocalizeKeys::UpgradeArrow, 40);
  popup->LeftIcon = UIBuild::Panel("LeftIcon", root, {120, 120}, {-160, 60}, Color::White());
  popup->RightIcon = UIBuild::Panel("RightIcon", root, {120, 120}, {160, 60}, Color::White());
  UIBuild::Label("Arrow", root, {80, 60}, {0, 60}, ">", 48);
  popup->Level1 = UIBuild::Label("Level1", root, {200, 50}, {-160, -30}, "", 32);
  popup->Level2 = UIBuild::Label("Level2", root, {200, 50}, {160, -30}, "", 32);
  popup->TextDesc = UIBuild::Label("TextDesc", root, {500, 50}, {0, -85}, "", 30);
  UIButton* buy = UIBuild::Button("UpgradeButton", root, {260, 80}, {0, -165}, "", kButton);
  // The price is a label of its own, moved 20 to the right to clear the coin: the coin ends at x
  // -72 and the label begins at -70.
  popup->TextCost = UIBuild::Label("TextCost", buy->node(), {180, 70}, {20, 0}, "", 32);
  UIBuild::Art("CoinIcon", buy->node(), {36, 36}, {-90, 2}, UIArt::Coin)->raycastTarget = false;
  Bind(buy, popup, &UI::LevelUpArrowPopup::Upgrade);
  // Close belongs to the base class, so the view is cast to UI::Popup to make both arguments give
  // the same V. The second cast picks the overload that takes no arguments and returns nothing.
  Bind(UIBuild::IconButton("CloseButton", root, {60, 60}, {310, 190}, UIArt::Close),
       static_cast<UI::Popup*>(popup), static_cast<void (UI::Popup::*)()>(&UI::Popup::Close));
  return root;
}

// The coin beside the price on the second line of a two-line button.
Node* PriceCoin(UIButton* button) {
  Image* coin = UIBuild::Art("CoinIcon", button->node(), {30, 30}, {-75, -16}, UIArt::Coin);
  coin->raycastTarget = false;
  // Returned so that the caller can keep it: BuildItemSkill stores the level-up coin in
  // LevelUpCoin and lets the unlock one go.
  return coin->node();
}

UI::ItemSkill* BuildItemSkill(Node* parent, Skill skill, float y) {
  // The node name ends in the enum's number, so changing the values of Skill renames the rows.
  Image* row = UIBuild::Art("ItemSkill" + std::to_string(static_cast<int>(skill)), parent,
                            {760, 120}, {0, y}, UIArt::Row);
  Node* root = row->node();
  auto* item = root->AddComponent<UI::ItemSkill>();
  item->SkillType = skill;
  item->iconSkill = UIBuild::Panel("Icon", root, {90, 90}, {-310, 0}, Color::White());
  item->nameSkillText = UIBuild::Label("Name", root, {260, 50}, {-110, 20}, "", 32);
  item->Level = UIBuild::Label("Level", root, {260, 40}, {-110, -28}, "", 26);
  UIButton* levelUp = UIBuild::Button("LevelUp", root, {220, 90}, {240, 0}, "", kButton);
  item->LevelUpButtonText = levelUp->node()->Find("Label")->GetComponent<Text>();
  item->LevelUpCoin = PriceCoin(levelUp);
  Bind(levelUp, item, &UI::ItemSkill::LevelUp);
  // Same size and place as the level-up button: the two are alternatives, and the switcher below
  // holds both.
  UIButton* unlock = UIBuild::Button("Unlock", root, {220, 90}, {240, 0}, "", kQuiet);
  item->UnlockButtonText = unlock->node()->Find("Label")->GetComponent<Text>();
  PriceCoin(unlock);
  Bind(unlock, item, &UI::ItemSkill::Unlock);
  auto* switcher = root->AddComponent<ObjectSwitcher>();
  // The level-up button is entry 0 and the unlock button entry 1; code that picks an entry by its
  // place depends on this order.
  switcher->listObject = {levelUp->node(), unlock->node()};
  item->ButtonSwitcher = switcher;
  return item;
}

Node* BuildSkillPopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("SkillPopup", parent, {820, 560});
  Node* root = panel->node();
  auto* popup = root->AddComponent<UI::SkillPopup>();
  popup->transitionType = UI::PopupTransitionType::Scale;
  UIBuild::Localized("Title", root, {600, 60}, {0, 235}, LocalizeKeys::Skills, 40);
  // Rows are 120 high and 140 apart, centred at 120, -20 and -160. The last ends at -220, above
  // the panel's lower edge at -280; a fourth, centred at -300, would fall outside.
  float y = 120;
  for (Skill skill : {Skill::ice, Skill::boom, Skill::lighting}) {
    popup->ListItem.push_back(BuildItemSkill(root, skill, y));
    y -= 140;
  }
  Bind(UIBuild::IconButton("CloseButton", root, {60, 60}, {370, 240}, UIArt::Close),
       static_cast<UI::Popup*>(popup), static_cast<void (UI::Popup::*)()>(&UI::Popup::Close));
  return root;
}

}  // namespace

void RegisterHomeScreens() {
  Resources& resources = Engine::Current().resources();
  resources.RegisterPrefab("Screen/HomeScreen", BuildHomeScreen);
  resources.RegisterPrefab("Element/TopElement", BuildTopElement);
  resources.RegisterPrefab("Popup/LevelUpArrowPopup", BuildLevelUpArrowPopup);
  resources.RegisterPrefab("Popup/SkillPopup", BuildSkillPopup);
  RegisterCoinElementTemplate();
}

// Gives the size at which each piece is drawn on a screen of width by height. Sizes in canvas
// units grow with the height alone: at 1080 the scale is 1.5, so the 360 by 100 play button
// becomes 540 by 150. The button art is listed twice because it is drawn at two sizes.
std::vector<ArtAtSize> HomeScreenArt(float width, float height) {
  // The canvas is 720 units high; the home scene's landscape behind the screen covers it whole.
  float scale = height / 720.0f;
  const UIArtPiece& back = UIArt::HomeBack;
  float aspect = static_cast<float>(back.width) / static_cast<float>(back.height);
  // Takes the larger of the screen's width and the width that fills its height, so no edge stays
  // bare. A 2:1 picture on a 1000 by 800 screen becomes 1600 by 800; on 2000 by 800 it becomes
  // 2000 by 1000.
  float backWidth = std::max(width, height * aspect);
  auto at = [scale](const UIArtPiece& piece, Vec2 size) {
    return ArtAtSize{piece.name, size.x * scale, size.y * scale};
  };
  return {{back.name, backWidth, backWidth / aspect},
          at(UIArt::TitleBanner, kBanner),
          at(UIArt::Button, kPlayButton),
          at(UIArt::Button, kMenuButton)};
}

}  // namespace ak
