// The simulator: a whole battle won by holding on a new profile, one lost without upgrades, the
// same seed playing the same battle, the human bot (repeatable, and weaker than holding), and the
// options it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/simulator.h"
#include "battle/unlock.h"
#include "content/content_error.h"
#include "progression/user_data_service.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

// Each test describes a run with SimOptions, hands it to a Simulator and judges the SimResult that
// comes back. Stage pins the stage and the seed, and a test then changes just the fields it is
// about. PlayStage plays the one stage it is given, while Run returns a result per stage from
// stage to toStage. Results are plain values that outlive their simulator, so most tests let one
// simulator go before building the next. Bad options surface as exceptions from the constructor or
// from ParseSkills.
SimOptions Stage(int stage, uint32_t seed = 1) {
  SimOptions options;
  options.stage = stage;
  options.seed = seed;
  return options;
}

TEST(Simulator, HoldingWinsTheFirstStageAndAnUnupgradedLastStageIsLost) {
  SimResult won, lost;
  {
    // The block ends this simulator before the second one is built; the result is kept outside it.
    Simulator simulator(Stage(1));
    won = simulator.PlayStage(1);
  }
  EXPECT_TRUE(won.win);
  EXPECT_FALSE(won.timedOut);
  EXPECT_EQ(won.kills, won.total);
  EXPECT_GT(won.total, 0);
  EXPECT_GT(won.coinsEarned, 0);
  EXPECT_GT(won.towerHp, 0);
  // Fixed steps of 1/60 s: the frames are the battle's time.
  EXPECT_NEAR(won.simSeconds, won.frames / 60.0, 1.0 / 60.0);

  // No arrow upgrade and a single archer: the weakest setup the options accept.
  SimOptions last = Stage(69);
  last.arrowLevel = 0;
  last.archers = 1;
  {
    Simulator simulator(last);
    lost = simulator.Run().front();
  }
  EXPECT_FALSE(lost.win);
  // Rules out a battle that merely ran out of time, so the loss is the tower's fall.
  EXPECT_FALSE(lost.timedOut);
  EXPECT_LT(lost.towerHp, 0);
  EXPECT_LT(lost.kills, lost.total);
}

TEST(Simulator, TheSameSeedPlaysTheSameBattles) {
  auto play = [](uint32_t seed) {
    SimOptions options = Stage(3, seed);
    options.toStage = 4;
    Simulator simulator(options);
    return simulator.Run();
  };
  // Each call builds its own simulator, so nothing but the seed links the two runs. Stages 3 to 4
  // give two results, and the size checks guard the indexing below.
  std::vector<SimResult> a = play(7), b = play(7);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].stage, 3 + static_cast<int>(i));
    EXPECT_EQ(a[i].frames, b[i].frames);
    EXPECT_EQ(a[i].kills, b[i].kills);
    EXPECT_EQ(a[i].towerHp, b[i].towerHp);
    EXPECT_EQ(a[i].coinsEarned, b[i].coinsEarned);
  }
}

TEST(Simulator, TheHumanBotRepeatsItsBattleForASeedAndPlaysWorseThanHolding) {
  auto play = [](BotKind bot, uint32_t seed) {
    SimOptions options = Stage(8, seed);
    options.bot = bot;
    Simulator simulator(options);
    return simulator.PlayStage(8);
  };
  SimResult human = play(BotKind::human, 3), again = play(BotKind::human, 3);
  EXPECT_EQ(human.frames, again.frames);
  EXPECT_EQ(human.kills, again.kills);
  EXPECT_EQ(human.towerHp, again.towerHp);
  SimResult otherSeed = play(BotKind::human, 4);
  // One difference is enough: two seeds may by chance agree on the frames or on the tower's hit
  // points.
  EXPECT_TRUE(otherSeed.frames != human.frames || otherSeed.towerHp != human.towerHp);
  // Late looks, a scattered finger and lifted gaps let enemies reach the tower that holding
  // stops; the spawns are the same for both bots with one seed.
  SimResult hold = play(BotKind::hold, 3);
  // Equal totals show that both bots faced the same number of enemies, which makes the tower's hit
  // points comparable.
  EXPECT_EQ(hold.total, human.total);
  EXPECT_LT(human.towerHp, hold.towerHp);
}

