// The profile rules over a real store: the first start (schema, stored rows, the new player's
// answers), a second start, the changes and their limits, and the migration of the previous
// version's preference keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <regex>

#include "foundation/player_setting.h"
#include "progression/profile_fixture.h"
#include "progression/user_info_service.h"
#include "support/log_capture.h"

namespace ak::test {
namespace {

// Runs the profile rules against a real SQLite file, through the start-up steps of ProfileTest. A
// test starts the store, then the profile, changes the cached models through the rules or
// directly, and checks both memory and the stored rows. Writes happen on a worker, so frames have
// to be pumped or settled before a separate connection reads the file. The store and the rules are
// singletons that outlive a test, so listeners and callbacks that capture locals are taken out
// again before the test ends.
UserDataService& Rules() {
  return UserDataService::Instance();
}

TEST_F(ProfileTest, TheFirstStartCreatesTheTablesAndANewProfile) {
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());
  // StartProfile returns once the migration has called back, while the first rows may still be on
  // their way to disk; the reads below need them there.
  Settle();

  // What `sqlite3 <data dir>/UserData .schema` prints: the statements SQLite keeps.
  {
    DataService::Internal::SqliteDatabase db(DatabasePath());
    db.Open();
    std::vector<std::string> schema;
    for (const auto& row : db.ExecuteQuery("SELECT sql FROM sqlite_master WHERE type='table'").Rows)
      schema.push_back(std::get<std::string>(row["sql"]));
    // The order counts too: it is the order in which StartStore registers the models.
    EXPECT_EQ(schema,
              (std::vector<std::string>{
                  "CREATE TABLE UserInfo (Id TEXT NOT NULL, Value TEXT, PRIMARY KEY(Id))",
                  "CREATE TABLE UserSkill (Id TEXT NOT NULL, Value TEXT, PRIMARY KEY(Id))",
                  "CREATE TABLE UserTutorial (Id TEXT NOT NULL, Value TEXT, PRIMARY KEY(Id))"}));
  }
  // Groups of 8, 4, 4, 4 and 12 lowercase hex digits; both stored rows below must end with an id
  // of this form.
  const std::string id = "\"Id\":\"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\"";
  std::vector<std::string> profiles = StoredValues("UserInfo");
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      profiles[0], std::regex(R"(\{"Coin":500,"MaxStage":0,"ArrowLevel":0,"PlayCount":0,)"
                              R"("InterstitialCounter":0,"ClickRateCount":0,)"
                              R"("ShowRatePopup":false,"MoreArcher":0,)" +
                              id + "\\}")))
      << profiles[0];
  std::vector<std::string> skills = StoredValues("UserSkill");
  // Only ice gets a row on the first start. Its level is 0 and it still counts as unlocked below,
  // so being unlocked does not depend on a level above zero.
  ASSERT_EQ(skills.size(), 1u);
  EXPECT_TRUE(std::regex_match(skills[0], std::regex(R"(\{"Type":"ice","Level":0,)" + id + "\\}")))
      << skills[0];

  // What a new player is told.
  EXPECT_TRUE(Rules().IsUnlockStage(1));
  // The stage after the highest cleared one is open: with MaxStage 0 that is stage 1 and no
  // further.
  EXPECT_FALSE(Rules().IsUnlockStage(2));
  EXPECT_TRUE(Rules().IsUnlockSkill(Skill::ice));
  EXPECT_FALSE(Rules().IsUnlockSkill(Skill::boom));
  EXPECT_FALSE(Rules().IsUnlockSkill(Skill::lighting));
  // Boom and lighting have no record yet and answer with the same base time as ice at level 0.
  for (Skill skill : {Skill::ice, Skill::boom, Skill::lighting})
    EXPECT_FLOAT_EQ(Rules().GetSkillCoolDownTime(skill), 10.0f);
  EXPECT_FLOAT_EQ(Rules().GetArrowDamage(), 1.0f);
  EXPECT_FALSE(Rules().IsMaxArcher());
}

// The home screen waits for no disk: the first profile is in memory as soon as it is made, and
// its write (even one that fails, told by the store's own notice) goes on behind the screen.
TEST_F(ProfileTest, TheFirstProfileIsThereAtOnceAndItsWriteHoldsNothingUp) {
  // StartProfile is left out because it pumps frames, which would hide whether the callback came
  // at once.
  ASSERT_TRUE(StartStore());
  UserData::Instance().CloseConnection();  // its write fails
  // Capturing starts before the profile is made, so that the failure lines of its writes are
  // caught.
  LogCapture log;
  bool created = false;
  Rules().InitUserInfo([&] { created = true; });
  // Checked before Settle, so only a callback made inside InitUserInfo itself can have set the
  // flag.
  EXPECT_TRUE(created) << "no frame or worker step has run yet";
  ASSERT_NE(Rules().GetUserInfo(), nullptr);
  EXPECT_EQ(Rules().GetUserInfo()->Coin, UserDataService::DefaultCoin);
  Settle();
  EXPECT_GE(log.Count("failed"), 1);
}

