// The audio manager on the headless engine: settings through the preference store and onto the
// mixer, the ten sound voices, completion callbacks, the music voice, ducking, unknown keys, and
// sounds that keep playing by the real-time clock while the game is paused.
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_util.h"
#include "audio/sound_define.h"
#include "foundation/player_setting.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "platform/system/application.h"
#include "platform/system/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

// The tests drive a real AudioManager in a headless world and check it from two sides: its own
// getters and voices, and what the headless backend reports as heard. They step the world by
// chosen amounts, so clip ends and callbacks fall on known frames. Settings travel through
// PlayerSetting to a preference file in a temporary directory, which the fixture configures before
// each test and flushes by shutting the application down afterwards. CreateManager may be called
// more than once in a test, for a restart or for a second manager beside the first.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Configure(); }
  // Pending preference writes land before the directory goes.
  void TearDown() override { Application::Shutdown(); }

  // Also called in the middle of a test, after a shutdown, to stand for a new start of the
  // program: the directory is the same, so the stored settings are found again.
  void Configure() {
    ApplicationConfig config;
    config.dataDir = _dir.str();
    config.logToFile = false;
    Application::Configure(config);
  }

  // A manager as the first scene builds it, started by one frame.
  AudioManager& CreateManager() {
    AudioLibrary& library = _world.engine().GetSystem<AudioLibrary>();
    // The library refuses a second clip of the same name, so the clips are added on the first call
    // and shared by later managers. Testing click is enough, since all four are set together.
    if (!click) {
      click = library.Add({.name = "click", .length = 0.1f});
      shoot = library.Add({.name = "shoot", .length = 0.5f});
      home = library.Add({.name = "home", .length = 30});
      play = library.Add({.name = "play", .length = 40});
    }
    AudioManager* manager;
    {
      // The lists are filled while the scope is open, and the scope closes before the step that
      // starts the manager, so the manager starts with complete lists.
      BuildScope build;
      manager = Node::Create("AudioManager")->AddComponent<AudioManager>();
      // Two rows are odd: "Broken" has a key but no clip, and Shoot stands twice with different
      // clips. The tests for unknown keys and for StopSound depend on both.
      manager->SoundList = {{SoundDefine::Click, click},
                            {SoundDefine::Shoot, shoot},
                            {"Broken", nullptr},
                            {SoundDefine::Shoot, click}};
      manager->MusicList = {{"Home", home}, {"Play", play}};
    }
    _world.Step();
    return *manager;
  }

  HeadlessAudioBackend& heard() { return *_world.engine().GetSystem<AudioSystem>().headless(); }
  // The starting value 12345 is no level a fader would have, so a failed lookup cannot pass for a
  // real reading.
  static float Param(AudioManager& m, const char* name) {
    float db = 12345;
    EXPECT_TRUE(m.mixer->GetFloat(name, &db)) << name;
    return db;
  }
  static int PlayingVoices(AudioManager& m) {
    int n = 0;
    for (auto& voice : m.soundAudioSources()) n += voice->isPlaying();
    return n;
  }

  // Members are destroyed in reverse order: the clips first, then the world, and the directory
  // last, so it is still there while the world goes down.
  test::TempDir _dir;
  HeadlessWorld _world;
  AudioClipPtr click, shoot, home, play;
};

TEST_F(AudioManagerTest, WithNoStoredSettingsEverythingIsOnAtFullVolume) {
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  AudioManager& m = CreateManager();
  EXPECT_EQ(AudioManager::Instance(), &m);
  EXPECT_FLOAT_EQ(m.SoundVolume(), 1);
  EXPECT_FLOAT_EQ(m.MusicVolume(), 1);
  EXPECT_FALSE(m.SoundOff());
  EXPECT_FALSE(m.MusicOff());
  // Full volume is 0 dB, a factor of 1.
  EXPECT_FLOAT_EQ(Param(m, "SoundVolume"), 0);
  EXPECT_FLOAT_EQ(Param(m, "MusicVolume"), 0);
  for (const char* key : {AudioManager::SoundVolumeKey, AudioManager::MusicVolumeKey,
                          AudioManager::SoundOffKey, AudioManager::MusicOffKey}) {
    EXPECT_FALSE(PlayerSetting::HasKey(key)) << "reading a setting stores nothing: " << key;
  }
  // All ten voices exist from the start; playing a sound picks one of them and creates none.
  ASSERT_EQ(m.soundAudioSources().size(), 10u);
  EXPECT_EQ(PlayingVoices(m), 0);
  EXPECT_FALSE(m.musicAudioSource()->isPlaying());
  EXPECT_TRUE(heard().Audible().empty());
}

