// The templates of the play screen, the map screen, the end popups, the coin popup, the settings
// popup and the coin counter.
#include "screens/battle_screen_templates.h"

#include <string>
#include <utility>

#include "localisation/localize_keys.h"
#include "localisation/localize_text.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/skill.h"
#include "screens/battle_link.h"
#include "screens/increase_coin_popup.h"
#include "screens/lose_popup.h"
#include "screens/map_screen.h"
#include "screens/play_screen.h"
#include "screens/setting_popup.h"
#include "screens/skill_icon.h"
#include "screens/win_popup.h"
#include "tutorial/tutorial_target.h"
#include "ui/coin_element.h"
#include "ui/switch_button.h"
#include "ui/touch_handler.h"
#include "ui/ui_button.h"
#include "ui/ui_framework_templates.h"

namespace ak {
namespace {

constexpr Color kPanel{0.15f, 0.17f, 0.22f, 1};
constexpr Color kOk{0.24f, 0.58f, 0.30f, 1};
constexpr Color kBarBack{0.08f, 0.08f, 0.10f, 0.8f};
constexpr Color kHpFill{0.80f, 0.18f, 0.16f, 1};
constexpr Color kSkillFace{0.30f, 0.42f, 0.62f, 1};
constexpr Color kCoolDown{0, 0, 0, 0.6f};
constexpr Color kLock{0.10f, 0.10f, 0.12f, 0.85f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Vec2 kPopupSize{640, 420};
constexpr Vec2 kOkSize{200, 80};

// A label that shows the localised text of `key` once the table is loaded; until then (and for a
// missing key) it reads `text`.
Text* Localized(const std::string& name, Node* parent, Vec2 size, Vec2 position, const char* key,
                std::string text, float fontSize, Color color = Color::White()) {
  Text* label = UIBuild::Label(name, parent, size, position, std::move(text), fontSize, color);
  label->node()->AddComponent<LocalizeText>()->Key = key;
  return label;
}

// The popup's OK button, named for the tutorial's pointer; it closes the popup through the
// controller, exactly as the back key would.
UIButton* OkButton(const std::string& name, UI::Popup* popup, Vec2 position) {
  UIButton* button = UIBuild::Button(name, popup->node(), kOkSize, position, "OK", kOk);
  button->node()->Find("Label")->AddComponent<LocalizeText>()->Key = LocalizeKeys::Ok;
  Ref<UI::Popup> ref(popup);
  button->OnClick.AddListener([ref] {
    if (ref) ref->Close();
  });
  return button;
}

UI::SkillIcon* BuildSkillIcon(Node* parent, Skill skill, Vec2 position) {
  constexpr Vec2 kSize{110, 110};
  Image* face = UIBuild::Panel("Skill" + std::to_string(static_cast<int>(skill)), parent, kSize,
                               position, kSkillFace);
  face->preserveAspect = true;
  Node* node = face->node();

  Image* fg = UIBuild::Panel("Fg", node, kSize, {}, kCoolDown);
  fg->raycastTarget = false;
  fg->type = ImageType::Filled;
  fg->fillMethod = FillMethod::Radial360;
  fg->fillOrigin = FillOrigin::Top;
  fg->fillClockwise = true;

  Image* lock = UIBuild::Panel("Lock", node, kSize, {}, kLock);
  lock->raycastTarget = false;
  UIBuild::Label("Label", lock->node(), kSize, {}, "Locked", 22);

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

Node* BuildPlayScreen(Node* parent) {
  Node* root = UIBuild::Stretched("PlayScreen", parent);
  auto* screen = root->AddComponent<UI::PlayScreen>();

  // First, so everything drawn above it takes its touches first. Clear, but still a touch target.
  Node* region = UIBuild::Stretched("TouchRegion", root);
  region->AddComponent<Image>()->color = Color::Clear();
  screen->touchRegion = region->AddComponent<TouchHandler>();

  Image* barBack = UIBuild::Panel("HpBar", root, {320, 28}, {-440, 320}, kBarBack);
  barBack->raycastTarget = false;
  Image* fill = UIBuild::Panel("Hp", barBack->node(), {316, 24}, {}, kHpFill);
  fill->raycastTarget = false;
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillOrigin = FillOrigin::Left;
  screen->hp = fill;

  screen->KillText = UIBuild::Label("KillText", root, {240, 50}, {0, 320}, "0/0", 34);
  screen->money = UIBuild::Label("Money", root, {220, 50}, {380, 320}, "0", 34, kGold);

  Ref<UI::PlayScreen> ref(screen);
  UIBuild::Button("PauseButton", root, {80, 64}, {580, 320}, "II", kPanel)
      ->OnClick.AddListener([ref] {
        if (ref) ref->btPause();
      });

  const Skill skills[] = {Skill::ice, Skill::boom, Skill::lighting};
  for (int i = 0; i < 3; ++i) {
    Vec2 at{340.0f + 125.0f * static_cast<float>(i), -280};
    screen->listSkillIcon.push_back(BuildSkillIcon(root, skills[i], at));
  }
  return root;
}

Node* BuildMapScreen(Node* parent) {
  Node* root = UIBuild::Stretched("MapScreen", parent);
  root->AddComponent<Image>()->color = {0.18f, 0.30f, 0.20f, 1};
  auto* screen = root->AddComponent<UI::MapScreen>();
  UIBuild::Label("Title", root, {600, 80}, {0, 300}, "Map", 48);
  Ref<UI::MapScreen> ref(screen);
  UIBuild::Button("BackButton", root, {160, 70}, {-540, 300}, "Back", kPanel)
      ->OnClick.AddListener([ref] {
        if (ref) ref->Back();
      });
  return root;
}

Node* BuildWinPopup(Node* parent) {
  Image* panel = UIBuild::Panel("WinPopup", parent, kPopupSize, {}, kPanel);
  auto* popup = panel->node()->AddComponent<UI::WinPopup>();
  Localized("Title", panel->node(), {560, 70}, {0, 160}, LocalizeKeys::Win, "Victory!", 48, kGold);
  Image* star = UIBuild::Panel("Star", panel->node(), {240, 80}, {0, 80}, Color::White());
  star->raycastTarget = false;
  star->preserveAspect = true;
  popup->imgStar = star;
  for (int count = 1; count <= 3; ++count)
    popup->star.push_back(Sprite::Create("ui/stars_" + std::to_string(count), 240, 80));
  Localized("KilledLabel", panel->node(), {400, 50}, {0, 10}, LocalizeKeys::EnemiesKilled,
            "Enemies killed", 30);
  popup->enemyKiller = UIBuild::Label("EnemyKiller", panel->node(), {300, 70}, {0, -50}, "0", 48);
  TutorialTarget::Place(OkButton("WinOkButton", popup, {0, -150}), "WinOkButton");
  return panel->node();
}

Node* BuildLosePopup(Node* parent) {
  Image* panel = UIBuild::Panel("LosePopup", parent, kPopupSize, {}, kPanel);
  auto* popup = panel->node()->AddComponent<UI::LosePopup>();
  Localized("Title", panel->node(), {560, 70}, {0, 120}, LocalizeKeys::Lose, "Defeat", 48);
  TutorialTarget::Place(OkButton("LoseOkButton", popup, {0, -120}), "LoseOkButton");
  return panel->node();
}

Node* BuildIncreaseCoinPopup(Node* parent) {
  Image* panel = UIBuild::Panel("IncreaseCoinPopup", parent, kPopupSize, {}, kPanel);
  auto* popup = panel->node()->AddComponent<UI::IncreaseCoinPopup>();
  Localized("Title", panel->node(), {560, 70}, {0, 140}, LocalizeKeys::FreeCoins, "Free coins", 44);
  popup->txtCount = UIBuild::Label("Count", panel->node(), {500, 80}, {0, 20}, "+ 0", 52, kGold);
  OkButton("OkButton", popup, {0, -130});
  return panel->node();
}

SwitchButton* SettingRow(Node* panel, const std::string& name, const char* key, std::string text,
                         float y) {
  Localized(name + "Label", panel, {320, 60}, {-110, y}, key, std::move(text), 32)->alignment =
      TextAlignment::MiddleLeft;
  Image* face = UIBuild::Panel(name + "Switch", panel, {120, 60}, {180, y}, Color::White());
  auto* toggle = face->node()->AddComponent<SwitchButton>();
  toggle->SpriteOn = Sprite::Create("ui/switch_on", 120, 60);
  toggle->SpriteOff = Sprite::Create("ui/switch_off", 120, 60);
  return toggle;
}

Node* BuildSettingPopup(Node* parent) {
  Image* panel = UIBuild::Panel("SettingPopup", parent, kPopupSize, {}, kPanel);
  Node* node = panel->node();
  auto* popup = node->AddComponent<UI::SettingPopup>();
  Localized("Title", node, {560, 70}, {0, 160}, LocalizeKeys::Settings, "Settings", 44);
  popup->SoundSwitchButton = SettingRow(node, "Sound", LocalizeKeys::Sound, "Sound", 70);
  popup->MusicSwitchButton = SettingRow(node, "Music", LocalizeKeys::Music, "Music", -10);
  popup->EnergySwitchButton =
      SettingRow(node, "Energy", LocalizeKeys::EnergySaving, "Energy saving", -90);
  OkButton("CloseButton", popup, {0, -165});
  return node;
}

Node* BuildCoinElement(Node* parent) {
  Node* root = UIBuild::Box("CoinElement", parent, {240, 60}, {500, 320});
  auto* counter = root->AddComponent<UI::CoinElement>();
  counter->txtCoin = UIBuild::Label("Coin", root, {240, 60}, {}, "0", 34, kGold);
  return root;
}

}  // namespace

void RegisterBattleScreens() {
  Resources& resources = Engine::Current().resources();
  resources.RegisterPrefab("Screen/PlayScreen", BuildPlayScreen);
  resources.RegisterPrefab("Screen/MapScreen", BuildMapScreen);
  resources.RegisterPrefab("Popup/WinPopup", BuildWinPopup);
  resources.RegisterPrefab("Popup/LosePopup", BuildLosePopup);
  resources.RegisterPrefab("Popup/IncreaseCoinPopup", BuildIncreaseCoinPopup);
  resources.RegisterPrefab("Popup/SettingPopup", BuildSettingPopup);
  if (!resources.LoadPrefab("Element/CoinElement"))
    resources.RegisterPrefab("Element/CoinElement", BuildCoinElement);
  BattleLink::InstallHooks();
}

}  // namespace ak
