// AudioClip: a piece of sound the voices can play, known by name and length. Clips are shared
// read-only (AudioClipPtr) between the library, the game's clip tables and the voices playing
// them, so a clip lives as long as anyone still refers to it.
#pragma once

#include <memory>
#include <string>

namespace ak {

struct AudioClip {
  std::string name = "";
  float length = 0;  // seconds
  // The file a playing backend decodes; empty for clips that only exist for the clock.
  std::string path = "";
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace ak