TEST_F(AudioManagerTest, VolumeWritesAreClampedStoredAndAppliedToTheMixer) {
  struct Case {
    float written, stored, db;
  };
  // The decibels are 20 * log10 of the stored volume: 0.5 gives -6.0206 and 0.25 gives -12.0412.
  // Zero has no logarithm and takes the floor of -80. 1.5 is stored as 1 and -2 as 0, so their
  // levels are 0 and -80.
  const Case cases[] = {
      {1.5f, 1, 0}, {0, 0, -80}, {0.5f, 0.5f, -6.0206f}, {-2, 0, -80}, {0.25f, 0.25f, -12.0412f},
      {1, 1, 0}};
  AudioManager& m = CreateManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "written " << c.written);
    m.SetSoundVolume(c.written);
    // The default of -1 lies outside the stored range of 0 to 1, so a key that was not written
    // fails here.
    EXPECT_FLOAT_EQ(PlayerSetting::GetFloat("SoundVolumeKey", -1), c.stored);
    EXPECT_FLOAT_EQ(m.SoundVolume(), c.stored);
    EXPECT_NEAR(Param(m, "SoundVolume"), c.db, 1e-3);
    m.SetMusicVolume(c.written);
    EXPECT_FLOAT_EQ(PlayerSetting::GetFloat("MusicVolumeKey", -1), c.stored);
    EXPECT_NEAR(Param(m, "MusicVolume"), c.db, 1e-3);
  }

  // What would be heard: the voice's volume through the group's fader.
  m.SetSoundVolume(0.5f);
  m.SetMusicVolume(0);
  m.PlaySound(shoot, 0.8f, false);
  m.PlayMusic("Home");
  _world.Step();
  auto audible = heard().Audible();
  // A playing voice is listed even when its gain is 0, so the muted music still counts.
  ASSERT_EQ(audible.size(), 2u);
  EXPECT_EQ(audible[0].clip, "shoot");
  // The voice's 0.8 times the fader's 0.5 (-6.0206 dB) gives 0.4.
  EXPECT_NEAR(audible[0].gain, 0.4f, 1e-4);
  EXPECT_EQ(audible[1].clip, "home");
  // An exact comparison: DbToVolume(-80) is 0.0001, but a fader at -80 dB yields a gain of exactly
  // 0.
  EXPECT_EQ(audible[1].gain, 0) << "-80 dB is silence";
}

TEST_F(AudioManagerTest, SettingsLiveInThePreferenceStoreAndApplyWhenAManagerStarts) {
  AudioManager& first = CreateManager();
  first.SetSoundVolume(0.5f);
  first.SetMusicVolume(0.25f);
  first.SetSoundOff(true);
  first.SetMusicOff(true);
  EXPECT_EQ(PlayerSetting::GetInt("SoundOffKey", 0), 1);
  EXPECT_EQ(PlayerSetting::GetInt("MusicOffKey", 0), 1);

  // The process ends and starts again: the store is flushed and read back from its file.
  DestroyImmediate(first.node());
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  Application::Shutdown();
  Configure();
  {
    // Reads the file through a store of its own, so the check shows what reached the disk and not
    // what PlayerSetting has in memory.
    PreferenceStore file((_dir.path() / "prefs.json").string());
    EXPECT_FLOAT_EQ(file.GetFloat("SoundVolumeKey", -1), 0.5f);
    EXPECT_EQ(file.GetInt("SoundOffKey", 0), 1);
  }
  AudioManager& second = CreateManager();
  EXPECT_EQ(AudioManager::Instance(), &second);
  EXPECT_NEAR(Param(second, "SoundVolume"), -6.0206f, 1e-3);
  EXPECT_NEAR(Param(second, "MusicVolume"), -12.0412f, 1e-3);
  // Off and volume are separate: the stored volumes still set the faders, while off puts the
  // voices themselves at 0.
  for (auto& voice : second.soundAudioSources()) EXPECT_EQ(voice->volume(), 0);
  EXPECT_EQ(second.musicAudioSource()->volume(), 0);

  // Switching on deletes the key rather than storing a zero.
  second.SetSoundOff(false);
  second.SetMusicOff(false);
  EXPECT_FALSE(PlayerSetting::HasKey("SoundOffKey"));
  EXPECT_FALSE(PlayerSetting::HasKey("MusicOffKey"));
  EXPECT_EQ(second.musicAudioSource()->volume(), 1);

  // No copy in memory: a change made to the store directly is what the manager reads.
  PlayerSetting::SetInt("SoundOffKey", 1);
  // The key was written behind the manager's back, so a flag cached in the manager would still say
  // false.
  EXPECT_TRUE(second.SoundOff());
}

