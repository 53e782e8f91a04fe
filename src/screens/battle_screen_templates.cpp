// The templates of the play screen, the end popups, the coin popup, the settings popup and the
// coin counter.
#include "screens/battle_screen_templates.h"
#include "screens/coin_element_template.h"

#include <string>
#include <utility>

#include "definitions/skill.h"
#include "localisation/localize_keys.h"
#include "localisation/localize_text.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/battle_link.h"
#include "screens/coin_element.h"
#include "screens/increase_coin_popup.h"
#include "screens/lose_popup.h"
#include "screens/map_screen.h"
#include "screens/play_screen.h"
#include "screens/play_screen_layout.h"
#include "screens/setting_popup.h"
#include "screens/skill_icon.h"
#include "screens/win_popup.h"
#include "tutorial/tutorial_target.h"
#include "ui/switch_button.h"
#include "ui/touch_handler.h"
#include "ui/ui_art.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

constexpr Color kPanel{0.15f, 0.17f, 0.22f, 1};
constexpr Color kOk{0.24f, 0.58f, 0.30f, 1};
constexpr Color kSkillFace{0.30f, 0.42f, 0.62f, 1};
constexpr Color kCoolDown{0, 0, 0, 0.6f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kPlate = Rgb(0x1d1a18, 0.92f);
constexpr Vec2 kPopupSize{640, 420};
constexpr Vec2 kOkSize{200, 80};

// The popup's OK button, named for the tutorial's pointer; it closes the popup through the
// controller, exactly as the back key would.
UIButton* OkButton(const std::string& name, UI::Popup* popup, Vec2 position) {
  UIButton* button = UIBuild::Button(name, popup->node(), kOkSize, position, LocalizeKeys::Ok, kOk);
  // The listener keeps a Ref, not the bare pointer: if the popup is destroyed before a click
  // arrives, the test fails and nothing is called.
  Ref<UI::Popup> ref(popup);
  button->OnClick.AddListener([ref] {
    if (ref) ref->Close();
  });
  return button;
}

// Pins a node built by UIBuild to its slot of the play screen's layout.
Node* Place(Node* node, const PlayControl& slot) {
  RectTransform* rt = RectTransform::Of(node);
  // Both anchors sit on one point, so the size delta is the control's own size and does not
  // stretch with the parent. The offset is measured from that point and replaces the empty
  // position given to the UIBuild call.
  rt->SetAnchorMin(slot.anchor);
  rt->SetAnchorMax(slot.anchor);
  rt->SetSizeDelta(slot.size);
  rt->SetAnchoredPosition(slot.offset);
  return node;
}

// Builds one skill button at its slot. The face's node carries both the SkillIcon and the
// UIButton; the recharge shade and the lock are children drawn over it, and are no raycast targets
// so that neither stands between a tap and the button.
UI::SkillIcon* BuildSkillIcon(Node* parent, Skill skill, const PlayControl& slot) {
  const Vec2 size = slot.size;
  Image* face = UIBuild::Panel(slot.name, parent, size, {}, kSkillFace);
  face->preserveAspect = true;
  Node* node = Place(face->node(), slot);

  // Until the battle sets the skill's own picture, a plain recharge shade.
  Image* fg = UIBuild::Panel("Fg", node, size, {}, kCoolDown);
  fg->sprite = UIArt::Cooldown.Make();
  fg->raycastTarget = false;
  // A clockwise radial fill from the top: at a fill of 0.25 the shade covers the quarter from
  // twelve to three o'clock.
  fg->type = ImageType::Filled;
  fg->fillMethod = FillMethod::Radial360;
  fg->fillOrigin = FillOrigin::Top;
  fg->fillClockwise = true;

  Image* lock = UIBuild::Art("Lock", node, size, {}, UIArt::Lock);
  lock->raycastTarget = false;

  auto* icon = node->AddComponent<UI::SkillIcon>();
  icon->SkillType = skill;
  icon->Fg = fg;
  icon->LockImage = lock;
  Ref<UI::SkillIcon> ref(icon);
  node->AddComponent<UIButton>()->OnClick.AddListener([ref] {
    if (ref) ref->PlaySkill();
  });
  return icon;
}

// Children are added from back to front, so moving one changes what covers it and what gets its
// touches. The fields filled in along the way give PlayScreen its widgets, for when BattleLink's
// hooks call UpdateKill, UpdateMoney and updateHp.
Node* BuildPlayScreen(Node* parent) {
  namespace Layout = PlayScreenLayout;
  Node* root = UIBuild::Stretched("PlayScreen", parent);
  auto* screen = root->AddComponent<UI::PlayScreen>();

  // First, so everything drawn above it takes its touches first. Clear, but still a touch target.
  Node* region = UIBuild::Stretched("TouchRegion", root);
  region->AddComponent<Image>()->color = Color::Clear();
  screen->touchRegion = region->AddComponent<TouchHandler>();

  Image* barBack = UIBuild::Art(Layout::HpBar.name, root, Layout::HpBar.size, {}, UIArt::HpBarBack);
  // The bar, the plates and the coin refuse raycasts, so a touch landing on them passes through to
  // TouchRegion behind.
  barBack->raycastTarget = false;
  Place(barBack->node(), Layout::HpBar);
  // Four units less each way leaves a border of two on every side: a 300 by 30 back would hold a
  // 296 by 26 fill.
  const Vec2 inner{Layout::HpBar.size.x - 4, Layout::HpBar.size.y - 4};
  Image* fill = UIBuild::Art("Hp", barBack->node(), inner, {}, UIArt::HpBarFill);
  fill->raycastTarget = false;
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillOrigin = FillOrigin::Left;
  screen->hp = fill;

  for (const PlayControl& slot : {Layout::KillPlate, Layout::CoinPlate}) {
    Image* plate = UIBuild::Panel(slot.name, root, slot.size, {}, kPlate);
    plate->raycastTarget = false;
    Place(plate->node(), slot);
  }
  screen->KillText =
      UIBuild::Label(Layout::KillText.name, root, Layout::KillText.size, {}, "0/0", 34);
  Place(screen->KillText->node(), Layout::KillText);
  Image* coin = UIBuild::Art(Layout::CoinIcon.name, root, Layout::CoinIcon.size, {}, UIArt::Coin);
  coin->raycastTarget = false;
  Place(coin->node(), Layout::CoinIcon);
  screen->money = UIBuild::Label(Layout::Money.name, root, Layout::Money.size, {}, "0", 34, kGold);
  screen->money->alignment = TextAlignment::MiddleLeft;
  Place(screen->money->node(), Layout::Money);

  Ref<UI::PlayScreen> ref(screen);
  UIButton* pause =
      UIBuild::IconButton(Layout::Pause.name, root, Layout::Pause.size, {}, UIArt::Pause);
  pause->OnClick.AddListener([ref] {
    if (ref) ref->btPause();
  });
  Place(pause->node(), Layout::Pause);
  // Under the pause button: the battle's pace, showing the one chosen.
  UIButton* speed = UIBuild::Button(Layout::Speed.name, root, Layout::Speed.size, {},
                                    LocalizeKeys::SpeedNormal, kSkillFace);
  // Relies on UIBuild::Button giving its node a child named "Label" with a LocalizeText on it;
  // renaming that child there means changing this line too.
  screen->speedLabel = speed->node()->Find("Label")->GetComponent<LocalizeText>();
  speed->OnClick.AddListener([ref] {
    if (ref) ref->btSpeed();
  });
  Place(speed->node(), Layout::Speed);

  // The index pairs skill and slot: ice takes Layout::Skills[0], boom [1], lighting [2]. Another
  // skill needs another slot and a higher loop bound.
  const Skill skills[] = {Skill::ice, Skill::boom, Skill::lighting};
  for (int i = 0; i < 3; ++i)
    screen->listSkillIcon.push_back(BuildSkillIcon(root, skills[i], Layout::Skills[i]));
  return root;
}

Node* BuildWinPopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("WinPopup", parent, kPopupSize);
  auto* popup = panel->node()->AddComponent<UI::WinPopup>();
  // The trophy stands on the panel's top edge: the panel is 420 high, so the edge is at 210, and
  // 120 units centred at 268 reach from 208 to 328.
  UIBuild::Art("Trophy", panel->node(), {120, 120}, {0, 268}, UIArt::Trophy)->raycastTarget = false;
  UIBuild::Localized("Title", panel->node(), {560, 70}, {0, 150}, LocalizeKeys::Win, 48, kGold);
  Image* star = UIBuild::Panel("Star", panel->node(), {240, 80}, {0, 75}, Color::White());
  star->raycastTarget = false;
  star->preserveAspect = true;
  popup->imgStar = star;
  // Order matters: the Stars1 picture lands at index 0 and Stars3 at index 2.
  for (const UIArtPiece& stars : {UIArt::Stars1, UIArt::Stars2, UIArt::Stars3})
    popup->star.push_back(stars.Make());
  UIBuild::Localized("KilledLabel", panel->node(), {400, 50}, {0, 5}, LocalizeKeys::EnemiesKilled,
                     30);
  popup->enemyKiller = UIBuild::Label("EnemyKiller", panel->node(), {300, 70}, {0, -55}, "0", 48);
  TutorialTarget::Place(OkButton("WinOkButton", popup, {0, -150}), "WinOkButton");
  return panel->node();
}

