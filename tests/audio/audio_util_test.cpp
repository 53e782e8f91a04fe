// The volume and decibel conversions of the audio manager, as tables.
#include "audio/audio_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ak {
namespace {

// Each table pairs an input with its expected output for one conversion, including inputs beyond
// the ends of its range.
struct Conversion {
  float in, out;
};

TEST(AudioUtil, VolumeToDb) {
  // 20 * log10(volume), held between -80 and 0; zero, negatives and NAN take the floor.
  const Conversion cases[] = {
      {1, 0},          {0.5f, -6.0206f}, {0.1f, -20}, {0.0001f, -80}, {0, -80},
      {0.00005f, -80}, {-3, -80},        {1.5f, 0},   {NAN, -80},
  };
  for (const Conversion& c : cases) {
    EXPECT_NEAR(AudioUtil::VolumeToDb(c.in), c.out, 1e-4) << "volume " << c.in;
  }
}

TEST(AudioUtil, DbToVolume) {
  // 10^(dB / 20), without a cap: 6.0206 dB doubles.
  const Conversion cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-80, 0.0001f}, {6.0206f, 2}};
  for (const Conversion& c : cases) {
    EXPECT_NEAR(AudioUtil::DbToVolume(c.in), c.out, 1e-5) << c.in << " dB";
  }
  EXPECT_NEAR(AudioUtil::DbToVolume(AudioUtil::VolumeToDb(0.37f)), 0.37f, 1e-6);
}

TEST(AudioUtil, DuckToDb) {
  // A straight line, 80 * (duck - 1): 0.25 gives -60. Inputs outside 0 to 1 are clamped, and NAN
  // counts as 0.
  const Conversion cases[] = {{0, -80}, {0.25f, -60}, {0.5f, -40}, {1, 0},
                              {2, 0},   {-1, -80},    {NAN, -80}};
  for (const Conversion& c : cases) {
    EXPECT_FLOAT_EQ(AudioUtil::DuckToDb(c.in), c.out) << "duck " << c.in;
  }
}

}  // namespace
}  // namespace ak
