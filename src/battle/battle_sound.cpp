// BattleSound: null-safe forwarding to the audio manager.
#include "battle/battle_sound.h"

#include "audio/audio_manager.h"

namespace ak {

// Without a manager, before one awakes or after it is destroyed, the request is dropped and not
// queued, so the battle runs on silently.
void BattleSound::Play(const std::string& key) {
  if (IAudioManager* audio = AudioManager::Instance()) audio->PlaySound(key);
}

void BattleSound::PlayMusic(const std::string& key) {
  if (IAudioManager* audio = AudioManager::Instance()) audio->PlayMusic(key);
}

void BattleSound::StopMusic() {
  if (IAudioManager* audio = AudioManager::Instance()) audio->StopMusic();
}

}  // namespace ak
