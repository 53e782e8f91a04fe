// BattleSound: the battle's sounds and music through the audio manager, when there is one. A
// battle without an audio manager (tests, the simulator) is silent.
#pragma once

#include <string>

namespace ak {

class BattleSound {
 public:
  static void Play(const std::string& key);
  static void PlayMusic(const std::string& key);
  static void StopMusic();
};

}  // namespace ak
