// AudioKey: one row of the audio manager's clip tables, a key and the clip it plays.
#pragma once

#include <string>

#include "platform/audio/audio_clip.h"

namespace ak {

struct AudioKey {
  std::string Key;
  AudioClipPtr AudioClip = nullptr;
};

}  // namespace ak