// Has no figures to fill in, so LosePopup is handed no widgets. Its OK button closes the popup,
// which runs the callback BattleLink::ShowLose gave the controller.
Node* BuildLosePopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("LosePopup", parent, kPopupSize);
  auto* popup = panel->node()->AddComponent<UI::LosePopup>();
  UIBuild::Localized("Title", panel->node(), {560, 70}, {0, 130}, LocalizeKeys::Lose, 48);
  UIBuild::Art("Shield", panel->node(), {110, 110}, {0, 15}, UIArt::BrokenShield)->raycastTarget =
      false;
  TutorialTarget::Place(OkButton("LoseOkButton", popup, {0, -120}), "LoseOkButton");
  return panel->node();
}

// WatchVideo opens this popup by name after a paid video, with the reward as its argument;
// txtCount is the label for that amount.
Node* BuildIncreaseCoinPopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("IncreaseCoinPopup", parent, kPopupSize);
  auto* popup = panel->node()->AddComponent<UI::IncreaseCoinPopup>();
  UIBuild::Localized("Title", panel->node(), {560, 70}, {0, 140}, LocalizeKeys::FreeCoins, 44);
  UIBuild::Art("CoinIcon", panel->node(), {72, 72}, {-150, 20}, UIArt::Coin)->raycastTarget = false;
  popup->txtCount = UIBuild::Label("Count", panel->node(), {300, 80}, {40, 20}, "+ 0", 52, kGold);
  OkButton("OkButton", popup, {0, -130});
  return panel->node();
}

