// The engine's audio layer on the headless backend: voices keep real time whatever the time scale,
// stop by themselves at their clip's end, loop and pause; their gain is the volume times the
// mixer faders on the way out; the backend hears every change; the clip registry refuses bad
// clips with a clear line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/audio/audio_library.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine_system.h"
#include "platform/core/node.h"
#include "platform/core/time.h"
#include "platform/headless/headless_world.h"
#include "support/log_capture.h"

namespace ak {
namespace {

// The tests start voices in a headless world, step its clock and set each voice's own state
// against what the backend was told. A change on a voice reaches the backend at once, a change on
// a mixer fader with the next frame, so the gain table steps the world before it reads. Later
// tests turn to lifetimes: a group and its mixer, a released voice, a backend replaced while
// voices play, and a voice left over after its engine. The last one covers the clip library, which
// the other tests go around by making clips directly.
class AudioVoiceTest : public ::testing::Test {
 protected:
  HeadlessAudioBackend& heard() { return *_world.engine().GetSystem<AudioSystem>().headless(); }
  AudioClipPtr Clip(const char* name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{.name = name, .length = length});
  }

  HeadlessWorld _world;
};

TEST_F(AudioVoiceTest, AVoicePlaysItsClipForItsLengthOfRealTime) {
  auto voice = AudioSource::Create();
  voice->SetClip(Clip("bell", 0.5f));
  EXPECT_FALSE(voice->isPlaying()) << "a new voice never starts by itself";
  // The backend has no entry for a voice until it first plays.
  EXPECT_EQ(heard().Find(voice->id()), nullptr);

  Time::SetTimeScale(0);  // game paused: audio goes on regardless
  voice->Play();
  ASSERT_EQ(heard().Audible().size(), 1u);
  EXPECT_EQ(heard().Audible()[0].clip, "bell");

  // Four steps of 0.1 s leave the 0.5 s clip at 0.4; the fifth reaches its end, which stops the
  // voice and sets its time back to 0.
  for (int i = 0; i < 4; ++i) _world.Step(0.1f);
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_NEAR(voice->time(), 0.4, 1e-6);

  _world.Step(0.1f);
  EXPECT_FALSE(voice->isPlaying());
  EXPECT_EQ(voice->time(), 0);
  EXPECT_TRUE(heard().Audible().empty());
  EXPECT_EQ(voice->clip()->name, "bell") << "stopping keeps the clip";
}

// Plays its voice from the input phase, as a button's click sound does: before the audio system
// has moved the clocks on for the frame.
class PlayOnInput : public EngineSystem {
 public:
  // Empty until the test sets it; an input phase before that does nothing and leaves _done false.
  std::shared_ptr<AudioSource> voice;
  void OnInput() override {
    if (voice && !_done) voice->Play();
    // Plays once, in the first input phase that finds a voice. Without this flag every frame would
    // restart the clip and its time would stay at 0.
    _done = voice != nullptr;
  }

