#pragma once
#include <cstdint>
#include <limits>
#include <type_traits>

// Checked arithmetic for amounts that pay or cost.
namespace amount {

// held + n for a gain n: a negative gain adds nothing and the sum stops at the type's limit.
template <class T, class N>
constexpr T Gain(T held, N n) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T> && std::is_integral_v<N>);
  if (n <= 0) return held;
  T sum;
  if (__builtin_add_overflow(held, n, &sum)) return std::numeric_limits<T>::max();
  return sum;
}

// a × b of two counts in 64 bits: 0 unless both are positive, stopping at the 64-bit limit.
constexpr int64_t Product(int64_t a, int64_t b) {
  if (a <= 0 || b <= 0) return 0;
  int64_t p;
  if (__builtin_mul_overflow(a, b, &p)) return std::numeric_limits<int64_t>::max();
  return p;
}

}  // namespace amount
