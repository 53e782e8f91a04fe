// The stage table that `archer-keep stages --json` prints: built by the stage builder from the
// shipped content, printed, and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "content/content_templates.h"
#include "content/stage_table.h"
#include "platform/headless/headless_world.h"

namespace ak {
namespace {

using Json = nlohmann::ordered_json;

// Builds the stage table once per test from the shipped content and checks its two printed forms.
// The fixture loads the content, registers the cell template, builds a generator on it and runs
// Gen, after which the tests only read the generator. The JSON form is printed and parsed again,
// so the checks see what a reader of the output would see. Keys returns the field names in printed
// order, which lets a test compare the order as well as the names.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

class StageTable : public ::testing::Test {
 protected:
  // The order matters: world is declared before content and so exists first, the template is
  // registered before LoadPrefab asks for it by name, and Gen fills the stages that both tests
  // print.
  StageTable() : content(ContentLoader::Load(AK_DEFAULT_ASSETS_DIR)) {
    Resources& resources = world.engine().resources();
    RegisterLevelCellTemplate(resources);
    generator = BuildLevelGenerator(content, resources.LoadPrefab(LevelCellTemplate));
    generator->Gen();
  }

  HeadlessWorld world;
  GameContent content;
  LevelGenerator* generator = nullptr;
};

TEST_F(StageTable, PrintsSixtyNineCellsThatReadBack) {
  // The trip through text is deliberate: number formatting and field order are tested as printed,
  // not as held in memory.
  Json table = Json::parse(StageTableJson(*generator).dump(2));
  ASSERT_TRUE(table.is_array());
  ASSERT_EQ(table.size(), 69u);

  std::set<std::string> kinds;
  for (const EnemyTemplate& kind : content.enemies) kinds.insert(kind->name);
  std::set<std::string> backgrounds;
  for (const SpritePtr& art : content.stages.backgrounds) backgrounds.insert(art->name);

  for (size_t i = 0; i < table.size(); ++i) {
    const Json& cell = table[i];
    // Comparing vectors makes a missing, extra or reordered field fail.
    ASSERT_EQ(Keys(cell), (std::vector<std::string>{"numberlevel", "hpMaxFactor", "speedMoveFactor",
                                                    "background", "groups"}));
    // Stages count from 1, so entry 0 is stage 1 and entry 68 is stage 69.
    EXPECT_EQ(cell["numberlevel"], static_cast<int>(i) + 1);
    EXPECT_TRUE(backgrounds.count(cell["background"].get<std::string>())) << cell["background"];
    ASSERT_FALSE(cell["groups"].empty()) << "stage " << i + 1;
    for (const Json& group : cell["groups"]) {
      ASSERT_EQ(Keys(group), (std::vector<std::string>{"enemy", "count", "timeGen"}));
      EXPECT_TRUE(kinds.count(group["enemy"].get<std::string>())) << group["enemy"];
      EXPECT_GE(group["count"].get<int>(), 1);
      EXPECT_GT(group["timeGen"].get<double>(), 0);
    }
  }
  // The ends carry the configured factors and the first row's counts, printed as short decimals.
  EXPECT_EQ(table[0]["hpMaxFactor"].get<float>(), content.stages.hpMaxFactor1);
  EXPECT_EQ(table[68]["speedMoveFactor"].get<float>(), content.stages.speedMoveFactor2);
  for (const char* key : {"hpMaxFactor", "speedMoveFactor"}) {
    // Entry 40 lies between the two ends, so its factors are computed ones. The example 1.2352941
    // has 9 characters and passes, while the full double has 18 and would not.
    std::string printed = table[40][key].dump();  // e.g. 1.2352941, not 1.2352941036224365
    EXPECT_LE(printed.size(), 10u) << key << " " << printed;
  }
  EXPECT_EQ(table[0]["groups"][0]["count"], content.stages.rows[0].Count1);
  EXPECT_EQ(table[68]["groups"][0]["count"], content.stages.rows[0].Count2);
}

TEST_F(StageTable, ReadableFormHasALinePerStage) {
  std::string text = StageTableText(*generator);
  size_t lines = 0;
  // The comparison counts as 1 for a line break and 0 otherwise, so the last line must end in a
  // line break too.
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 70u);  // heading + 69 stages
}

}  // namespace
}  // namespace ak
