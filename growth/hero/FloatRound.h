#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Single-precision results taken to integers: nearest integer, an exact half to the even
// neighbour (2.5 gives 2, 3.5 gives 4), in the default rounding mode. Values beyond the
// target range give its nearest end and NaN gives 0, so the conversion is always defined.
inline int32_t RoundToInt32(float v) {
  float r = std::nearbyint(v);
  if (std::isnan(r)) return 0;
  if (r >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (r < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

inline int64_t RoundToInt64(float v) {
  float r = std::nearbyint(v);
  if (std::isnan(r)) return 0;
  if (r >= 9223372036854775808.0f) return std::numeric_limits<int64_t>::max();
  if (r < -9223372036854775808.0f) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}
