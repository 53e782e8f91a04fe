// Every text a player reads comes from the localisation table: the labels of every template read
// table entries, and the screens and popups shown on a German device show no English text.
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "battle/gameplay.h"
#include "gameloop/gameloop_fixture.h"
#include "localisation/localize_keys.h"
#include "platform/core/resources.h"
#include "platform/ui/text.h"
#include "progression/buy_archer.h"
#include "progression/level_up_arrow.h"
#include "progression/unlock_skill.h"
#include "screens/map_screen.h"
#include "screens/play_screen.h"
#include "screens/top_element.h"

namespace ak::test {
namespace {

// Numbers, signs and blanks read the same in every language.
bool HasLetter(std::string_view text) {
  for (unsigned char c : text)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// What the entry reads once the code has filled it: each "{n}" stands for some text.
std::regex FilledForm(const std::string& entry) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  static const std::regex slot(R"(\\\{\d+\\\})");
  std::string escaped = std::regex_replace(entry, special, R"(\$&)");
  return std::regex(std::regex_replace(escaped, slot, "(.|\\n)+"));
}

class LocalisedTextsTest : public GameLoopTest {
 protected:
  const Localize::Table& Table(const std::string& language) {
    const Localize::Table* table = Localize::Instance().FindTable(language);
    EXPECT_TRUE(table) << language;
    static const Localize::Table none;
    return table ? *table : none;
  }

  // Fails on every text run of the frame that reads an English entry whose German differs;
  // `expected` is a German text the view must show, so that an empty frame does not pass.
  void ExpectGerman(const std::string& view, const char* expectedKey) {
    SCOPED_TRACE(view);
    Run(0.6f);
    if (english.empty()) {
      const Localize::Table& german = Table("German");
      for (const auto& [key, text] : Table("English")) {
        auto it = german.find(key);
        if (HasLetter(text) && (it == german.end() || it->second != text))
          english.emplace(key, FilledForm(text));
      }
    }
    EXPECT_TRUE(Shown(Localize::Instance().Get(expectedKey)))
        << "\"" << Localize::Instance().Get(expectedKey) << "\" is not on display";
    for (const DrawCommand* run : world->drawList().TextRuns()) {
      for (const auto& [key, form] : english)
        EXPECT_FALSE(std::regex_match(run->text, form))
            << "\"" << run->text << "\" is the English text of " << key;
    }
  }
  void Show(const char* popup, ViewArgs args = {}) {
    UIController::Current()->ShowPopup(ViewType{popup, ViewKind::Popup}, std::move(args));
  }
  void CloseTop() {
    UIController::Current()->Back();
    Run(0.6f);
  }
  void SetProfile(int coin, int maxStage) {
    Profile()->Coin = coin;
    Profile()->MaxStage = maxStage;
    UserDataService::Instance().PutUserInfo(Profile());
    Settle();
  }

  std::map<std::string, std::regex> english;
};

TEST_F(LocalisedTextsTest, EveryTemplateLabelReadsATableEntry) {
  ASSERT_TRUE(Start());
  std::set<std::string> entries;
  for (const auto& [key, text] : Table("English")) entries.insert(text);

  // Copies on an inactive shelf: built as the game builds them, but none of them runs.
  Node* shelf = Node::Create("TemplateShelf");
  shelf->SetActive(false);
  Resources& resources = world->engine().resources();
  size_t labels = 0;
  for (const std::string& path : resources.PrefabPaths()) {
    SCOPED_TRACE(path);
    Node* copy = Resources::Instantiate(*resources.LoadPrefab(path), shelf);
    if (!copy) continue;
    for (Text* label : copy->GetComponentsInChildren<Text>(true)) {
      if (!HasLetter(label->text)) continue;
      ++labels;
      EXPECT_TRUE(entries.count(label->text))
          << label->node()->name() << " reads \"" << label->text << "\", not a table entry";
    }
  }
  EXPECT_GT(labels, 30u) << "the walk found hardly any labels";
  Destroy(shelf);
}

TEST_F(LocalisedTextsTest, EveryScreenAndPopupOnAGermanDeviceShowsNoEnglish) {
  language = "German";
  ASSERT_TRUE(Start());
  ASSERT_EQ(Localize::Instance().currentLanguage(), "German");
  SetProfile(0, 0);

  ExpectGerman("home", LocalizeKeys::Play);
  Show("SettingPopup");
  ExpectGerman("settings", LocalizeKeys::EnergySaving);
  CloseTop();
  Show("RatePopup");
  ExpectGerman("rate", LocalizeKeys::RateNow);
  CloseTop();
  Show("SharePopup");
  ExpectGerman("share", LocalizeKeys::ShareNow);
  CloseTop();
  UIController::Current()->Back();  // nothing open: the quit question
  ExpectGerman("quit", LocalizeKeys::QuitConfirm);
  Answer(false);

  ASSERT_TRUE(Tap(Localize::Instance().Get(LocalizeKeys::Play)));
  ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<UI::MapScreen*>(CurrentScreen()); }));
  ExpectGerman("map", LocalizeKeys::BuyArcher);
  UI::TopElement* top = Open<UI::TopElement>();
  ASSERT_TRUE(top);
  top->UpgradeArrow();
  ExpectGerman("arrow upgrade", LocalizeKeys::UpgradeArrow);
  std::make_shared<LevelUpArrow>()->Execute(nullptr);  // the next row's stage is not cleared
  ExpectGerman("stage requirement", LocalizeKeys::Ok);
  CloseNotice();
  CloseTop();
  top->OpenSkillPopup();
  ExpectGerman("skills", LocalizeKeys::SkillIce);
  CloseTop();
  top->OpenVideoReward();
  ExpectGerman("free coins", LocalizeKeys::WatchVideo);
  CloseTop();
  std::make_shared<BuyArcher>()->Execute(nullptr);
  ExpectGerman("buy archer", LocalizeKeys::Yes);
  Answer(true);  // no coins
  ExpectGerman("not enough coins", LocalizeKeys::WatchVideo);
  CloseTop();

  SetProfile(1000000, 69);
  top->OpenSkillPopup();
  ExpectGerman("skills to unlock", LocalizeKeys::Skills);
  auto unlock = std::make_shared<UnlockSkill>();
  unlock->SkillType = Skill::boom;
  unlock->Execute(nullptr);
  ExpectGerman("unlock", LocalizeKeys::No);
  Answer(true);
  ExpectGerman("unlocked", LocalizeKeys::UnlockSuccess);
  CloseNotice();
  ExpectGerman("skills unlocked", LocalizeKeys::Skills);
  CloseTop();
  std::make_shared<LevelUpArrow>()->Execute(nullptr);
  ExpectGerman("arrow level-up", LocalizeKeys::Yes);
  Answer(false);

  ASSERT_TRUE(Tap("1"));
  ASSERT_TRUE(PumpUntil([&] { return Open<Gameplay>() != nullptr; }));
  Run(0.8f);  // the first battles' hint
  ExpectGerman("battle", LocalizeKeys::HoldToFightFaster);
  Show("IncreaseCoinPopup", ViewArgs{int32_t{1000}});
  ExpectGerman("coins won", LocalizeKeys::FreeCoins);
  Show("LosePopup");
  ExpectGerman("lost", LocalizeKeys::Lose);
  Show("WinPopup");
  Run(1.5f);  // the kill count-up
  ExpectGerman("won", LocalizeKeys::EnemiesKilled);
}

}  // namespace
}  // namespace ak::test
