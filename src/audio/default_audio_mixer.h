// DefaultAudioMixer: the game's mixer set-up, used when the scene gives the audio manager none.
// Three parameters in decibels and four groups:
//
//   "Sound"      fader "SoundVolume"   ordinary sounds
//   "DuckSound"  no fader              sounds played with a duck value; feeds "Sound", so they
//                                      play at the sound volume like any other
//   "Music"      fader "MusicVolume"   the music voice; feeds "MusicDuck"
//   "MusicDuck"  fader "DuckValue"     lowers the music while a ducked sound plays (0 dB else)
#pragma once

#include <memory>

#include "platform/audio/audio_mixer.h"

namespace ak {

struct DefaultAudioMixer {
  static constexpr const char SoundVolume[] = "SoundVolume";
  static constexpr const char MusicVolume[] = "MusicVolume";
  static constexpr const char DuckValue[] = "DuckValue";

  std::shared_ptr<AudioMixer> mixer = nullptr;
  std::shared_ptr<AudioMixerGroup> sound = nullptr;
  std::shared_ptr<AudioMixerGroup> music = nullptr;
  std::shared_ptr<AudioMixerGroup> duckSound = nullptr;
  std::shared_ptr<AudioMixerGroup> musicDuck = nullptr;

  static DefaultAudioMixer Create();
};

}  // namespace ak