TEST_F(ProfileTest, ASecondStartKeepsTheProfile) {
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());
  auto first = Rules().GetUserInfo();
  // These edits touch only the cached object; PutUserInfo is what sends them to the database.
  first->Coin = 1234;
  first->PlayCount = 3;
  Rules().PutUserInfo(first);

  // Restart settles before it closes the connection, so the put above reaches the file first.
  ASSERT_TRUE(Restart());
  auto second = Rules().GetUserInfo();
  ASSERT_NE(second, nullptr);
  // The old object is still held here, so a different pointer shows that the new one came from the
  // row and not from a leftover cache.
  EXPECT_NE(second, first) << "loaded afresh from the database";
  EXPECT_EQ(second->Id, first->Id);
  EXPECT_EQ(second->Coin, 1234);
  EXPECT_EQ(second->PlayCount, 3);
  EXPECT_EQ(StoredValues("UserInfo").size(), 1u) << "no second profile";
  EXPECT_EQ(StoredValues("UserSkill").size(), 1u);
}

// Tables that another program made again without a key on Id (so no insert can leave an existing
// row alone) are written as the store's own: one row per id, changed in place or added, and the
// tables are left as they were made.
TEST_F(ProfileTest, TablesWithoutAKeyOnIdStillKeepOneRowPerId) {
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());
  Settle();
  // Closed only after settling, so the tables are rebuilt from complete rows and without the
  // store's connection in the way.
  UserData::Instance().CloseConnection();
  const std::vector<std::string> tables{"UserInfo", "UserSkill", "UserTutorial"};
  std::vector<std::string> keyless;
  {
    DataService::Internal::SqliteDatabase db(DatabasePath());
    db.Open();
    for (const std::string& table : tables) {
      // SQLite cannot drop a primary key from an existing table, so each table is made anew,
      // filled, and renamed into the place of the old one.
      db.ExecuteNonQuery("CREATE TABLE Remade (Id TEXT, Value TEXT)");
      db.ExecuteNonQuery("INSERT INTO Remade SELECT Id, Value FROM " + table);
      db.ExecuteNonQuery("DROP TABLE " + table);
      db.ExecuteNonQuery("ALTER TABLE Remade RENAME TO " + table);
      // SQLite rewrites the kept statement on a rename and puts the new name in double quotes,
      // hence the quotes here and not in the first test's schema.
      keyless.push_back("CREATE TABLE \"" + table + "\" (Id TEXT, Value TEXT)");
    }
  }
  Configure();
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());
  Rules().IncreaseCoin(250);
  Rules().UnlockAll();
  auto boom = std::make_shared<UserSkill>();
  boom->Id = "boom";
  boom->Type = Skill::boom;
  int added = 0;
  auto listener =
      UserData::Instance().OnDataAdd<UserSkill>([&](std::shared_ptr<UserSkill>) { ++added; });
  UserData::Instance().Put(boom);
  // The same id is put a second time with a new level. With no key to cause a conflict, the store
  // has to find the existing row itself, or a second one would appear.
  boom->Level = 1;
  UserData::Instance().Put(boom);
  // Settling comes before the listener is removed, so that a late add notice would still be
  // counted.
  Settle();
  UserData::Instance().RemoveListener(listener);  // the store outlives this test
  EXPECT_EQ(added, 1) << "the first put added the row, the second changed it";

  ASSERT_TRUE(Restart());
  EXPECT_EQ(StoredValues("UserInfo").size(), 1u);
  // One row for ice from the first start and one for boom, in spite of its two puts.
  EXPECT_EQ(StoredValues("UserSkill").size(), 2u);
  // The 500 starting coins plus 250, read back from the file.
  EXPECT_EQ(Rules().GetUserInfo()->Coin, 750);
  EXPECT_EQ(Rules().GetUserInfo()->MaxStage, UserDataService::TotalStage);
  EXPECT_EQ(Rules().GetSkillLevel(Skill::boom), 1);
  DataService::Internal::SqliteDatabase db(DatabasePath());
  db.Open();
  std::vector<std::string> schema;
  for (const auto& row : db.ExecuteQuery("SELECT sql FROM sqlite_master WHERE type='table'").Rows)
    schema.push_back(std::get<std::string>(row["sql"]));
  // Two starts over the remade tables must neither recreate nor alter them.
  EXPECT_EQ(schema, keyless);
}

