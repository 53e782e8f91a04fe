// The shipped assets/localize.json: it loads as the "Localize" resource without a complaint,
// English comes first and has a text for every key the game uses, and every other language has
// the same keys with the same placeholders. A damaged table file is reported with its path.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string_view>
#include <utility>

#include "definitions/game_define.h"
#include "localisation/localize_fixture.h"
#include "localisation/localize_keys.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "progression/rate_service.h"

namespace ak {
namespace {

// Checks the table file that ships with the game, then how damaged copies are reported. The first
// test passes the loaded resource text to Init, walks the expected keys in English, then walks
// each language against the English table, comparing the placeholder sets that Placeholders
// extracts. The second points the assets root at a temporary folder for each case and lets
// RateService load the table from there. Both judge the outcome through the fixture's error log,
// which keeps growing within a test, so the second remembers its length before each load.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex pattern(R"(\{\d+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

class ShippedTableTest : public test::LocalizeTest {};

TEST_F(ShippedTableTest, EnglishHasEveryKeyAndTheOthersMatchIt) {
  std::optional<std::string> text = Engine::Current().resources().LoadText("Localize");
  ASSERT_TRUE(text.has_value()) << "assets/localize.json is missing";
  Localize& localize = Localize::Instance();
  localize.Init(*text);
  // The streamed front() is evaluated only when the assertion fails, which is when the log has a
  // first line.
  ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
  ASSERT_FALSE(localize.languages().empty());
  EXPECT_EQ(localize.languages().front(), "English");
  EXPECT_EQ(localize.currentLanguage(), "English");

  const Localize::Table* english = localize.FindTable("English");
  ASSERT_NE(english, nullptr);
  for (std::string_view key : LocalizeKeys::All) {
    ASSERT_FALSE(key.empty()) << "LocalizeKeys::All has a blank slot";
    // Get returns an empty string for a missing key as well as for an empty text, so this catches
    // both.
    EXPECT_FALSE(localize.Get(std::string(key)).empty()) << key;
  }
  // Each listed key was found above, so with distinct keys an equal count leaves no room for an
  // extra entry.
  EXPECT_EQ(english->size(), LocalizeKeys::All.size()) << "a text no code refers to";
  // The game's fixed English wording, kept word for word.
  const std::pair<const char*, std::string_view> fixed[] = {
      {LocalizeKeys::AlreadyMaxLevel, GameDefine::AlreadyMaxLevel},
      {LocalizeKeys::RequireStage, GameDefine::RequireStage},
      {LocalizeKeys::LevelUpArrowConfirm, GameDefine::LevelUpArrowConfirm},
      {LocalizeKeys::SkillLevelUpConfirm, GameDefine::SkillLevelUpConfirm},
      {LocalizeKeys::BuyArcherConfirm, GameDefine::BuyArcherConfirm},
      {LocalizeKeys::UnlockConfirm, "Do you want to unlock?"},
      {LocalizeKeys::UnlockSuccess, "Unlock success"},
      {LocalizeKeys::QuitConfirm, "Do you want to quit?"},
      {LocalizeKeys::HoldToFightFaster, "HOLD DOWN TO FIGHT FASTER"},
      {LocalizeKeys::NotEnoughCoin, "Not enough coin\nWatch video to get\n{0} free coin"},
      {LocalizeKeys::CoinGain, "+ {0}"},
      {LocalizeKeys::KillCount, "{0}/{1}"},
      {LocalizeKeys::ArrowLevel, "Lv {0}"},
      {LocalizeKeys::SkillLevel, "Lv {0}/{1}"},
      {LocalizeKeys::ArrowDamageGain, "+{0}% Damage"},
      {LocalizeKeys::SkillMax, "Max"},
      {LocalizeKeys::SkillLevelUpPrice, "Level Up\n{0}"},
      {LocalizeKeys::SkillUnlockPrice, "Unlock\n{0}"},
  };
  // Get reads the current language, so this must run before the loop below starts switching
  // languages.
  for (const auto& [key, english_text] : fixed) EXPECT_EQ(localize.Get(key), english_text) << key;

  for (const std::string& language : localize.languages()) {
    SCOPED_TRACE(language);
    const Localize::Table* table = localize.FindTable(language);
    ASSERT_NE(table, nullptr);
    for (const auto& [key, english_text] : *english) {
      auto it = table->find(key);
      ASSERT_NE(it, table->end()) << key;
      EXPECT_FALSE(it->second.empty()) << key;
      // Sets ignore order and repetition: a translation may write "{1} vor {0}" for "{0}/{1}", but
      // may not drop or add a number.
      EXPECT_EQ(Placeholders(it->second), Placeholders(english_text)) << key;
    }
    EXPECT_EQ(table->size(), english->size());
    // A refused switch would write an error line, which the check after the loop picks up.
    localize.SwitchLanguage(language);
  }
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShippedTableTest, ADamagedTableFileIsReportedWithItsPath) {
  struct Case {
    const char* name;
    const char* json;  // null: no table file at all
  };
  Resources& resources = Engine::Current().resources();
  // A copy, so the original root can be put back after SetAssetsRoot has changed it.
  const std::string shipped = resources.assetsRoot();
  for (const Case& c :
       {Case{"NotJson", "{\"English\": {\"play\": "}, Case{"NotAnObject", "[\"English\"]"},
        Case{"LanguageNotATable", "{\"English\": \"Play\"}"}, Case{"Missing", nullptr}}) {
    SCOPED_TRACE(c.name);
    test::TempDir assets;
    const std::string file = (assets.path() / "localize.json").string();
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the loader opens it.
    if (c.json) std::ofstream(file) << c.json;
    Localize::Instance().Reset();
    size_t before = log.Errors().size();
    resources.SetAssetsRoot(assets.str());
    RateService::Instance().InitLocalize();
    // Restored before the assertions: a failing ASSERT returns from the test and would leave later
    // tests reading from the temporary folder.
    resources.SetAssetsRoot(shipped);
    ASSERT_GT(log.Errors().size(), before);
    // The first line this case added; lines of earlier cases sit below that index.
    const std::string line = log.Errors()[before];
    EXPECT_NE(line.find(c.json ? file : assets.str()), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace ak