 private:
  bool _done = false;
};

TEST(AudioVoiceClock, AVoiceStartedInsideAFrameCountsFromThatFrame) {
  HeadlessWorld world;
  // Made before the audio system, so its input phase runs first.
  PlayOnInput& input = world.engine().GetSystem<PlayOnInput>();
  auto early = AudioSource::Create();
  early->SetClip(std::make_shared<const AudioClip>(AudioClip{.name = "early", .length = 1}));
  early->Play();  // between frames
  // Not played here: the input phase of the next step starts it.
  input.voice = AudioSource::Create();
  input.voice->SetClip(std::make_shared<const AudioClip>(AudioClip{.name = "late", .length = 1}));

  world.Step(0.25f);  // `late` starts in this frame
  EXPECT_NEAR(early->time(), 0.25, 1e-6);
  EXPECT_TRUE(input.voice->isPlaying());
  // If the frame it started in were counted in full, this would read 0.25, time in which the voice
  // had not yet played.
  EXPECT_EQ(input.voice->time(), 0);

  world.Step(0.25f);
  EXPECT_NEAR(early->time(), 0.5, 1e-6);
  EXPECT_NEAR(input.voice->time(), 0.25, 1e-6);
}

TEST_F(AudioVoiceTest, LoopingWrapsPauseHoldsThePlaceAndPlayRestarts) {
  auto voice = AudioSource::Create();
  voice->SetClip(Clip("loop", 0.3f));
  voice->SetLoop(true);
  voice->Play();
  // 0.4 s into a loop of 0.3 s is 0.1 s into the second round.
  _world.Advance(0.4f, 0.1f);
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_NEAR(voice->time(), 0.1, 1e-5);

  voice->Pause();
  _world.Advance(1.0f, 0.1f);
  EXPECT_TRUE(voice->isPaused());
  EXPECT_FALSE(voice->isPlaying());
  EXPECT_NEAR(voice->time(), 0.1, 1e-5);
  // A paused voice keeps its entry in the backend, marked as paused, but is no longer audible.
  ASSERT_NE(heard().Find(voice->id()), nullptr);
  EXPECT_TRUE(heard().Find(voice->id())->paused);
  EXPECT_TRUE(heard().Audible().empty());

  voice->UnPause();
  _world.Step(0.1f);
  EXPECT_NEAR(voice->time(), 0.2, 1e-5);
  EXPECT_EQ(heard().Audible().size(), 1u);

  voice->Pause();
  // Play on a paused voice starts from the beginning, where UnPause would go on from 0.2.
  voice->Play();
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_EQ(voice->time(), 0);
  // Play was called twice; the UnPause in between does not count as a start.
  EXPECT_EQ(heard().Find(voice->id())->plays, 2);

  voice->SetClip(Clip("other", 1));
  EXPECT_FALSE(voice->isPlaying()) << "a new clip stops the old one";
  EXPECT_TRUE(heard().Audible().empty());
}

TEST_F(AudioVoiceTest, PlayWithoutAClipStaysSilent) {
  auto voice = AudioSource::Create();
  voice->Play();
  // UnPause has nothing paused to resume, so it must not start the voice either.
  voice->UnPause();
  EXPECT_FALSE(voice->isPlaying());
  EXPECT_EQ(heard().Find(voice->id()), nullptr);
}

TEST_F(AudioVoiceTest, GainIsTheVolumeTimesEveryFaderOnTheWayOut) {
  struct Case {
    float volume, masterDb, sfxDb, gain;
  };
  // The gain is the volume, held between 0 and 1, times 10^(dB / 20) for each fader: 0.5 at -20
  // and -6.0206 dB gives 0.5 * 0.1 * 0.5 = 0.025. A fader at -80 dB or below gives 0 and not
  // 0.0001, a difference the tolerance of 1e-5 would show.
  const Case cases[] = {
      {1, 0, 0, 1},   {0.5f, 0, 0, 0.5f}, {1, -6.0206f, 0, 0.5f}, {0.5f, -20, -6.0206f, 0.025f},
      {1, -80, 0, 0}, {1, 0, -100, 0},    {1.5f, 0, 0, 1},        {-1, 0, 0, 0},
  };
  auto mixer = AudioMixer::Create("Test");
  auto master = mixer->AddGroup({.name = "Master", .volumeParameter = "MasterVolume"});
  // Sfx has Master as its parent, so a voice sent to Sfx passes both faders.
  auto sfx = mixer->AddGroup({.name = "Sfx", .volumeParameter = "SfxVolume", .parent = master});
  auto voice = AudioSource::Create();
  voice->SetClip(Clip("tone", 100));
  voice->SetOutputAudioMixerGroup(sfx);
  voice->Play();

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", master " << c.masterDb
                                    << " dB, sfx " << c.sfxDb << " dB");
    voice->SetVolume(c.volume);
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.masterDb));
    ASSERT_TRUE(mixer->SetFloat("SfxVolume", c.sfxDb));
    EXPECT_NEAR(voice->EffectiveGain(), c.gain, 1e-5);
    _world.Step();  // mixer changes reach the backend with the frame
    EXPECT_NEAR(heard().Find(voice->id())->gain, c.gain, 1e-5);
  }

  // Without a group no fader applies, and the voice's own volume is the whole gain.
  voice->SetOutputAudioMixerGroup(nullptr);
  voice->SetVolume(0.7f);
  EXPECT_NEAR(heard().Find(voice->id())->gain, 0.7f, 1e-6) << "voice changes apply at once";
}

TEST_F(AudioVoiceTest, MixerParametersMustBeExposedAndFinite) {
  test::LogCapture log;
  auto mixer = AudioMixer::Create("Test");
  float value = 42;
  EXPECT_FALSE(mixer->SetFloat("Nope", -3));
  EXPECT_FALSE(mixer->GetFloat("Nope", &value));
  EXPECT_EQ(value, 42) << "an unknown name leaves the output alone";

  EXPECT_TRUE(mixer->ExposeParameter("Level", -10));
  EXPECT_FALSE(mixer->ExposeParameter("Level", 0)) << "exposing twice keeps the value";
  ASSERT_TRUE(mixer->GetFloat("Level", &value));
  EXPECT_EQ(value, -10);
  EXPECT_FALSE(mixer->SetFloat("Level", NAN));
  mixer->GetFloat("Level", &value);
  EXPECT_EQ(value, -10);
  // Of the refused calls above just one logs an error; the others tell the caller through their
  // return value alone.
  EXPECT_EQ(log.Errors().size(), 1u);

  auto group = mixer->AddGroup({.name = "G", .volumeParameter = "Fresh"});
  EXPECT_TRUE(mixer->GetFloat("Fresh", &value)) << "a group's fader parameter gets exposed";
  EXPECT_EQ(value, 0);
  EXPECT_EQ(mixer->FindGroup("G"), group);
  EXPECT_EQ(mixer->FindGroup("H"), nullptr);
  // Group names are unique within a mixer, because FindGroup looks them up by name.
  EXPECT_THROW(mixer->AddGroup({.name = "G"}), std::invalid_argument);
  auto other = AudioMixer::Create("Other");
  // A parent must belong to the same mixer; this one is a group of "Test".
  EXPECT_THROW(other->AddGroup({.name = "X", .parent = group}), std::invalid_argument);
}

