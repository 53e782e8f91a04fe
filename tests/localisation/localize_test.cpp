// Localize: the start language and its fallbacks, look-ups and their error lines, bad tables,
// switching and cycling languages, and the number format following the language.
#include "localisation/localize.h"

#include <gtest/gtest.h>

#include "localisation/localize_fixture.h"

namespace ak {
namespace {

using Errors = std::vector<std::string>;

constexpr const char* TwoTables = R"({
  "English": {"play": "Play", "quit": "Do you want to quit?"},
  "German": {"play": "Spielen", "quit": "Möchtest du das Spiel beenden?"}
})";

class LocalizeServiceTest : public test::LocalizeTest {};

TEST_F(LocalizeServiceTest, StartsInTheDeviceLanguageOrEnglish) {
  struct Case {
    const char* device;
    const char* json;
    const char* selected;  // "" when none
    Errors errors;
  };
  const Case cases[] = {
      {"German", TwoTables, "German", {}},
      {"French", TwoTables, "English", {}},
      {"English", TwoTables, "English", {}},
      // A device language the platform cannot name matches nothing, even a table of that name.
      {"Unknown", R"({"Unknown": {"play": "?"}, "English": {"play": "Play"}})", "English", {}},
      {"French", R"({"German": {"play": "Spielen"}})", "", {"Language not found: English"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    Localize::Instance().Reset();
    SetDeviceLanguage(c.device);
    size_t before = log.Errors().size();
    Localize::Instance().Init(c.json);
    const Errors all = log.Errors();
    Errors errors(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(Localize::Instance().currentLanguage(), c.selected);
    EXPECT_TRUE(Localize::Instance().initialised());
  }
}

TEST_F(LocalizeServiceTest, LooksUpTheSelectedTable) {
  Localize& localize = Localize::Instance();
  localize.Init(TwoTables);
  EXPECT_EQ(localize.Get("play"), "Play");
  localize.SwitchLanguage("German");
  EXPECT_EQ(localize.Get("quit"), "Möchtest du das Spiel beenden?");
  EXPECT_TRUE(log.Errors().empty());

  EXPECT_EQ(localize.Get("missing"), "");
  localize.SwitchLanguage("Klingon");
  EXPECT_EQ(localize.currentLanguage(), "German");  // unchanged
  EXPECT_EQ(localize.Get("play"), "Spielen");
  EXPECT_EQ(log.Errors(), (Errors{"German key not found: missing", "Language not found: Klingon"}));
}

TEST_F(LocalizeServiceTest, BeforeInitEverythingSaysSo) {
  Localize& localize = Localize::Instance();
  EXPECT_FALSE(localize.initialised());
  EXPECT_EQ(localize.Get("play"), "");
  localize.SwitchLanguage("English");
  localize.NextLanguage();  // no language to go on from: nothing, not even a line
  EXPECT_EQ(log.Errors(), (Errors{"Not init localize", "Not init localize"}));
  EXPECT_EQ(localize.currentLanguage(), "");
}

TEST_F(LocalizeServiceTest, ATextThatIsNotAnObjectOfTablesLeavesNoTables) {
  // The last: a deep value before another member, which the JSON library would copy recursively.
  const std::string deepThenMore =
      R"({"English":)" + std::string(110000, '[') + std::string(110000, ']') + R"(,"German":{}})";
  for (const std::string& json : std::vector<std::string>{"[1, 2]", "\"English\"", "42", "null",
                                                          "{\"English\": ", "", deepThenMore}) {
    SCOPED_TRACE(json.substr(0, 40));
    Localize& localize = Localize::Instance();
    localize.Reset();
    size_t before = log.Errors().size();
    localize.Init(json);
    EXPECT_TRUE(localize.initialised());
    EXPECT_TRUE(localize.languages().empty());
    EXPECT_EQ(localize.currentLanguage(), "");
    // One line about the bad table itself, then every look-up finds no language.
    EXPECT_EQ(log.Errors().size(), before + 1);
    EXPECT_EQ(localize.Get("play"), "");
    EXPECT_EQ(log.Errors().back(), "Not init localize");
  }
}

TEST_F(LocalizeServiceTest, TableValuesByTheirTextForm) {
  Localize& localize = Localize::Instance();
  localize.Init(R"({
    "Notes": "not a table",
    "English": {"count": 12, "ratio": 1.5, "flag": true, "text": "x", "empty": "", "todo": null}
  })");
  EXPECT_EQ(localize.languages(), (std::vector<std::string>{"English"}));
  EXPECT_EQ(localize.Get("count"), "12");
  EXPECT_EQ(localize.Get("ratio"), "1.5");
  EXPECT_EQ(localize.Get("flag"), "true");
  EXPECT_EQ(localize.Get("text"), "x");
  EXPECT_EQ(localize.Get("empty"), "");
  EXPECT_EQ(localize.Get("todo"), "");  // not written yet: a missing key, named in the log
  const Errors errors = log.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Notes"), std::string::npos);
  EXPECT_EQ(errors[1], "English key not found: todo");
}

TEST_F(LocalizeServiceTest, TextFillsTheEntrysNumberedSlots) {
  struct Case {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* filled;
  };
  for (const Case& c :
       {Case{"Lv {0}/{1}", {"1", "3"}, "Lv 1/3"}, Case{"{1} vor {0}", {"a", "b"}, "b vor a"},
        Case{"{0} und {0}", {"x"}, "x und x"}, Case{"{2} bleibt", {"a"}, "{2} bleibt"},
        Case{"{} {x} {0 {", {"a"}, "{} {x} {0 {"},
        Case{"{0}!", {"{1}", "nie"}, "{1}!"},  // a filled text is not read again
        Case{"Level Up\n{0}", {"1.000"}, "Level Up\n1.000"}}) {
    EXPECT_EQ(Localize::Fill(c.pattern, c.args), c.filled) << c.pattern;
  }

  Localize::Instance().Init(TwoTables);
  Localize::Instance().SwitchLanguage("German");
  EXPECT_EQ(Localize::Text("play"), "Spielen");
  // A key the table lacks shows itself, and says so, rather than an empty notice.
  EXPECT_EQ(Localize::Text("missing"), "missing");
  EXPECT_EQ(log.Errors(), (Errors{"German key not found: missing"}));
}

TEST_F(LocalizeServiceTest, NextLanguageGoesInResourceOrderAndWraps) {
  Localize& localize = Localize::Instance();
  localize.Init(R"({"Vietnamese": {"k": "v"}, "English": {"k": "e"}, "German": {"k": "g"}})");
  EXPECT_EQ(localize.languages(), (std::vector<std::string>{"Vietnamese", "English", "German"}));
  std::vector<std::string> visited;
  for (int i = 0; i < 4; ++i) {
    localize.NextLanguage();
    visited.push_back(localize.Get("k"));
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"g", "v", "e", "g"}));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LocalizeServiceTest, NumbersGroupTheLanguagesWay) {
  Localize& localize = Localize::Instance();
  localize.Init(TwoTables);
  EXPECT_EQ(Formatter::FormatNumber(10000), "10,000");
  localize.SwitchLanguage("German");
  EXPECT_EQ(Formatter::FormatNumber(10000), "10.000");
  localize.SwitchLanguage("Klingon");  // refused: the grouping stays
  EXPECT_EQ(Formatter::FormatNumber(10000), "10.000");
  localize.Reset();
  EXPECT_EQ(Formatter::FormatNumber(10000), "10,000");
}

}  // namespace
}  // namespace ak
