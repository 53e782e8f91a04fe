// The content loader: the shipped files load and keep the game's promises; broken files stop the
// load with one line naming file, field and fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/content_error.h"
#include "content/content_loader.h"
#include "content/content_service.h"
#include "content/content_templates.h"
#include "definitions/game_define.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Holds the content loader to two promises: the shipped files load with the values the game relies
// on, and a broken file ends the load with one exact message. The fault tests work on a temporary
// copy of the content directory, so the shipped files stay untouched. There a case overwrites one
// file, LoadError loads the whole directory and hands back the text of the exception, and the file
// is put back before the next case. A last clean load then proves that the restoring worked. The
// final test moves from the loader to the shared ContentService and what it still holds after a
// failed load.
const std::string kShipped = AK_DEFAULT_ASSETS_DIR;

// The ASSERT lines guard what follows them: they stop the test before an index or a pointer is
// used that a smaller content set would not have.
TEST(ShippedContent, LoadsAndKeepsTheGamesPromises) {
  GameContent content = ContentLoader::Load(kShipped);

  // Enemy kinds that play differently, one of them a magic attacker.
  ASSERT_GE(content.enemies.size(), 4u);
  // A set drops duplicates, so its size equals the number of kinds only if no two kinds share the
  // value. With four kinds of which two have the same speed, speeds would hold 3 entries and the
  // check below would fail.
  std::set<float> speeds, hps, damages;
  std::set<int> bonuses;
  int magic = 0;
  for (const EnemyTemplate& kind : content.enemies) {
    speeds.insert(kind->speedMove);
    hps.insert(kind->hpMax);
    damages.insert(kind->dame);
    bonuses.insert(kind->bonus);
    if (kind->typeAttack == TypeAttack::magic) ++magic;
    // The prefab path is derived from the name, so a kind called goblin must have the prefab
    // Enemy/goblin.
    EXPECT_EQ(kind->prefab, "Enemy/" + kind->name);
  }
  EXPECT_EQ(speeds.size(), content.enemies.size());
  EXPECT_EQ(hps.size(), content.enemies.size());
  EXPECT_EQ(damages.size(), content.enemies.size());
  EXPECT_EQ(bonuses.size(), content.enemies.size());
  EXPECT_GE(magic, 1);

  // Stage 1 opens the game, and every later level of the arrow costs more and comes later.
  ASSERT_FALSE(content.stages.rows.empty());
  EXPECT_EQ(content.stages.rows[0].FromStage, 1);
  ASSERT_GE(content.arrows.size(), 5u);
  // Starts at 2 because each step looks back one entry, and entry 0 is left out of the comparison.
  // With five entries the pairs checked are 2 with 1, 3 with 2 and 4 with 3.
  for (size_t level = 2; level < content.arrows.size(); ++level) {
    EXPECT_GT(content.arrows[level].Cost, content.arrows[level - 1].Cost) << level;
    EXPECT_GT(content.arrows[level].RequireStage, content.arrows[level - 1].RequireStage) << level;
  }

  // Ice is every profile's from the start; the other two are bought after some stages.
  ASSERT_EQ(content.skills.size(), 3u);
  // Together with the size of 3 asserted above, this covers the price rule for the whole skill
  // list: ice must cost exactly 0, while a price or a required stage of 0 is a failure for the
  // others.
  for (const SkillData& row : content.skills) {
    if (row.Type == Skill::ice) {
      EXPECT_EQ(row.Cost, 0);
    } else {
      EXPECT_GT(row.Cost, 0) << row.Name;
      EXPECT_GT(row.RequireStage, 0) << row.Name;
    }
    ASSERT_NE(content.FindSkillValues(row.Type), nullptr);
  }
  EXPECT_GE(content.archers.size(), 3u);
}

// Builds the holder from loaded content and checks that the global Instance is that same object,
// so code reaching it through Instance sees these lists.
TEST(ShippedContent, FillsTheCatalogueHolder) {
  HeadlessWorld world;
  GameContent content = ContentLoader::Load(kShipped);
  GlobalData* data = BuildGlobalData(content);
  EXPECT_EQ(GlobalData::Instance(), data);
  EXPECT_EQ(data->ArrowDataList.size(), content.arrows.size());
  // The enumerator is spelled lighting while the row's Name is "Lightning". Both spellings are
  // relied on as they stand, so changing one does not carry over to the other.
  ASSERT_NE(data->GetSkillData(Skill::lighting), nullptr);
  EXPECT_EQ(data->GetSkillData(Skill::lighting)->Name, "Lightning");
}

