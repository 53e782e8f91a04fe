// Start-up of the player's store as the game does it, in a temporary data directory on a headless
// engine: the three models cached in full, Init("UserData"), and (optionally) the first profile
// and the migration.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "datastore/sqlite_database.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "platform/system/preference_store.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"
#include "progression/user_tutorial.h"
#include "support/temp_dir.h"

namespace ak::test {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { Configure(); }
  void TearDown() override {
    Settle();
    UserData::Instance().CloseConnection();
    Application::Preferences().Flush();  // before the directory goes
  }

  void Configure() {
    ApplicationConfig config;
    config.dataDir = dir.str();
    config.logToFile = false;
    Application::Configure(config);
  }

  // Registration and Init; the registrations start with empty caches, as in a new process.
  bool StartStore() {
    UserData& store = UserData::Instance();
    store.RegistModel<UserInfo>(DataService::DataCacheType::All);
    store.RegistModel<UserSkill>(DataService::DataCacheType::All);
    store.RegistModel<UserTutorial>(DataService::DataCacheType::All);
    bool ready = false;
    store.Init(UserData::DatabaseName, [&] { ready = true; });
    return PumpUntil([&] { return ready; });
  }
  // The rest of start-up: the first profile, then the migration.
  bool StartProfile() {
    bool done = false;
    UserDataService::Instance().InitUserInfo(
        [&] { UserDataService::Instance().CheckMigrateFromVer12([&] { done = true; }); });
    return PumpUntil([&] { return done; });
  }
  // A second run of the game over the same data directory.
  bool Restart() {
    Settle();
    UserData::Instance().CloseConnection();
    Configure();
    return StartStore() && StartProfile();
  }

  // Frames until the condition holds; the store's worker is let finish before each one.
  bool PumpUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 50 && !condition(); ++frame) {
      UserData::Instance().Flush(std::chrono::seconds(10));
      world.Step();
    }
    return condition();
  }
  void Settle() {
    PumpUntil([&] {
      return UserData::Instance().Flush(std::chrono::milliseconds(0)) &&
             world.engine().dispatcher().Pending() == 0;
    });
  }

  std::string DatabasePath() const { return (dir.path() / "UserData").string(); }
  // The Value column of every row of a table, read by a connection of its own.
  std::vector<std::string> StoredValues(const std::string& table) const {
    DataService::Internal::SqliteDatabase db(DatabasePath());
    db.Open();
    std::vector<std::string> values;
    for (const auto& row : db.ExecuteQuery("SELECT Value FROM " + table).Rows)
      values.push_back(std::get<std::string>(row["Value"]));
    return values;
  }

  TempDir dir;
  HeadlessWorld world;
};

}  // namespace ak::test
