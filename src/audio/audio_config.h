// AudioConfig: the audio manager's fixed numbers.
#pragma once

namespace ak {

struct AudioConfig {
  // Sound voices: at most this many sounds play at once; one more is dropped.
  static constexpr int MaxConcurrentSound = 10;
};

}  // namespace ak
