// AudioUtil: conversions between linear volumes and the mixer's decibels, in single precision.
#pragma once

namespace ak {

class AudioUtil {
 public:
  // 20 × log10 of the volume clamped to [0.0001, 1]: 1 gives 0 dB; 0, anything below 0.0001 and
  // a value that is not a number give -80 dB.
  static float VolumeToDb(float volume);
  // 10^(db / 20).
  static float DbToVolume(float db);
  // A linear map of the duck value clamped to [0, 1] onto -80…0 dB (not a number counts as 0).
  static float DuckToDb(float duckValue);
};

}  // namespace ak
