// PlayerSetting over the preference store of a fresh data directory.
#include "foundation/player_setting.h"

#include <gtest/gtest.h>

#include "platform/system/application.h"
#include "platform/system/preference_store.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

// Points the application's preference store at a temporary directory for each test, so no stored
// key is carried over from another test. The setting calls are static and reach that store through
// Application, which is why it has to be configured before the first of them and shut down after
// the last.
class PlayerSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationConfig config;
    config.dataDir = _dir.str();
    config.logToFile = false;
    Application::Configure(config);
  }
  // Pending writes land before the directory goes.
  void TearDown() override { Application::Shutdown(); }
  // Googletest calls TearDown before it destroys the fixture, so this directory still exists while
  // Shutdown writes.
  test::TempDir _dir;
};

TEST_F(PlayerSettingTest, BoolsAreIntsAndMissingKeysGiveTheDefault) {
  // Asking for the same key with both defaults shows that the default is returned and not stored.
  EXPECT_TRUE(PlayerSetting::GetBool("Missing", true));
  EXPECT_FALSE(PlayerSetting::GetBool("Missing", false));
  EXPECT_EQ(PlayerSetting::GetInt("Missing", 7), 7);
  EXPECT_FLOAT_EQ(PlayerSetting::GetFloat("Missing", 0.5f), 0.5f);

  PlayerSetting::SetInt("Five", 5);
  EXPECT_TRUE(PlayerSetting::GetBool("Five", false));
  PlayerSetting::SetInt("Negative", -1);
  // A stored -1 reads as false while 5 reads as true, so the rule is greater than zero and not
  // merely different from zero.
  EXPECT_FALSE(PlayerSetting::GetBool("Negative", true));

  PlayerSetting::SetBool("Flag", true);
  EXPECT_EQ(PlayerSetting::GetInt("Flag", 0), 1);
  PlayerSetting::SetBool("Flag", false);
  // The defaults 9 and true differ from the stored 0, so a stored false cannot be mistaken for a
  // missing key.
  EXPECT_EQ(PlayerSetting::GetInt("Flag", 9), 0);
  EXPECT_FALSE(PlayerSetting::GetBool("Flag", true));
}

TEST_F(PlayerSettingTest, ValuesSurviveARestart) {
  PlayerSetting::SetFloat("MapScrollNormalize", 0.25f);
  PlayerSetting::SetInt("SaveEnergy", 1);
  PlayerSetting::DeleteKey("SaveEnergy");
  // Writes may still be pending, and the second store below reads the file, so they have to reach
  // the disk first.
  Application::Preferences().Flush();

  // A separate store on the same file stands for the restart: it knows only what was written, not
  // what the first store holds in memory.
  PreferenceStore reopened((_dir.path() / "prefs.json").string());
  EXPECT_FLOAT_EQ(reopened.GetFloat("MapScrollNormalize", 0), 0.25f);
  EXPECT_FALSE(reopened.HasKey("SaveEnergy"));
}

}  // namespace
}  // namespace ak

#include "foundation/setting_service.h"

namespace ak {
namespace {

TEST_F(PlayerSettingTest, SaveEnergyIsTheKeysPresenceAndSetsTheSyncInterval) {
  SettingService& settings = SettingService::Instance();
  EXPECT_FALSE(settings.SaveEnergy());

  // Switching on stores 1 under the key and sets the interval to 2; switching off deletes the key,
  // instead of storing 0, and sets the interval back to 1.
  settings.SetSaveEnergy(true);
  EXPECT_TRUE(settings.SaveEnergy());
  EXPECT_EQ(PlayerSetting::GetInt("SaveEnergy", 0), 1);
  EXPECT_EQ(Application::syncInterval(), 2);

  settings.SetSaveEnergy(false);
  EXPECT_FALSE(PlayerSetting::HasKey("SaveEnergy"));
  EXPECT_EQ(Application::syncInterval(), 1);

  // A stored setting takes effect only when applied.
  PlayerSetting::SetInt("SaveEnergy", 1);
  EXPECT_EQ(Application::syncInterval(), 1);
  // Reads the stored key again and applies it, which is how a value written directly to the
  // preferences reaches the interval.
  settings.UpdateEnergySetting();
  EXPECT_EQ(Application::syncInterval(), 2);
  // Puts the interval back to 1, so the change does not carry over into tests that run later in
  // the same process.
  settings.SetSaveEnergy(false);
}

}  // namespace
}  // namespace ak
