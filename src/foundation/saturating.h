// Adding counters and coin amounts without wrapping: a sum beyond the type's range stays at its
// limit, so a large balance or a long-played counter is never saved as a negative number.
#pragma once

#include <concepts>
#include <limits>

namespace ak {

template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
  T sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace ak