TEST_F(AudioManagerTest, TenVoicesTakeTheFirstTenSoundsAndFreeUpByTheClock) {
  AudioManager& m = CreateManager();
  std::vector<int> done;
  // The index is captured by value, so the list shows which sounds finished and in what order.
  // Sounds 0 to 9 fill the ten voices; a busy voice is not taken over for number 10.
  for (int i = 0; i < 11; ++i) m.PlaySound(SoundDefine::Shoot, [&done, i] { done.push_back(i); });
  EXPECT_EQ(PlayingVoices(m), 10);
  EXPECT_EQ(heard().PlayCount("shoot"), 10) << "the eleventh is dropped";
  EXPECT_EQ(heard().Audible().size(), 10u);

  m.PlaySound(SoundDefine::Click);  // still no voice free
  EXPECT_EQ(heard().PlayCount("click"), 0);

  // Nine steps of 0.05 s stop just short of the clip's 0.5 s. The tenth step below reaches the
  // end, and the voices stop and the callbacks run in that same frame.
  _world.Advance(0.45f, 0.05f);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(PlayingVoices(m), 10);
  _world.Advance(0.05f, 0.05f);
  EXPECT_EQ(PlayingVoices(m), 0) << "each stops by itself at its clip's end";
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A further second gives a late callback of the dropped sound time to show itself.
  _world.Advance(1.0f);
  EXPECT_EQ(done.size(), 10u) << "the dropped sound never calls back";

  m.PlaySound(SoundDefine::Click);
  EXPECT_TRUE(m.soundAudioSources()[0]->isPlaying()) << "the first free voice, in order";
  EXPECT_EQ(m.soundAudioSources()[0]->clip(), click);
  EXPECT_EQ(PlayingVoices(m), 1);
}

