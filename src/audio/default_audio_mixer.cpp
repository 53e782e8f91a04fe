#include "audio/default_audio_mixer.h"

namespace ak {

DefaultAudioMixer DefaultAudioMixer::Create() {
  DefaultAudioMixer m;
  m.mixer = AudioMixer::Create("GameMixer");
  m.sound = m.mixer->AddGroup({.name = "Sound", .volumeParameter = SoundVolume});
  m.music = m.mixer->AddGroup({.name = "Music", .volumeParameter = MusicVolume});
  m.duckSound =
      m.mixer->AddGroup({.name = "DuckSound", .volumeParameter = DuckValue, .parent = m.sound});
  return m;
}

}  // namespace ak
