/*
 * Builds the mixer's groups parent first, because a group takes its parent's pointer when it is
 * added.
 */
#include "audio/default_audio_mixer.h"

namespace ak {

DefaultAudioMixer DefaultAudioMixer::Create() {
  DefaultAudioMixer m;
  m.mixer = AudioMixer::Create("GameMixer");
  m.sound = m.mixer->AddGroup({.name = "Sound", .volumeParameter = SoundVolume});
  m.musicDuck = m.mixer->AddGroup({.name = "MusicDuck", .volumeParameter = DuckValue});
  // Music passes its own fader, then the duck fader, so ducking leaves the player's volume
  // untouched.
  m.music =
      m.mixer->AddGroup({.name = "Music", .volumeParameter = MusicVolume, .parent = m.musicDuck});
  m.duckSound = m.mixer->AddGroup({.name = "DuckSound", .parent = m.sound});
  return m;
}

}  // namespace ak
