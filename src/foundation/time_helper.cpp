// TimeHelper: time stamps from the system clock, whose epoch is the Unix epoch in UTC.
#include "foundation/time_helper.h"

#include <chrono>

namespace ak {

int64_t TimeHelper::GetTimestamp() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t TimeHelper::GetTimestampBySecond() {
  return static_cast<int32_t>(GetTimestamp() / 1000);
}

}  // namespace ak
