// The rule tables (skill cool-down by level, arrow damage by level) and the skill catalogue's
// lookup.
#include <gtest/gtest.h>

#include "definitions/game_define.h"
#include "definitions/global_data.h"
#include "platform/core/node.h"
#include "platform/headless/headless_world.h"

namespace ak {
namespace {

TEST(GameDefine, CoolDownIsIndexedByLevelAndHeldAtTheEnds) {
  struct Case {
    int level;
    float seconds;
  };
  // Levels outside 0..2 come only from a damaged profile; they read the nearest end.
  for (Case c : {Case{0, 10.0f}, Case{1, 7.5f}, Case{2, 5.0f}, Case{-1, 10.0f}, Case{3, 5.0f}}) {
    EXPECT_EQ(GameDefine::SkillCoolDown(c.level), c.seconds) << "level " << c.level;
  }
}

TEST(GameDefine, ArrowDamageGrowsByHalfPerLevelInSinglePrecision) {
  struct Case {
    int level;
    float damage;
  };
  for (Case c : {Case{0, 1.0f}, Case{1, 1.5f}, Case{2, 2.25f}, Case{3, 3.375f}}) {
    EXPECT_EQ(GameDefine::ArrowDamage(c.level), c.damage) << "level " << c.level;
  }
}

TEST(GlobalData, GetSkillDataFindsTheFirstRowOfTheSkillOrNone) {
  HeadlessWorld world;
  auto* data = Node::Create("GlobalData")->AddComponent<GlobalData>();
  data->ListSkillData = {{.Type = Skill::ice, .Name = "Ice"},
                         {.Type = Skill::boom, .Name = "Bomb"},
                         {.Type = Skill::boom, .Name = "Second bomb"}};

  const SkillData* boom = data->GetSkillData(Skill::boom);
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->Name, "Bomb");
  EXPECT_EQ(data->GetSkillData(Skill::lighting), nullptr);
  EXPECT_EQ(GlobalData::Instance(), data);
}

}  // namespace
}  // namespace ak
