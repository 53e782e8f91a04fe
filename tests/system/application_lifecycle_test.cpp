// Application pause and background: pause handlers hear each change of state once, whatever the
// number of reports, and may remove handlers while they are told; background handlers get a
// deadline within the budget, and the preferences are on disk when they return.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/application.h"
#include "platform/system/preference_store.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

TEST(ApplicationLifecycle, PauseHandlersHearEachChangeOnce) {
  Application::SetPaused(false);
  std::vector<std::string> heard;
  int64_t first = Application::AddPauseHandler(
      [&](bool paused) { heard.push_back(paused ? "a:pause" : "a:resume"); });
  int64_t second = 0;
  second = Application::AddPauseHandler([&](bool paused) {
    heard.push_back(paused ? "b:pause" : "b:resume");
    Application::RemovePauseHandler(second);  // hears one change, then leaves
  });
  int64_t third = Application::AddPauseHandler([&](bool) {
    heard.push_back("c");
    Application::RemovePauseHandler(first);  // removed while being told: not called after
  });

  Application::SetPaused(true);  // minimised
  Application::SetPaused(true);  // and, as it goes, unfocused: no second pause
  EXPECT_TRUE(Application::paused());
  Application::SetPaused(false);
  Application::SetPaused(false);
  EXPECT_FALSE(Application::paused());
  EXPECT_EQ(heard, (std::vector<std::string>{"a:pause", "b:pause", "c", "c"}));
  Application::RemovePauseHandler(third);
}

TEST(ApplicationLifecycle, BackgroundHandlersGetTheDeadlineAndThePreferencesAreWritten) {
  test::TempDir dir;
  ApplicationConfig config;
  config.dataDir = dir.str();
  config.logToFile = false;
  Application::Configure(config);
  Application::Preferences().SetInt("SaveEnergy", 1);

  std::vector<std::chrono::steady_clock::duration> left;
  int64_t id = Application::AddBackgroundHandler([&](Application::Deadline deadline) {
    left.push_back(deadline - std::chrono::steady_clock::now());
  });
  Application::RunBackgroundHandlers(std::chrono::milliseconds(1000));
  Application::RemoveBackgroundHandler(id);
  Application::RunBackgroundHandlers(std::chrono::milliseconds(1000));

  ASSERT_EQ(left.size(), 1u);
  EXPECT_GT(left[0], std::chrono::milliseconds(0));
  EXPECT_LE(left[0], std::chrono::milliseconds(1000));
  std::ifstream in(dir.path() / "prefs.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("SaveEnergy"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace ak
