// The settings popup through taps: over a battle it is the pause — game time at 0 and the music
// held while it is open, both back when it closes, by its button or the back key — and anywhere
// else it leaves time and music alone; its toggles take effect at once and show the stored state
// when it opens again.
#include "screens/setting_popup.h"

#include <gtest/gtest.h>

#include "foundation/setting_service.h"
#include "screens/map_screen.h"
#include "screens_fixture.h"

namespace ak::test {
namespace {

class SettingPopupTest : public ScreensTest {
 protected:
  bool MusicHeard(const std::string& clip) {
    for (const auto& voice : audio().Audible())
      if (voice.clip == clip) return true;
    return false;
  }
  bool MusicHeld() { return audioManager().musicAudioSource()->isPaused(); }
  // The toggles' rows, top to bottom: sound, music, energy saving.
  void TapSwitch(int row) {
    Vec2 at{640 + 180, 360 + 70 - 80.0f * static_cast<float>(row)};
    world.PressPointer(at);
    world.ReleasePointer(at);
    Frame();
  }
  size_t Switches(const char* sprite) { return world.drawList().QuadsOf(sprite).size(); }
};

TEST_F(SettingPopupTest, OverABattleItPausesTimeAndMusicUntilClosed) {
  StartBattle(Cell(1));
  Run(0.1f);
  ASSERT_TRUE(MusicHeard("play"));
  for (const char* close : {"button", "back key"}) {
    SCOPED_TRACE(close);
    TapAndWait("ui/pause");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(MusicHeld());
    ASSERT_TRUE(Shown("Settings"));
    double gameTime = Time::time();
    Run(1);  // the popup's own motion runs on real time meanwhile
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(Time::timeScale(), 0);

    if (std::string(close) == "button") {
      TapAndWait("OK");
    } else {
      world.PressBack();
    }
    Run(0.4f);  // the hide transition and a frame
    EXPECT_FALSE(Shown("Settings"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(MusicHeld());
    EXPECT_TRUE(MusicHeard("play"));
  }
}

TEST_F(SettingPopupTest, AwayFromTheBattleItLeavesTimeAndMusicAlone) {
  ui->SwitchScreenImmediate<UI::MapScreen>();
  Run(0.1f);
  ASSERT_TRUE(MusicHeard("home"));
  Time::SetTimeScale(0.5f);
  ui->ShowPopup<UI::SettingPopup>();
  Run(0.4f);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(MusicHeld());
  ui->Back();
  Run(0.4f);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(MusicHeard("home"));
}

TEST_F(SettingPopupTest, TogglesTakeEffectAtOnceAndShowTheStoredStateNextTime) {
  ui->ShowPopup<UI::SettingPopup>();
  Run(0.4f);
  EXPECT_EQ(Switches("ui/switch_on"), 2u);  // sound and music on, energy saving off
  EXPECT_EQ(Switches("ui/switch_off"), 1u);

  TapSwitch(0);
  EXPECT_TRUE(audioManager().SoundOff());
  TapSwitch(1);
  EXPECT_TRUE(audioManager().MusicOff());
  TapSwitch(2);
  EXPECT_TRUE(SettingService::Instance().SaveEnergy());
  EXPECT_EQ(Switches("ui/switch_on"), 1u);

  ui->Back();
  Run(0.4f);
  ui->ShowPopup<UI::SettingPopup>();
  Run(0.4f);
  EXPECT_EQ(Switches("ui/switch_on"), 1u);
  EXPECT_EQ(Switches("ui/switch_off"), 2u);
  TapSwitch(0);
  EXPECT_FALSE(audioManager().SoundOff());
  EXPECT_TRUE(audioManager().MusicOff());
}

}  // namespace
}  // namespace ak::test
