#include "audio/audio_util.h"

#include <cmath>

namespace ak {
namespace {

// std::clamp passes NaN through; here it becomes the low end, so a bad value means silence.
float ClampOrLow(float value, float lo, float hi) {
  if (!(value > lo)) return lo;
  return value < hi ? value : hi;
}

}  // namespace

float AudioUtil::VolumeToDb(float volume) {
  return 20.0f * std::log10(ClampOrLow(volume, 0.0001f, 1.0f));
}

float AudioUtil::DbToVolume(float db) {
  return std::pow(10.0f, db / 20.0f);
}

float AudioUtil::DuckToDb(float duckValue) {
  return -80.0f + 80.0f * ClampOrLow(duckValue, 0.0f, 1.0f);
}

}  // namespace ak
