// DefaultAudioMixer: the game's mixer set-up, used when the scene gives the audio manager none.
// Three parameters in decibels and three groups:
//
//   "Sound"      fader "SoundVolume"   ordinary sounds
//   "DuckSound"  fader "DuckValue"     sounds played with a duck value; feeds "Sound", so the
//                                      sound volume still applies on top of the duck level
//   "Music"      fader "MusicVolume"   the music voice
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

  static DefaultAudioMixer Create();
};

}  // namespace ak