// A copy of the shipped content in a temporary directory, one file of which a case breaks.
class BrokenContent : public ::testing::Test {
 protected:
  // Without the recursive option fs::copy takes the files directly inside content and leaves out
  // the contents of subdirectories. The member dir is already constructed when this body runs.
  BrokenContent() { fs::copy(fs::path(kShipped) / "content", dir.path() / "content"); }

  fs::path File(const std::string& name) { return dir.path() / "content" / name; }
  // Parses the file as it is on disk at the moment, so a case has to read before it breaks
  // anything. The ordered JSON type keeps the keys in file order, and a read followed by a write
  // does not shuffle them.
  Json Read(const std::string& name) {
    std::ifstream in(File(name));
    return Json::parse(in);
  }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the text is on disk before a following LoadError opens the file.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(File(name), std::ios::trunc) << text;
  }
  // The message of the ContentError that loading throws, or "" when it loads.
  std::string LoadError() {
    // Only ContentError is turned into text. An exception of another type passes through and fails
    // the test, which keeps a raw parser or file system error from being taken for a proper
    // message.
    try {
      ContentLoader::Load(dir.str());
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }

  test::TempDir dir;
};

// One way to break a file: change edits the parsed document in place, and message is the complete
// text expected, compared for equality and not as a fragment.
struct BreakCase {
  const char* file;
  std::function<void(Json&)> change;
  std::string message;
};

