// Application: data directory, device language names, quit handlers, log lines delivered on the
// main thread, and refusing URLs that are not http or https.
#include "platform/system/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/headless/headless_world.h"
#include "platform/system/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

// `sub` is only named here, not created, so Configure has to make it. The path lies inside `dir`,
// which must outlive every use of the configuration.
ApplicationConfig ConfigFor(const test::TempDir& dir, const std::string& sub = "data") {
  ApplicationConfig config;
  config.dataDir = (dir.path() / sub).string();
  config.logToFile = false;
  return config;
}

TEST(Application, ConfigureCreatesTheDataDirectoryAndItsPreferences) {
  test::TempDir dir;
  Application::Configure(ConfigFor(dir, "nested/deeper"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "nested/deeper"));
  EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "nested/deeper").string());
  Application::Preferences().SetInt("Key", 3);
  Application::Shutdown();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "nested/deeper/prefs.json"));
}

TEST(Application, LanguageNamesFromLocales) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The rows cover both separators, either letter case, and suffixes after a dot or an at sign.
  // For Chinese the region or script decides: zh_TW and zh-Hant-HK are traditional, zh_CN is
  // simplified, and bare zh stays plain Chinese. An empty, C or POSIX locale means English, while
  // an unlisted language such as tlh gives Unknown.
  const Case cases[] = {
      {"", "English"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"en_US.UTF-8", "English"},
      {"de_DE.UTF-8", "German"},
      {"fr-CA", "French"},
      {"pt_BR", "Portuguese"},
      {"nb_NO", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"},
      {"zh-Hant-HK", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"VI_vn", "Vietnamese"},
      {"tlh_QO", "Unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

TEST(Application, ConfiguredLanguageWinsOverTheDevice) {
  test::TempDir dir;
  ApplicationConfig config = ConfigFor(dir);
  config.language = "Vietnamese";
  Application::Configure(config);
  EXPECT_EQ(Application::systemLanguage(), "Vietnamese");
  // Application's state is static and outlives this test, so configuring again without a language
  // keeps the override from reaching later tests.
  Application::Configure(ConfigFor(dir));
}

TEST(Application, QuitRunsHandlersInOrderAndFlushesPreferences) {
  test::TempDir dir;
  Application::Configure(ConfigFor(dir));
  std::vector<int> order;
  int64_t first = Application::AddQuitHandler([&] { order.push_back(1); });
  int64_t second = Application::AddQuitHandler([&] { order.push_back(2); });
  Application::Preferences().SetFloat("Volume", 0.5f);

  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  // Quit is followed by an explicit run of the handlers. The exact match with {1, 2} below fails
  // on a wrong order and also on a handler called twice.
  Application::RunQuitHandlers();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // A second store on the same path has to read the value from disk. The fallback of 0 differs
  // from 0.5, so a missing key fails the check.
  PreferenceStore reopened((dir.path() / "data/prefs.json").string());
  EXPECT_FLOAT_EQ(reopened.GetFloat("Volume", 0), 0.5f);

  // The handlers hold `order` by reference, so they must be gone before it leaves scope.
  Application::RemoveQuitHandler(first);
  Application::RemoveQuitHandler(second);
  Application::ClearQuitRequest();
}

TEST(Application, LogLinesReachSubscribersOnTheMainThreadInOrder) {
  HeadlessWorld world;
  test::LogCapture quiet;
  std::vector<std::string> lines;
  std::vector<bool> onMain;
  int64_t id = Application::SubscribeLog([&](LogLevel, const std::string& text) {
    lines.push_back(text);
    onMain.push_back(world.engine().dispatcher().IsMainThread());
  });
  Log::Error("first");
  // Joining at once fixes the order of the two lines and ensures the other thread has finished
  // logging before `lines` is read.
  std::thread([] { Log::Info("second"); }).join();
  EXPECT_TRUE(lines.empty());  // handed over, not called under the log's lock
  // One step of the world delivers both waiting lines, including the one logged on the other
  // thread.
  world.Step();
  Application::UnsubscribeLog(id);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST(Application, OpenUrlRefusesEverythingButHttpAndHttps) {
  test::LogCapture capture;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "-x"}) {
    EXPECT_FALSE(Application::OpenURL(url)) << url;
  }
  // Four refused URLs must leave exactly four error lines, one for each.
  EXPECT_EQ(capture.Errors().size(), 4u);
}

}  // namespace
}  // namespace ak