// Builds one row centred at height y and returns its switch for the popup to keep. Node names come
// from `name`: "Sound" gives SoundLabel and SoundSwitch. The label spans x -270 to 50 and the
// switch 120 to 240, inside the panel's half width of 320.
SwitchButton* SettingRow(Node* panel, const std::string& name, const char* key, float y) {
  UIBuild::Localized(name + "Label", panel, {320, 60}, {-110, y}, key, 32)->alignment =
      TextAlignment::MiddleLeft;
  Image* face = UIBuild::Panel(name + "Switch", panel, {120, 60}, {180, y}, Color::White());
  auto* toggle = face->node()->AddComponent<SwitchButton>();
  toggle->SpriteOn = UIArt::SwitchOn.Make();
  toggle->SpriteOff = UIArt::SwitchOff.Make();
  return toggle;
}

// The rows are 60 high and 70 apart, which leaves 10 between them. The last one ends at -95 and
// the close button begins at -105, so a fourth row needs a taller panel or tighter spacing.
Node* BuildSettingPopup(Node* parent) {
  Image* panel = UIBuild::PopupPanel("SettingPopup", parent, kPopupSize);
  Node* node = panel->node();
  auto* popup = node->AddComponent<UI::SettingPopup>();
  UIBuild::Localized("Title", node, {560, 70}, {0, 150}, LocalizeKeys::Settings, 44);
  popup->SoundSwitchButton = SettingRow(node, "Sound", LocalizeKeys::Sound, 75);
  popup->MusicSwitchButton = SettingRow(node, "Music", LocalizeKeys::Music, 5);
  popup->EnergySwitchButton = SettingRow(node, "Energy", LocalizeKeys::EnergySaving, -65);
  OkButton("CloseButton", popup, {0, -145});
  return node;
}

}  // namespace

void RegisterBattleScreens() {
  Resources& resources = Engine::Current().resources();
  // Each path is the view's kind, a slash and its name. Callers such as HomeScreen::Setting and
  // WatchVideo give only the kind and the name, so a path changed here must be changed there too.
  resources.RegisterPrefab("Screen/PlayScreen", BuildPlayScreen);
  resources.RegisterPrefab("Popup/WinPopup", BuildWinPopup);
  resources.RegisterPrefab("Popup/LosePopup", BuildLosePopup);
  resources.RegisterPrefab("Popup/IncreaseCoinPopup", BuildIncreaseCoinPopup);
  resources.RegisterPrefab("Popup/SettingPopup", BuildSettingPopup);
  RegisterCoinElementTemplate();
  BattleLink::InstallHooks();
}

}  // namespace ak