TEST(Simulator, AGivenDataDirectoryKeepsTheProfileAndItsUpgrades) {
  test::TempDir dir;
  SimOptions options = Stage(1);
  options.dataDir = dir.str();
  options.arrowLevel = 2;
  options.archers = 3;
  // Only boom is given, so ice must still be locked when the profile is read at the end.
  options.skills = Simulator::ParseSkills("boom=1");
  {
    Simulator simulator(options);
    EXPECT_EQ(simulator.UpgradeSummary(), "arrow 2, 3 archers, boom 1");
    SimResult result = simulator.PlayStage(1);
    // An assertion, because MaxStage reaches 1 only through this win.
    ASSERT_TRUE(result.win);
    EXPECT_EQ(UserDataService::Instance().GetUserInfo()->MaxStage, 1);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "UserData"));
  // Names just the stage and the directory, so the upgrades read below are the ones the first run
  // left there.
  SimOptions reopen = Stage(2);
  reopen.dataDir = dir.str();
  Simulator simulator(reopen);
  std::shared_ptr<UserInfo> info = UserDataService::Instance().GetUserInfo();
  EXPECT_EQ(info->MaxStage, 1);
  EXPECT_EQ(info->ArrowLevel, 2);
  EXPECT_EQ(info->Coin, 500 + 50);
  EXPECT_FALSE(UserDataService::Instance().IsUnlockSkill(Skill::ice));
}

TEST(Simulator, RefusesOptionsItCannotPlay) {
  struct Case {
    std::function<void(SimOptions&)> edit;
    const char* says;
  };
  // The integer cases sit mostly just outside a limit, such as 0 and 70 for 1 to 69. NaN needs its
  // own case: it compares false with everything, so a test for "below 0 or above 60" would let it
  // through.
  for (const Case& c : std::vector<Case>{
           {[](SimOptions& o) { o.stage = 0; }, "--stage must be 1 to 69, not 0"},
           {[](SimOptions& o) { o.stage = 70; }, "--stage must be 1 to 69, not 70"},
           {[](SimOptions& o) { o.toStage = 70; }, "--to must be 1 to 69, not 70"},
           {[](SimOptions& o) { o.arrowLevel = 99; }, "--arrow-level must be 0 to 7, not 99"},
           {[](SimOptions& o) { o.archers = 4; }, "--archers must be 1 to 3, not 4"},
           {[](SimOptions& o) { o.archers = 0; }, "--archers must be 1 to 3, not 0"},
           {[](SimOptions& o) { o.human.aimError = -1; }, "--aim-error must be 0 to 60, not -1"},
           {[](SimOptions& o) { o.human.holdSeconds = 0; },
            "--hold-seconds must be 0.1 to 60, not 0"},
           {[](SimOptions& o) { o.human.reaction = NAN; }, "--reaction must be 0 to 60, not nan"},
       }) {
    // Fresh options for every case, so a message can only come from the one field edited.
    SimOptions options = Stage(1);
    c.edit(options);
    try {
      Simulator simulator(options);
      // Reached only if the constructor accepts the options; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const SimError& e) {
      EXPECT_EQ(std::string(e.what()), c.says);
    }
  }
  struct Skills {
    const char* text;
    const char* says;
  };
  // In order: an unknown name, a missing level, a level out of range, a level that is no number,
  // and a repeated skill.
  for (Skills c :
       {Skills{"fire=1", "--skills: unknown skill \"fire\" (use ice, boom, lighting or none)"},
        Skills{"ice", "--skills: \"ice\" needs a level, e.g. ice=0"},
        Skills{"boom=3", "--skills: the level of boom must be 0 to 2, not \"3\""},
        Skills{"boom=x", "--skills: the level of boom must be 0 to 2, not \"x\""},
        Skills{"ice=0,ice=1", "--skills: ice is given twice"}}) {
    try {
      Simulator::ParseSkills(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SimError& e) {
      EXPECT_EQ(std::string(e.what()), c.says);
    }
  }
  EXPECT_TRUE(Simulator::ParseSkills("none").empty());
  EXPECT_EQ(Simulator::ParseSkills("lighting=2,ice=0").size(), 2u);

  SimOptions badAssets = Stage(1);
  badAssets.assetsDir = "/nonexistent";
  // The braces matter: with parentheses the statement would declare a variable named badAssets
  // instead of passing the options. The type differs too, ContentError rather than SimError.
  EXPECT_THROW(Simulator{badAssets}, ContentError);
}

}  // namespace
}  // namespace ak