TEST_F(AudioVoiceTest, AGroupKeepsItsMixerAlive) {
  std::shared_ptr<AudioMixerGroup> group;
  {
    auto mixer = AudioMixer::Create("Scoped");
    group = mixer->AddGroup({.name = "G", .volumeParameter = "Level"});
  }
  // The local pointer to the mixer is gone by now, so the group's own hold on it is what keeps
  // this reference valid.
  EXPECT_EQ(group->mixer().name(), "Scoped");
  EXPECT_NEAR(group->Gain(), 1.0f, 1e-6);
}

TEST_F(AudioVoiceTest, BackendHearsReleasesAndAHandOverToANewBackend) {
  auto voice = AudioSource::Create();
  voice->SetClip(Clip("theme", 60));
  voice->SetLoop(true);
  voice->Play();
  auto paused = AudioSource::Create();
  paused->SetClip(Clip("ambience", 60));
  paused->Play();
  paused->Pause();
  {
    auto shortLived = AudioSource::Create();
    shortLived->SetClip(Clip("blip", 1));
    shortLived->Play();
    EXPECT_NE(heard().Find(shortLived->id()), nullptr);
    // The id is taken before the reset, since the voice cannot be asked afterwards.
    AudioVoiceId id = shortLived->id();
    shortLived.reset();
    EXPECT_EQ(heard().Find(id), nullptr) << "a destroyed voice is released";
  }
  AudioSystem& system = _world.engine().GetSystem<AudioSystem>();
  // The playing theme and the paused ambience; the destroyed blip is no longer counted.
  EXPECT_EQ(system.sourceCount(), 2u);

  auto next = std::make_shared<HeadlessAudioBackend>();
  // SetBackend hands back the backend it replaces, which lets the test check that it was silenced.
  auto old = std::dynamic_pointer_cast<HeadlessAudioBackend>(system.SetBackend(next));
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->Audible().empty()) << "the old backend is silenced";
  EXPECT_EQ(system.headless(), next.get());
  ASSERT_EQ(next->Audible().size(), 1u);
  EXPECT_EQ(next->Audible()[0].clip, "theme");
  EXPECT_TRUE(next->Audible()[0].loop);
  // The new backend learns of the paused voice as well, as paused, though it is not audible.
  ASSERT_NE(next->Find(paused->id()), nullptr);
  EXPECT_TRUE(next->Find(paused->id())->paused);
}

TEST(AudioVoiceLifetime, AVoiceOutlivingItsEngineIsHarmless) {
  std::shared_ptr<AudioSource> voice;
  {
    HeadlessWorld world;
    voice = AudioSource::Create();
    voice->SetClip(std::make_shared<const AudioClip>(AudioClip{.name = "x", .length = 1}));
    voice->Play();
  }
  // The audio system went with its world, so these calls must work on the voice alone, without
  // reaching for it.
  voice->SetVolume(0.5f);
  voice->Stop();
  EXPECT_FALSE(voice->isPlaying());
}

TEST_F(AudioVoiceTest, TheLibraryRefusesClipsItCouldNotTellApart) {
  test::LogCapture log;
  AudioLibrary& library = _world.engine().GetSystem<AudioLibrary>();
  AudioClipPtr click = library.Add({.name = "click", .length = 0.1f, .path = "sounds/click.wav"});
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(library.Find("click"), click);
  // Names are matched with their case.
  EXPECT_EQ(library.Find("Click"), nullptr);

  // Each refused clip returns null and logs one error: a name already taken, an empty name, a
  // negative length and a length that is not a number make the four counted below.
  EXPECT_EQ(library.Add({.name = "click", .length = 0.2f}), nullptr);
  EXPECT_EQ(library.Add({.name = "", .length = 1}), nullptr);
  EXPECT_EQ(library.Add({.name = "backwards", .length = -1}), nullptr);
  EXPECT_EQ(library.Add({.name = "nan", .length = NAN}), nullptr);
  EXPECT_EQ(library.count(), 1u);
  EXPECT_FLOAT_EQ(library.Find("click")->length, 0.1f) << "the first clip stays";
  ASSERT_EQ(log.Errors().size(), 4u);
  EXPECT_NE(log.Errors()[0].find("\"click\" is already registered"), std::string::npos);
}

}  // namespace
}  // namespace ak