TEST_F(ProfileTest, ChangesAndTheirLimits) {
  ASSERT_TRUE(StartStore());
  ASSERT_TRUE(StartProfile());
  // This is the live cached object: fields set through it below are seen by the rules at once,
  // without a put.
  auto info = Rules().GetUserInfo();

  info->MaxStage = 5;
  bool ran = false;
  // Stage 3 lies below the 5 already reached, so the record stays as it is and the callback runs
  // inside the call.
  Rules().ClearStage(3, [&] { ran = true; });
  EXPECT_TRUE(ran) << "nothing to store, so at once";
  EXPECT_EQ(info->MaxStage, 5);
  Rules().ClearStage(6);
  EXPECT_EQ(info->MaxStage, 6) << "seen before the write";
  EXPECT_TRUE(Rules().IsUnlockStage(7));
  EXPECT_FALSE(Rules().IsUnlockStage(8));

  Rules().IncreaseCoin(250);
  UserInfoService::Instance().IncreaseCoin(50);
  // Both services change the same record: 500 + 250 + 50.
  EXPECT_EQ(info->Coin, 800);

  struct Level {
    int level;
    bool isMaxSkill;
    float coolDown;
    float damage;
    bool isMaxArcher;
  };
  auto ice = Rules().GetUserSkill(Skill::ice);
  // Cool-down falls by 2.5 a level from 10 and stops at 5, so levels 2 and 3 agree. Damage grows
  // by half each level without such a stop: 1.5, 2.25, 3.375.
  for (const Level& row : {Level{1, false, 7.5f, 1.5f, false}, Level{2, true, 5.0f, 2.25f, true},
                           Level{3, true, 5.0f, 3.375f, true}}) {
    ice->Level = row.level;
    info->ArrowLevel = row.level;
    info->MoreArcher = row.level;
    EXPECT_EQ(Rules().IsMaxSkillLevel(Skill::ice), row.isMaxSkill) << row.level;
    EXPECT_FLOAT_EQ(Rules().GetSkillCoolDownTime(Skill::ice), row.coolDown) << row.level;
    EXPECT_FLOAT_EQ(Rules().GetArrowDamage(), row.damage) << row.level;
    EXPECT_EQ(Rules().IsMaxArcher(), row.isMaxArcher) << row.level;
  }
  EXPECT_FALSE(Rules().IsMaxSkillLevel(Skill::boom)) << "no record";

  // Levels count from 0, so with five of them level 4 is the highest and 3 is not.
  Rules().SetArrowLevelCount([] { return 5; });
  info->ArrowLevel = 3;
  EXPECT_FALSE(Rules().IsMaxArrowLevel());
  info->ArrowLevel = 4;
  EXPECT_TRUE(Rules().IsMaxArrowLevel());
  // Cleared because the service keeps the callback beyond this test, where it would change the
  // answers of later ones.
  Rules().SetArrowLevelCount(nullptr);

  bool unlocked = false;
  Rules().UnlockAll([&] { unlocked = true; });
  // The callback is awaited first, since the lines below read the file and not the cache.
  ASSERT_TRUE(PumpUntil([&] { return unlocked; }));
  EXPECT_TRUE(Rules().IsUnlockStage(UserDataService::TotalStage));
  EXPECT_NE(StoredValues("UserInfo")[0].find("\"MaxStage\":69"), std::string::npos);
  EXPECT_NE(StoredValues("UserInfo")[0].find("\"Coin\":800"), std::string::npos);

  // Beyond the type's range a sum stays at the limit; a stored level beyond the table reads as
  // the highest (the skill popup shows "Lv 3/3", not a wrapped number).
  constexpr int32_t top = std::numeric_limits<int32_t>::max();
  // Adding 250 would pass the limit by 240; the sum must stop there and not wrap to a negative
  // number.
  info->Coin = top - 10;
  Rules().IncreaseCoin(250);
  EXPECT_EQ(info->Coin, top);
  Rules().IncreaseCoin(-100);
  EXPECT_EQ(info->Coin, top - 100);
  ice->Level = top;
  EXPECT_EQ(Rules().GetSkillLevel(Skill::ice), UserDataService::MaxSkillLevel);
  // The other end is held as well: a negative stored level reads as 0.
  ice->Level = -top;
  EXPECT_EQ(Rules().GetSkillLevel(Skill::ice), 0);
}

// One start with leftovers of the previous version, and the profile expected after it.
struct Migration {
  const char* name;
  std::vector<std::string> starKeys;
  int maxStageBefore;
  int maxStageAfter;
  // No value means the key is absent, which differs from a key that is present and holds 0.
  std::optional<int> oldCoin;
  int coinAfter;  // from 500
  // The key goes away once its coins are carried over; amounts of zero or less are not carried and
  // leave it in place.
  bool coinKeyRemains;
};

