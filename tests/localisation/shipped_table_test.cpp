// The shipped assets/localize.json: it loads as the "Localize" resource without a complaint,
// English comes first and has a text for every key the game uses, and every other language has
// the same keys with the same placeholders.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "localisation/localize_fixture.h"
#include "localisation/localize_keys.h"
#include "platform/core/engine.h"

namespace ak {
namespace {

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
  ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
  ASSERT_FALSE(localize.languages().empty());
  EXPECT_EQ(localize.languages().front(), "English");
  EXPECT_EQ(localize.currentLanguage(), "English");

  const Localize::Table* english = localize.FindTable("English");
  ASSERT_NE(english, nullptr);
  for (std::string_view key : LocalizeKeys::All) {
    ASSERT_FALSE(key.empty()) << "LocalizeKeys::All has a blank slot";
    EXPECT_FALSE(localize.Get(std::string(key)).empty()) << key;
  }
  EXPECT_EQ(english->size(), LocalizeKeys::All.size()) << "a text no code refers to";
  EXPECT_EQ(localize.Get(LocalizeKeys::QuitConfirm), "Do you want to quit?");
  EXPECT_EQ(localize.Get(LocalizeKeys::HoldToFightFaster), "HOLD DOWN TO FIGHT FASTER");

  for (const std::string& language : localize.languages()) {
    SCOPED_TRACE(language);
    const Localize::Table* table = localize.FindTable(language);
    ASSERT_NE(table, nullptr);
    for (const auto& [key, english_text] : *english) {
      auto it = table->find(key);
      ASSERT_NE(it, table->end()) << key;
      EXPECT_FALSE(it->second.empty()) << key;
      EXPECT_EQ(Placeholders(it->second), Placeholders(english_text)) << key;
    }
    EXPECT_EQ(table->size(), english->size());
    localize.SwitchLanguage(language);
  }
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace ak
