// The skill buttons over the real battle: locked and owned skills from the profile, the radial
// recharge falling with game time only, and a tap that fires only an owned, ready skill the
// battle takes (ice only on the lower field).
#include "screens/skill_icon.h"

#include <gtest/gtest.h>

#include "datastore/data_service.h"
#include "progression/user_skill.h"
#include "screens_fixture.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

class SkillIconTest : public ScreensTest {
 protected:
  // Gives the player `skill` at `level` (a new player owns only ice, at level 0).
  void Own(Skill skill, int level) {
    std::shared_ptr<UserSkill> record = UserDataService::Instance().GetUserSkill(skill);
    if (!record) {
      record = std::make_shared<UserSkill>();
      record->Id = "skill" + std::to_string(static_cast<int>(skill));
      record->Type = skill;
    }
    record->Level = level;
    UserData::Instance().Put(record);
  }
  int Locks() { return static_cast<int>(world.drawList().QuadsOf("ui/lock").size()); }
};

TEST_F(SkillIconTest, OwnedSkillsRechargeOnGameTimeAndLockedOnesShowTheLock) {
  Own(Skill::lighting, 2);  // 5 s at the top level; ice is owned at level 0, 10 s
  StartBattle(Cell(1));
  EXPECT_EQ(Locks(), 1);  // boom
  EXPECT_FLOAT_EQ(FillOver("ui/skill_ice"), 1);
  EXPECT_FLOAT_EQ(FillOver("ui/skill_lighting"), 1);
  EXPECT_EQ(FillOver("ui/skill_boom"), 1);  // a locked skill keeps its full overlay

  Run(2.5f);
  EXPECT_NEAR(FillOver("ui/skill_ice"), 0.75f, 0.002f);
  EXPECT_NEAR(FillOver("ui/skill_lighting"), 0.5f, 0.002f);
  Time::SetTimeScale(0);  // paused: nothing recharges
  Run(3);
  EXPECT_NEAR(FillOver("ui/skill_ice"), 0.75f, 0.002f);
  Time::SetTimeScale(1);
  Run(2.5f);
  EXPECT_NEAR(FillOver("ui/skill_ice"), 0.5f, 0.002f);
  EXPECT_EQ(FillOver("ui/skill_lighting"), -1);  // ready: no overlay left
  EXPECT_EQ(FillOver("ui/skill_boom"), 1);

  // Each battle starts every owned skill on a full recharge again.
  StartBattle(Cell(2));
  EXPECT_FLOAT_EQ(FillOver("ui/skill_lighting"), 1);
}

TEST_F(SkillIconTest, ATapFiresOnlyAnOwnedReadySkillThatTheBattleTakes) {
  StartBattle(Cell(1));
  auto iceHeard = [&] { return audio().PlayCount("ice"); };
  TapAndWait("ui/skill_ice");   // recharging
  TapAndWait("ui/skill_boom");  // locked
  EXPECT_EQ(iceHeard(), 0);

  Run(10);
  // Aimed high on the field: the battle refuses ice, and the button stays ready.
  world.PressPointer({640, 600});
  world.ReleasePointer({640, 600});
  Frame();
  ASSERT_GT(Battle()->currentTouchPosition.y, Gameplay::IceMaxY);
  TapAndWait("ui/skill_ice");
  EXPECT_EQ(iceHeard(), 0);
  EXPECT_EQ(FillOver("ui/skill_ice"), -1);

  world.PressPointer({640, 100});
  world.ReleasePointer({640, 100});
  Frame();
  ASSERT_LE(Battle()->currentTouchPosition.y, Gameplay::IceMaxY);
  TapAndWait("ui/skill_ice");
  EXPECT_EQ(iceHeard(), 1);
  EXPECT_NEAR(FillOver("ui/skill_ice"), 1, 0.03f);  // the whole recharge again
}

TEST_F(SkillIconTest, ASkillMissingFromTheCatalogueKeepsItsPictureAndSaysSo) {
  GlobalData::Instance()->ListSkillData.pop_back();  // no lighting row
  LogCapture log;
  StartBattle(Cell(1));
  EXPECT_EQ(world.drawList().QuadsOf("ui/skill_lighting").size(), 0u);
  EXPECT_EQ(Locks(), 2);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("no row for 'lighting'"), std::string::npos) << log.Errors()[0];
}

}  // namespace
}  // namespace ak::test