TEST_F(BrokenContent, EachFaultIsOneLineNamingFileAndField) {
  // The names come from the shipped file, so the expected messages follow when a kind is added or
  // renamed. The loop joins them with a comma and a space, as the loader's message does.
  const Json enemies = Read("enemies.json");
  std::string kinds;
  for (const Json& kind : enemies["enemies"])
    kinds += (kinds.empty() ? "" : ", ") + kind["name"].get<std::string>();
  // The order matters as well as the names, since the loader's list of expected fields is compared
  // character by character. A new enemy field has to be added here too.
  const std::string enemyFields =
      "name, speedMove, hpMax, dame, bonus, typeAttack, colorGetHit, colorNormal, sprite, walk, "
      "attack, die";

  // The cases lean on the shipped data: enemies[2] and rows[1] must exist, skills[1] must be boom
  // and skills[2] lighting, and spriteTower must hold exactly three pictures for one erase to be
  // too many. Some values are picked to reach one particular check. 2147483647 fits a 32-bit int
  // and 3e38 fits a float, so both are refused by the limit of 1000000 and not by their type,
  // while -5 lies inside that limit and fails for not being positive.
  const BreakCase cases[] = {
      {"enemies.json", [](Json& j) { j["enemies"][2].erase("hpMax"); },
       "content/enemies.json: enemies[2].hpMax: is missing"},
      {"enemies.json", [](Json& j) { j["enemies"][2]["hpMax"] = -5; },
       "content/enemies.json: enemies[2].hpMax: must be a positive number, not -5"},
      {"enemies.json", [](Json& j) { j["enemies"][0]["bonus"] = "ten"; },
       "content/enemies.json: enemies[0].bonus: must be a whole number, not a string"},
      {"enemies.json", [](Json& j) { j["enemies"][0]["bonus"] = 2.5; },
       "content/enemies.json: enemies[0].bonus: must be a whole number from 0 to 1000000, not 2.5"},
      {"enemies.json", [](Json& j) { j["enemies"][0]["bonus"] = 2147483647; },
       "content/enemies.json: enemies[0].bonus: must be a whole number from 0 to 1000000, not "
       "2147483647"},
      {"enemies.json", [](Json& j) { j["enemies"][0]["hpMax"] = 3e38; },
       "content/enemies.json: enemies[0].hpMax: must be a number from -1000000 to 1000000, not "
       "3e+38"},
      {"stages.json",
       [](Json& j) {
         j["rows"] = Json::array();
         // The first turn finds the array empty and pushes {}, and the other 1000 push a copy of
         // it. These rows lack their fields, yet the message expected is about the count, so the
         // count has to be checked before the rows are read.
         for (int i = 0; i < 1001; ++i)
           j["rows"].push_back(j["rows"].size() ? j["rows"][0] : Json::object());
       },
       "content/stages.json: rows: holds 1001 entries; at most 1000 are allowed"},
      {"enemies.json", [](Json& j) { j["enemies"][1]["hpmax"] = 3; },
       "content/enemies.json: enemies[1].hpmax: unknown field (expected " + enemyFields + ")"},
      {"enemies.json", [](Json& j) { j["enemies"][1]["colorGetHit"][1] = 2; },
       "content/enemies.json: enemies[1].colorGetHit[1]: must be a number from 0 to 1, not 2"},
      {"enemies.json", [](Json& j) { j["enemies"][0]["typeAttack"] = "fire"; },
       "content/enemies.json: enemies[0].typeAttack: must be one of normal, magic, not \"fire\""},
      {"enemies.json", [](Json& j) { j["enemies"][0]["sprite"]["art"] = "../secret"; },
       "content/enemies.json: enemies[0].sprite.art: must be an art name of lower-case letters, "
       "digits, '_' and '/', not \"../secret\""},
      {"enemies.json", [](Json& j) { j["enemies"][1]["name"] = j["enemies"][0]["name"]; },
       "content/enemies.json: enemies[1].name: \"" +
           enemies["enemies"][0]["name"].get<std::string>() + "\" names two enemy kinds"},
      {"stages.json", [](Json& j) { j["rows"][1]["enemy"] = "ogre"; },
       "content/stages.json: rows[1].enemy: unknown enemy kind \"ogre\" (content/enemies.json "
       "has " +
           kinds + ")"},
      {"stages.json", [](Json& j) { j["rows"][0]["FromStage"] = 69; },
       "content/stages.json: rows[0].FromStage: must be a whole number from 1 to 68, not 69: a "
       "kind entering at the last stage never appears"},
      {"stages.json", [](Json& j) { j["rows"][0]["GenTime2"] = 0; },
       "content/stages.json: rows[0].GenTime2: must be a positive number, not 0"},
      {"stages.json", [](Json& j) { j["backgrounds"] = Json::array(); },
       "content/stages.json: backgrounds: must hold at least one background"},
      {"arrows.json", [](Json& j) { j["levels"] = Json::array(); },
       "content/arrows.json: levels: must hold at least one level"},
      {"arrows.json", [](Json& j) { j["levels"][1]["RequireStage"] = 70; },
       "content/arrows.json: levels[1].RequireStage: must be a whole number from 0 to 69, not 70"},
      {"skills.json", [](Json& j) { j["skills"].erase(2); },
       "content/skills.json: skills: has no row for lighting"},
      {"skills.json", [](Json& j) { j["skills"][2]["Type"] = "boom"; },
       "content/skills.json: skills[2].Type: boom has a row already (skills[1])"},
      {"battle.json", [](Json& j) { j["tower"]["spriteTower"].erase(2); },
       "content/battle.json: tower.spriteTower: must hold at least three pictures (damaged, badly "
       "damaged, destroyed)"},
      {"battle.json", [](Json& j) { j["field"]["towerX"] = -20; },
       "content/battle.json: field.towerX: must be greater than field.genPoint.x: enemies walk "
       "towards increasing x"},
      {"battle.json", [](Json& j) { j = Json::array(); },
       "content/battle.json: must hold a JSON object"},
  };
  for (const BreakCase& c : cases) {
    Json original = Read(c.file);
    // The change works on a copy, which leaves original free to restore the file below. Without
    // that restore the faults would pile up, and a later case could report an earlier one's fault.
    Json broken = original;
    c.change(broken);
    Write(c.file, broken.dump(2));
    EXPECT_EQ(LoadError(), c.message);
    Write(c.file, original.dump(2));
  }
  // With the files restored the load succeeds, so the messages above came from the breaks and not
  // from the copied content.
  EXPECT_EQ(LoadError(), "");
}

