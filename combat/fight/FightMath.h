#pragma once
#include <cstdint>
#include <limits>

// The fight's integer arithmetic: 64-bit results of products and quotients formed without
// overflow (in 128 bits) and brought back into 64 bits at the ends of the range.
namespace fightmath {

using Wide = __int128;

inline int64_t Sat(Wide v) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<int64_t>(v);
}

// a × b / c, multiplied first and divided last, truncating towards zero; 0 when c is 0.
inline int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  return Sat(Wide{a} * b / c);
}

inline int64_t Add(int64_t a, int64_t b) { return Sat(Wide{a} + b); }
inline int64_t Sub(int64_t a, int64_t b) { return Sat(Wide{a} - b); }

}  // namespace fightmath