// GoogleTest finds this by argument type and prints the name on a failure in place of the raw
// bytes of the struct.
void PrintTo(const Migration& row, std::ostream* out) {
  *out << row.name;
}

// ProfileTest is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Migrate : public ProfileTest, public ::testing::WithParamInterface<Migration> {};

TEST_P(Migrate, CarriesThePreviousVersionOverOnce) {
  const Migration& row = GetParam();
  for (const std::string& key : row.starKeys) PlayerSetting::SetInt(key, 3);
  if (row.oldCoin) PlayerSetting::SetInt(UserDataService::MoneyKey, *row.oldCoin);
  ASSERT_TRUE(StartStore());
  bool created = false;
  // StartProfile would run the migration straight away; taking the steps singly leaves room to set
  // the earlier MaxStage in between.
  Rules().InitUserInfo([&] { created = true; });
  ASSERT_TRUE(PumpUntil([&] { return created; }));
  Rules().GetUserInfo()->MaxStage = row.maxStageBefore;
  Rules().PutUserInfo(Rules().GetUserInfo());

  bool done = false;
  Rules().CheckMigrateFromVer12([&] { done = true; });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(Rules().GetUserInfo()->MaxStage, row.maxStageAfter);
  EXPECT_EQ(Rules().GetUserInfo()->Coin, row.coinAfter);
  EXPECT_EQ(PlayerSetting::HasKey(UserDataService::MoneyKey), row.coinKeyRemains);

  // The next start finds nothing more to carry over, and the database has what memory had.
  ASSERT_TRUE(Restart());
  // Restart runs the migration again over the same preferences. Were the coins added twice, the
  // OldCoins row would show 2900 here and not 1700.
  EXPECT_EQ(Rules().GetUserInfo()->MaxStage, row.maxStageAfter);
  EXPECT_EQ(Rules().GetUserInfo()->Coin, row.coinAfter);
}

// Key starN stands for stage N + 1, and the highest one found decides, with no need for the lower
// ones: star7 alone gives 8. The result is a maximum, so star1 (stage 2) leaves 5 alone, and it
// may pass TotalStage, as star99 gives 100. Coins are added to the 500 and stop at the int32
// limit.
INSTANTIATE_TEST_SUITE_P(
    Keys, Migrate,
    ::testing::Values(
        Migration{"Nothing", {}, 0, 0, std::nullopt, 500, false},
        Migration{"FirstThreeStars", {"star0", "star1", "star2"}, 0, 3, std::nullopt, 500, false},
        Migration{"LoneStar7", {"star7"}, 0, 8, std::nullopt, 500, false},
        Migration{"Star99IsTheLast", {"star99"}, 0, 100, std::nullopt, 500, false},
        Migration{"Star100IsNeverRead", {"star100"}, 0, 0, std::nullopt, 500, false},
        Migration{"OnlyRaises", {"star1"}, 5, 5, std::nullopt, 500, false},
        Migration{"OldCoins", {}, 0, 0, 1200, 1700, false},
        Migration{"StarsAndCoins", {"star4"}, 0, 5, 20, 520, false},
        Migration{"CoinsAtTheLimit", {}, 0, 0, 2147483647, 2147483647, false},
        Migration{"ZeroCoinsStay", {}, 0, 0, 0, 500, true},
        Migration{"NegativeCoinsStay", {}, 0, 0, -5, 500, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, OldCoinsStayWhenTheirWriteFails) {
  PlayerSetting::SetInt(UserDataService::MoneyKey, 1200);
  ASSERT_TRUE(StartStore());
  bool created = false;
  Rules().InitUserInfo([&] { created = true; });
  ASSERT_TRUE(PumpUntil([&] { return created; }));

  // The store is closed under the migration: its coin write fails.
  UserData::Instance().CloseConnection();
  LogCapture log;
  int errors = 0;
  auto listener = UserData::Instance().OnError([&](const DataService::ErrorInfo&) { ++errors; });
  bool done = false;
  Rules().CheckMigrateFromVer12([&] { done = true; });
  // Waiting for the done flag would not help, as it is expected to stay false; settling runs the
  // failed writes and their notices to the end.
  Settle();
  // The listener captures a local counter, so it must not stay registered in the store after this
  // test.
  UserData::Instance().RemoveListener(listener);

  EXPECT_GE(errors, 1);  // one for each action of the batch that carries the coins
  // A failed write must not report completion, or the caller would take the coins as carried over.
  EXPECT_FALSE(done);
  EXPECT_TRUE(PlayerSetting::HasKey(UserDataService::MoneyKey))
      << "kept for the next start, which will add them";
}

}  // namespace
}  // namespace ak::test
