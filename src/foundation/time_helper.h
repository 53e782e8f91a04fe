// TimeHelper: wall-clock time stamps (UTC, since 1 January 1970) for records and cool-downs.
#pragma once

#include <cstdint>

namespace ak {

class TimeHelper {
 public:
  static constexpr int64_t MillisecondPerDay = 86400000;

  // Milliseconds since the Unix epoch, fraction truncated.
  static int64_t GetTimestamp();
  // GetTimestamp() / 1000. Kept 32-bit because stored records use it; it runs out in 2038.
  static int32_t GetTimestampBySecond();
};

}  // namespace ak