TEST_F(AudioManagerTest, SoundOffStillTakesAVoiceAndCallsBackAndSwitchingOnRestoresFullVolume) {
  AudioManager& m = CreateManager();
  // This loop holds voice 0 for the whole test, so the Shoot below lands on voice 1.
  m.PlaySound(home, 0.3f, true);  // a long looping sound at a lower volume
  m.SetSoundOff(true);
  for (auto& voice : m.soundAudioSources()) EXPECT_EQ(voice->volume(), 0);

  bool done = false;
  m.PlaySound(SoundDefine::Shoot, [&done] { done = true; });
  auto& voice = *m.soundAudioSources()[1];
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_EQ(voice.volume(), 0);
  EXPECT_EQ(heard().Find(voice.id())->gain, 0) << "plays silently";
  // Five steps of 0.1 s cover the clip's 0.5 s: a muted sound runs its full length, so code
  // waiting for its callback goes on as usual.
  _world.Advance(0.5f, 0.1f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(voice.isPlaying());

  m.SetSoundOff(false);
  for (auto& v : m.soundAudioSources()) EXPECT_EQ(v->volume(), 1);
  EXPECT_TRUE(m.soundAudioSources()[0]->isPlaying());
  // The gain is read from the backend after a frame, the volume above from the voice itself.
  _world.Step();
  EXPECT_EQ(heard().Find(m.soundAudioSources()[0]->id())->gain, 1)
      << "the sound started at 0.3 now plays at full volume";
}

TEST_F(AudioManagerTest, PlayMusicByKeyLeavesTheCurrentTrackAlone) {
  AudioManager& m = CreateManager();
  auto& music = *m.musicAudioSource();
  m.PlayMusic("Home");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop());
  // Four steps of 0.25 s put the track at 1.0, where it must still be after it is asked for again.
  _world.Advance(1.0f, 0.25f);

  m.PlayMusic("Home");
  EXPECT_NEAR(music.time(), 1.0, 1e-5) << "not restarted";
  EXPECT_EQ(heard().PlayCount("home"), 1);

  m.PauseMusic();
  m.PlayMusic("Home");
  EXPECT_TRUE(music.isPaused()) << "a paused track stays paused";
  // This second passes while the track is paused and does not count. The one step after
  // UnPauseMusic moves it from 1.0 to 1.25.
  _world.Advance(1.0f, 0.25f);
  m.UnPauseMusic();
  _world.Step(0.25f);
  EXPECT_NEAR(music.time(), 1.25, 1e-5);

  m.StopMusic();
  // Stopping also lets go of the clip, so asking for "Home" again finds no current track to leave
  // alone and starts it anew.
  EXPECT_EQ(music.clip(), nullptr);
  EXPECT_TRUE(heard().Audible().empty());
  m.PlayMusic("Home");
  EXPECT_EQ(music.time(), 0);
  EXPECT_EQ(heard().PlayCount("home"), 2) << "after StopMusic it starts from the beginning";

  m.PlayMusic("Play");
  EXPECT_EQ(music.clip(), play);

  _world.Step(0.25f);
  // The overload that takes a clip has no check for the current track, unlike the one that takes a
  // key.
  m.PlayMusic(play);
  EXPECT_EQ(music.time(), 0) << "by clip it restarts even when current";
  EXPECT_EQ(heard().PlayCount("play"), 2);

  m.SetMusicOff(true);
  m.PlayMusic(click, 0.6f, false);
  EXPECT_EQ(music.volume(), 0) << "music off plays silently";
  m.SetMusicOff(false);
  // Switching the music on puts the voice at 1, so the track is played again here to get its own
  // 0.6.
  m.PlayMusic(click, 0.6f, false);
  EXPECT_FLOAT_EQ(music.volume(), 0.6f);
  _world.Advance(0.1f, 0.05f);
  EXPECT_FALSE(music.isPlaying()) << "an unlooped track ends by the clock";
}

TEST_F(AudioManagerTest, UnknownKeysLogTheirFixedLineAndPlayNothing) {
  AudioManager& m = CreateManager();
  m.PlayMusic("Home");
  // The capture starts after the valid PlayMusic, so the list below holds the lines of the failing
  // calls alone.
  test::LogCapture log;
  m.PlaySound(SoundDefine::Hit);
  // A row without a clip is treated like a missing key: the same line in the log, no voice taken,
  // no callback.
  m.PlaySound("Broken", [] { FAIL() << "nothing played, nothing to finish"; });
  m.PlayMusic("Boss");
  m.StopSound(SoundDefine::Hit);
  // Four calls but three lines: StopSound with an unknown key does nothing and logs no error.
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"Sound not found: Hit", "Sound not found: Broken",
                                      "Music not found: Boss"}));
  EXPECT_EQ(PlayingVoices(m), 0);
  EXPECT_EQ(m.musicAudioSource()->clip(), home) << "a missing track leaves the current one on";

  m.PlaySound(SoundDefine::Shoot);
  EXPECT_EQ(m.soundAudioSources()[0]->clip(), shoot) << "the first row with the key wins";
  m.PlaySound(AudioClipPtr());
  // A null clip is not the same as an unknown key: for music it ends the current track, while the
  // null sound above just takes no voice.
  m.PlayMusic(AudioClipPtr());
  EXPECT_EQ(PlayingVoices(m), 1);
  EXPECT_FALSE(m.musicAudioSource()->isPlaying());
  // Gives the callback of "Broken" time to run and fail the test, had it been scheduled.
  _world.Advance(1.0f);
}

TEST_F(AudioManagerTest, StopSoundStopsEveryVoiceHoldingTheClip) {
  AudioManager& m = CreateManager();
  m.PlaySound(SoundDefine::Shoot);
  m.PlaySound(SoundDefine::Click);
  m.PlaySound(shoot, 1, true);
  // The key stands for the clip of its first row, shoot. Voices 0 and 2 stop, whether started by
  // key or by clip, looping or not. Voice 1 plays click, which a later Shoot row also names, and
  // goes on.
  m.StopSound(SoundDefine::Shoot);
  EXPECT_FALSE(m.soundAudioSources()[0]->isPlaying());
  EXPECT_TRUE(m.soundAudioSources()[1]->isPlaying());
  EXPECT_FALSE(m.soundAudioSources()[2]->isPlaying());
  ASSERT_EQ(heard().Audible().size(), 1u);
  EXPECT_EQ(heard().Audible()[0].clip, "click");
}

