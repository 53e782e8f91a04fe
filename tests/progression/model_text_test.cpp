// The stored text of the profile models, byte for byte, and how stored rows read back into them.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "datastore/json_writer.h"
#include "datastore/parser.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"
#include "progression/user_tutorial.h"

namespace ak {
namespace {

using DataService::Dict;
using DataService::JsonWriter;
using DataService::Parser;

// Pins the JSON text that the profile models are stored as, and what comes back when such text is
// read. StoredText takes a model through GetDict and JsonWriter; FromText goes the other way
// through Parser and ParseDict into a default-made model. Expected strings are compared whole, so
// a renamed, reordered or lost member fails a test. The reading tests feed in missing members,
// wrong types and unknown names, and expect a default rather than an error.
std::string NewId() {
  std::mt19937_64 random{std::random_device{}()};
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += kHex[random() & 0xF];
  }
  return id;
}

std::string StoredText(const DataService::BaseModel& model) {
  return JsonWriter::Write(model.GetDict());
}

// The dictionary is a local that ParseDict only borrows through a pointer, so the model is
// returned by value after the parse is complete.
template <typename T>
T FromText(const std::string& text) {
  T model;
  Dict dict = Parser::GetDict(text);
  model.ParseDict(&dict);
  return model;
}

TEST(ProfileModels, ANewProfileIsStoredExactly) {
  // As the profile service makes it: a new id and the starting coins, the rest at zero.
  UserInfo info;
  info.Id = NewId();
  info.Coin = 500;
  std::string text = StoredText(info);
  EXPECT_EQ(text,
            R"({"Coin":500,"MaxStage":0,"ArrowLevel":0,"PlayCount":0,"InterstitialCounter":0,)"
            R"("ClickRateCount":0,"ShowRatePopup":false,"MoreArcher":0,"Id":")" +
                info.Id + R"("})");
  // The comparison above builds its expected text from the same id, so it cannot notice a
  // malformed one. This checks the shape: 32 hex digits and 4 dashes make 36 characters.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(.*"Id":"[0-9a-f-]{36}"\}$)")));
}

TEST(ProfileModels, AProfileReadsBackWhatWasStored) {
  UserInfo info;
  info.Id = "p";
  info.Coin = 12345;
  info.MaxStage = 69;
  info.ArrowLevel = 4;
  info.PlayCount = 100;
  info.InterstitialCounter = 2;
  info.ClickRateCount = 1;
  info.ShowRatePopup = true;
  info.MoreArcher = 2;
  std::string text = StoredText(info);
  EXPECT_EQ(text,
            R"({"Coin":12345,"MaxStage":69,"ArrowLevel":4,"PlayCount":100,)"
            R"("InterstitialCounter":2,"ClickRateCount":1,"ShowRatePopup":true,"MoreArcher":2,)"
            R"("Id":"p"})");
  // Comparing the text of the reread model with the first text covers the nine members at once.
  EXPECT_EQ(StoredText(FromText<UserInfo>(text)), text);
}

TEST(ProfileModels, AMissingCoinMemberReadsAsZeroOverTheOldValue) {
  UserInfo info;
  info.Coin = 800;
  // The model already holds 800 here, so a parse that skipped an unusable member would leave the
  // old value standing.
  Dict dict = Parser::GetDict(R"({"MaxStage":3,"Coin":2.5,"Id":"p"})");
  info.ParseDict(&dict);
  EXPECT_EQ(info.Coin, 0);  // 2.5 is not an integer: the default
  dict = Parser::GetDict(R"({"MaxStage":"12","Id":"p"})");
  info.Coin = 800;
  info.ParseDict(&dict);
  EXPECT_EQ(info.Coin, 0);
  // A number stored as text is still accepted for an integer member: "12" reads as 12.
  EXPECT_EQ(info.MaxStage, 12);
}

TEST(ProfileModels, SkillsAreStoredByMemberName) {
  UserSkill ice;
  ice.Id = NewId();
  EXPECT_EQ(StoredText(ice), R"({"Type":"ice","Level":0,"Id":")" + ice.Id + R"("})");
  UserSkill boom;
  boom.Id = "x";
  boom.Type = Skill::boom;
  boom.Level = 2;
  EXPECT_EQ(StoredText(boom), R"({"Type":"boom","Level":2,"Id":"x"})");

  struct Case {
    const char* type;
    Skill expected;
  };
  // Names match by exact case, so "Lighting" is unknown and falls back to ice, as "fire" does.
  // Numbers are taken by value, quoted or not: "2" is lighting and 1 is boom.
  const Case cases[] = {{R"("lighting")", Skill::lighting},
                        {R"("Lighting")", Skill::ice},
                        {R"("2")", Skill::lighting},
                        {"1", Skill::boom},
                        {R"("fire")", Skill::ice}};
  for (const Case& c : cases) {
    auto skill = FromText<UserSkill>(std::string(R"({"Type":)") + c.type + R"(,"Level":1})");
    EXPECT_EQ(skill.Type, c.expected) << c.type;
    // Type falling back must not disturb the members that follow it.
    EXPECT_EQ(skill.Level, 1);
  }
}

TEST(ProfileModels, TutorialStatusIsStoredAsText) {
  UserTutorial tutorial;
  tutorial.Id = "MainTutorial";
  tutorial.Status = TutorialStatus::Completed;
  EXPECT_EQ(StoredText(tutorial), R"({"Status":"Completed","Id":"MainTutorial"})");
  EXPECT_TRUE(FromText<UserTutorial>(StoredText(tutorial)).IsCompleted());
  // Any other status, or none, is not completed, and is kept as it was.
  auto other = FromText<UserTutorial>(R"({"Status":"completed","Id":"MainTutorial"})");
  EXPECT_FALSE(other.IsCompleted());
  EXPECT_EQ(other.Status, "completed");
  EXPECT_FALSE(FromText<UserTutorial>(R"({"Id":"MainTutorial"})").IsCompleted());
}

}  // namespace
}  // namespace ak
