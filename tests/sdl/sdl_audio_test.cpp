// SDL2_mixer voices on SDL's dummy driver: a voice gets a channel of its own that plays, pauses,
// resumes and stops as told at its gain; channels grow past the first sixteen; voices move over
// from the silent backend still playing; clips without a readable file stay silent with one line.
// The synthesised sounds are all there with their lengths.
#include "platform/sdl/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <string>

#include "app/sound_clips.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace ak {
namespace {

// Twenty seconds long, so it is still playing whatever the dummy driver has mixed meanwhile.
AudioClip HomeLoop() {
  std::string path = std::string(AK_SOUNDS_DIR) + "/Home.wav";
  // A wave whose length can't be read gives a clip of length 0 rather than a failure here.
  return {"Home", WavLength(path, nullptr).value_or(0), path};
}

class SdlAudio : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    mixer = SdlAudioBackend::Open(&why);
    // A skip in SetUp keeps the test body from running, so the bodies use mixer without a null
    // check.
    if (!mixer) GTEST_SKIP() << why;
  }
  std::shared_ptr<SdlAudioBackend> mixer;
};

TEST_F(SdlAudio, AVoicePlaysPausesResumesAndStopsOnItsChannelAtItsGain) {
  AudioClip clip = HomeLoop();
  ASSERT_GT(clip.length, 5);
  mixer->Play(1, clip, true, 0.5f);
  int channel = mixer->ChannelOf(1);
  // Must stop the test here: SDL2_mixer takes channel -1 to mean all channels, so the checks below
  // would no longer be about this voice.
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix_Playing(channel));
  // A volume of -1 only asks. SDL2_mixer's full volume is 128, so a gain of 0.5 reads 64, and 0.25
  // further down reads 32.
  EXPECT_EQ(Mix_Volume(channel, -1), 64);
  mixer->SetGain(1, 0.25f);
  EXPECT_EQ(Mix_Volume(channel, -1), 32);
  mixer->Pause(1);
  EXPECT_TRUE(Mix_Paused(channel));
  mixer->Resume(1);
  EXPECT_FALSE(Mix_Paused(channel));
  mixer->Stop(1);
  EXPECT_FALSE(Mix_Playing(channel));
  // Stop silences the channel but leaves it with the voice; only Release gives it up, after which
  // ChannelOf answers -1.
  mixer->Play(1, clip, false, 1.0f);
  EXPECT_EQ(mixer->ChannelOf(1), channel) << "a voice keeps its channel";
  mixer->Release(1);
  EXPECT_EQ(mixer->ChannelOf(1), -1);
  EXPECT_FALSE(Mix_Playing(channel));
}

TEST_F(SdlAudio, ChannelsGrowWhenEveryOneIsTaken) {
  AudioClip clip = HomeLoop();
  for (AudioVoiceId v = 1; v <= 20; ++v) mixer->Play(v, clip, true, 0.1f);
  EXPECT_GE(mixer->channelCount(), 20);
  for (AudioVoiceId v = 1; v <= 20; ++v) {
    EXPECT_TRUE(Mix_Playing(mixer->ChannelOf(v))) << v;
    // Compares each voice with those before it, 190 pairs in all, so no two voices share a
    // channel.
    for (AudioVoiceId w = 1; w < v; ++w) EXPECT_NE(mixer->ChannelOf(v), mixer->ChannelOf(w));
  }
  mixer->StopAll();
  // For -1, Mix_Playing returns how many channels are playing.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudio, ClipsWithoutAReadableFileStaySilentWithOneLine) {
  test::LogCapture log;
  test::TempDir dir;
  mixer->Play(1, {"Clock", 1.0f, ""}, false, 1);
  EXPECT_TRUE(log.Errors().empty()) << "a clip for the clock only is not an error";
  std::string bogus = (dir.path() / "noise.wav").string();
  for (int i = 0; i < 3; ++i) mixer->Play(2, {"Noise", 1.0f, bogus}, false, 1);
  // Holds whether or not voice 2 was given a channel: for -1 this counts all playing channels, and
  // voice 1 has nothing to play either.
  EXPECT_FALSE(Mix_Playing(mixer->ChannelOf(2)));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SdlAudio, VoicesMoveOverFromTheSilentBackendStillPlaying) {
  HeadlessWorld world;
  auto clip = std::make_shared<const AudioClip>(HomeLoop());
  auto voice = AudioSource::Create();
  voice->SetClip(clip);
  voice->SetLoop(true);
  voice->SetVolume(0.5f);
  voice->Play();
  world.Step();
  // The voice gets no second Play: its channel, playing state and gain of 0.5 (64 of 128) must all
  // come from the swap.
  world.engine().GetSystem<AudioSystem>().SetBackend(mixer);
  int channel = mixer->ChannelOf(voice->id());
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix_Playing(channel));
  EXPECT_EQ(Mix_Volume(channel, -1), 64);
  voice->Pause();
  EXPECT_TRUE(Mix_Paused(channel));
  // Read before the reset, which leaves voice null.
  AudioVoiceId id = voice->id();
  voice.reset();
  EXPECT_EQ(mixer->ChannelOf(id), -1) << "a voice that is gone frees its channel";
  // Takes the mixer out while world still exists; world is a local, so it is destroyed before the
  // fixture lets go of its own reference.
  world.engine().GetSystem<AudioSystem>().SetBackend(nullptr);
}

TEST(SoundClips, EverySoundKeyAndBothLoopsAreSynthesised) {
  AudioLibrary library;
  EXPECT_EQ(RegisterSoundClips(library, AK_SOUNDS_DIR), 12);
  for (const std::string& name : GameClipNames()) {
    AudioClipPtr clip = library.Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length, 0.02f) << name;
    // The two loops may last up to 40 seconds, every other clip less than 3.
    EXPECT_LT(clip->length, name == "Home" || name == "Play" ? 40.0f : 3.0f) << name;
  }
  EXPECT_GT(library.Find("Play")->length, 8.0f) << "a music loop, not a jingle";

  test::LogCapture log;
  test::TempDir empty;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // clips are registered. A file that is no wave counts like an absent one: nothing registered,
  // one error line.
  std::ofstream(empty.path() / "Click.wav") << "not a wave";
  AudioLibrary other;
  EXPECT_EQ(RegisterSoundClips(other, empty.str()), 0);
  EXPECT_EQ(log.Errors().size(), GameClipNames().size()) << "one line per missing sound";
}

}  // namespace
}  // namespace ak