TEST_F(AudioManagerTest, ADuckedSoundLowersTheMusicWhileItPlaysThenTheMusicComesBack) {
  AudioManager& m = CreateManager();
  m.SetSoundVolume(0.5f);
  m.PlayMusic("Home");
  auto& music = *m.musicAudioSource();
  ASSERT_NEAR(heard().Find(music.id())->gain, 1.0f, 1e-6);

  m.PlaySound(click, 1, false, 0.8f, nullptr);
  auto& voice = *m.soundAudioSources()[0];
  EXPECT_EQ(voice.outputAudioMixerGroup(), m.duckSoundMixerGroup);
  // DuckToDb(0.8) is 80 * (0.8 - 1) = -16.
  EXPECT_FLOAT_EQ(Param(m, "DuckValue"), -16);
  EXPECT_NEAR(heard().Find(voice.id())->gain, 0.5f, 1e-6) << "the sound plays at the sound volume";
  // Mixer changes reach the music's gain with a frame. The step is shorter than the click's 0.1 s,
  // so the music is read while the sound still plays.
  _world.Step(0.02f);
  EXPECT_NEAR(heard().Find(music.id())->gain, AudioUtil::DbToVolume(-16), 1e-4)
      << "the music gives way";

  // Together with the step before, 0.12 s have passed, beyond the click's 0.1 s.
  _world.Advance(0.1f, 0.05f);
  ASSERT_FALSE(voice.isPlaying());
  _world.Step();
  EXPECT_NEAR(heard().Find(music.id())->gain, 1.0f, 1e-6) << "restored once the sound ended";
  // Voice 0 is used again and must return to the plain sound group, or this click would lower the
  // music too.
  m.PlaySound(SoundDefine::Click);
  EXPECT_EQ(voice.outputAudioMixerGroup(), m.soundMixerGroup);
  EXPECT_NEAR(heard().Find(voice.id())->gain, 0.5f, 1e-6);
  EXPECT_NEAR(heard().Find(music.id())->gain, 1.0f, 1e-6);
}

TEST_F(AudioManagerTest, AStoppedGameClockDoesNotStopSoundsButHoldsTheirCallbacks) {
  AudioManager& m = CreateManager();
  m.PlayMusic("Home");
  Time::SetTimeScale(0);
  bool done = false;
  m.PlaySound(SoundDefine::Shoot, [&done] { done = true; });
  _world.Advance(0.5f, 0.25f);
  EXPECT_FALSE(m.soundAudioSources()[0]->isPlaying()) << "ended after 0.5 s of real time";
  EXPECT_NEAR(m.musicAudioSource()->time(), 0.5, 1e-5);
  EXPECT_FALSE(done) << "the callback waits game time";
  Time::SetTimeScale(1);
  // The callback waits for the clip's length in game time, which stood still until now, so another
  // 0.5 s is needed at normal speed.
  _world.Advance(0.5f, 0.25f);
  EXPECT_TRUE(done);
}

TEST_F(AudioManagerTest, TheFirstManagerStaysTheInstanceAndKeepsPlayingAcrossSceneLoads) {
  // The scene builds nothing, so whatever is heard after the load was carried over from before it.
  _world.engine().scenes().Register("Map", [] {});
  AudioManager& m = CreateManager();
  m.PlayMusic("Home");
  AudioManager& extra = CreateManager();
  EXPECT_EQ(AudioManager::Instance(), &m) << "a second manager does not replace the first";
  extra.PlaySound(SoundDefine::Click);
  EXPECT_TRUE(extra.soundAudioSources()[0]->isPlaying()) << "and still works on its own";

  LoadScene("Map");
  // The load does not count as done when LoadScene returns; these frames let it take effect.
  _world.StepFrames(2);
  ASSERT_EQ(AudioManager::Instance(), &m);
  EXPECT_TRUE(m.musicAudioSource()->isPlaying());
  ASSERT_EQ(heard().Audible().size(), 1u) << "the second one went with its scene";
  EXPECT_EQ(heard().Audible()[0].clip, "home");
}

}  // namespace
}  // namespace ak
