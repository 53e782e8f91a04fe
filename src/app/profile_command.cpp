// The profile command: the game's start-up of its store, headless, then the profile printed.
#include "app/profile_command.h"

#include <chrono>
#include <iostream>
#include <optional>

#include "datastore/json_writer.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "progression/user_data.h"
#include "progression/user_data_service.h"
#include "progression/user_info.h"
#include "progression/user_skill.h"
#include "progression/user_tutorial.h"

namespace ak {
namespace {

constexpr std::chrono::seconds kStartUpLimit{30};

std::string ProfileJson(UserData& store) {
  std::string json = "{\"UserInfo\":";
  json += DataService::JsonWriter::Write(store.GetOne<UserInfo>()->GetDict());
  json += ",\"UserSkill\":[";
  bool first = true;
  for (const auto& skill : store.GetAll<UserSkill>()) {
    if (!first) json += ',';
    json += DataService::JsonWriter::Write(skill->GetDict());
    first = false;
  }
  return json + "]}";
}

}  // namespace

int RunProfileCommand(const std::string& dataDir) {
  ApplicationConfig config;
  config.dataDir = dataDir;
  Application::Configure(config);
  const std::string where = Application::persistentDataPath();

  HeadlessWorld world;
  UserData& store = UserData::Instance();
  store.RegistModel<UserInfo>(DataService::DataCacheType::All);
  store.RegistModel<UserSkill>(DataService::DataCacheType::All);
  store.RegistModel<UserTutorial>(DataService::DataCacheType::All);

  std::optional<std::string> failure;
  store.OnError([&](const DataService::ErrorInfo& error) {
    if (!failure) failure = error.Message;
  });
  bool done = false;
  store.Init(UserData::DatabaseName, [&] {
    UserDataService::Instance().InitUserInfo(
        [&] { UserDataService::Instance().CheckMigrateFromVer12([&] { done = true; }); });
  });

  // Each frame first lets the worker finish what it has, so the frame delivers its results. When
  // neither has anything left and start-up is not done, nothing more is coming.
  auto deadline = std::chrono::steady_clock::now() + kStartUpLimit;
  while (!done && !failure) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !store.Flush(left)) {
      failure = "start-up did not finish within " + std::to_string(kStartUpLimit.count()) + " s";
      break;
    }
    if (world.engine().dispatcher().Pending() == 0) {
      failure = "start-up stopped before the profile was ready";
      break;
    }
    world.Step();
  }

  if (failure) {
    std::cerr << "archer-keep profile: the profile store in " << where << " failed: " << *failure
              << "\n";
    Application::RunQuitHandlers();
    return 1;
  }
  std::cout << ProfileJson(store) << std::endl;
  // Writes whatever is still queued and closes the database before the process ends.
  Application::RunQuitHandlers();
  // The store's own error line said what was set aside or restored; a folder that cannot be
  // written is a failure of this command, in one line.
  std::string problem = store.SaveProblem();
  if (!problem.empty()) {
    std::cerr << "archer-keep profile: the profile above is not saved: " << problem << "\n";
    return 1;
  }
  return 0;
}

}  // namespace ak