TEST_F(BrokenContent, UnreadableFilesAreNamedToo) {
  // The text is 19 characters long and stops in the middle of the object, so the parser runs out
  // of input at column 20.
  Write("arrows.json", "{ \"speedMove\": 14, ");
  std::string error = LoadError();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The rest of the message is the JSON library's wording and is left open, apart from
  // having no line break.
  EXPECT_EQ(error.rfind("content/arrows.json: not valid JSON: parse error at line 1, column 20", 0),
            0u)
      << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);

  // Puts arrows.json back first, because a load reports a single fault and the broken file could
  // hide the missing one.
  fs::copy_file(fs::path(kShipped) / "content" / "arrows.json", File("arrows.json"),
                fs::copy_options::overwrite_existing);
  fs::remove(File("skills.json"));
  EXPECT_EQ(LoadError(), "content/skills.json: cannot be read from " + dir.str());
}

std::string RepeatText(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Texts no JSON value can be turned back into: each stops the load with one line, escaped.
TEST_F(BrokenContent, HostileTextIsRefusedInOneLine) {
  // The brackets are balanced and the text stays below the size limit, so depth is the one thing
  // wrong with it. The root object is level 1 and the rows array level 2, which puts rows followed
  // by fifteen [0] at level 17, the first beyond 16.
  const std::string deep = std::string(110000, '[') + std::string(110000, ']');
  // The other texts also aim at one check apiece. 1e400 is beyond the range of a double. The byte
  // \xff is the 25th of its line, as the \\n before it is a backslash and a letter. In the
  // battle.json key the JSON escapes become a real line break and a control character, which the
  // message must print escaped. Leading spaces are legal JSON, so the last text fails purely for
  // being two bytes over the limit.
  const struct {
    const char* file;
    std::string text;
    std::string message;
  } cases[] = {
      {"stages.json", R"({"rows":)" + deep + R"(,"backgrounds":[]})",
       "content/stages.json: not valid JSON: rows" + RepeatText("[0]", 15) +
           ": nests deeper than 16 levels"},
      {"enemies.json", R"({"enemies": [{"name": "goblin", "hpMax": 1e400}]})",
       "content/enemies.json: not valid JSON: enemies[0].hpMax: number overflow parsing '1e400'"},
      {"arrows.json", R"({"speedMove": 14, "levels": [], "speedMove": 15})",
       "content/arrows.json: not valid JSON: speedMove: the key is given twice in one object"},
      {"skills.json", "{\"skills\": [], \"bad\\nkey\xff\": 1}",
       "content/skills.json: not valid JSON: parse error at line 1, column 25: syntax "
       "error while parsing object key - invalid string: ill-formed UTF-8 byte; last read: "
       "'\"bad\\nkey\\xff'; expected string literal"},
      {"battle.json", R"({"tower\n\u0007": 1, "\u00e4": 2})",
       "content/battle.json: tower\\n\\x07: unknown field (expected tower, archers, shot, field)"},
      {"enemies.json", std::string(ContentLoader::MaxFileBytes, ' ') + "{}",
       "content/enemies.json: is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    fs::path saved = File(c.file).string() + ".saved";
    // copy_file refuses to overwrite, so the saved name must be free. The rename at the end of the
    // turn frees it again, which lets enemies.json appear twice in the table. It also brings back
    // the original bytes instead of a reprinted document.
    fs::copy_file(File(c.file), saved);
    Write(c.file, c.text);
    EXPECT_EQ(LoadError(), c.message) << c.file;
    fs::rename(saved, File(c.file));
  }
  EXPECT_EQ(LoadError(), "");
}

TEST_F(BrokenContent, AFailedLoadKeepsTheContentLoadedBefore) {
  // The service is a process-wide instance, so what is loaded here stays in it after the test
  // ends.
  ContentService& service = ContentService::Instance();
  service.Load(dir.str());
  size_t kinds = service.content().enemies.size();
  // An empty array is valid JSON but not the object the loader wants, so the load fails after the
  // file has been read and parsed. The service must then still hold the earlier kinds, neither
  // emptied nor half replaced.
  Write("enemies.json", "[]");
  EXPECT_THROW(service.Load(dir.str()), ContentError);
  ASSERT_TRUE(service.loaded());
  EXPECT_EQ(service.content().enemies.size(), kinds);
}

}  // namespace
}  // namespace ak
