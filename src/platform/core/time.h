// Game time. Scaled time stops while the time scale is 0; unscaled and real time never do.
#pragma once

#include <cstdint>

namespace ak {

struct TimeState {
  double time = 0;          // scaled seconds since start, at the beginning of this frame
  double unscaledTime = 0;  // unscaled seconds since start
  double realtime = 0;      // real seconds since start (the backend's clock)
  double fixedTime = 0;     // scaled time that the fixed steps have covered
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

// Static view of the current engine's clock.
class Time {
 public:
  static float deltaTime();  // the fixed step while inside one, as physics code expects
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static int64_t frameCount();
};

}  // namespace ak
