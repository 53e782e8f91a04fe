/*
 * Forwards each call to the current engine's clock and stores nothing itself. Only the frame delta
 * depends on context: inside a fixed step it is the fixed length.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace ak {

namespace {
TimeState& T() {
  return Engine::Current().time();
}
}  // namespace

float Time::deltaTime() {
  TimeState& t = T();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float Time::timeScale() {
  return T().timeScale;
}
// Comparing NaN with 0 is false, so NaN and -1 both give 0.
void Time::SetTimeScale(float scale) {
  // Negative and NaN scales pause rather than poison the clock.
  T().timeScale = scale > 0 ? scale : 0;
}
float Time::fixedDeltaTime() {
  return T().fixedDeltaTime;
}
double Time::time() {
  return T().time;
}
double Time::unscaledTime() {
  return T().unscaledTime;
}
double Time::realtimeSinceStartup() {
  return T().realtime;
}
int64_t Time::frameCount() {
  return T().frameCount;
}

}  // namespace ak
