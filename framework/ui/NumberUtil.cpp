#include "framework/ui/NumberUtil.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// A positive quotient as "#.#": the float's 7-significant-digit decimal form, rounded to one
// decimal half away from zero, a zero decimal dropped. Rounding the 7-digit form (and not the
// float's exact value) makes 1.15f, stored as 1.1499999..., come out as 1.2.
std::string OneDecimal(float q) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(q));
  // buf is "d.dddddde+XX": seven digits and a decimal exponent.
  int64_t mantissa = buf[0] - '0';
  for (int i = 2; i < 8; ++i) mantissa = mantissa * 10 + (buf[i] - '0');
  int exp = std::atoi(buf + 9);
  // Tenths: mantissa × 10^(exp − 5).
  int64_t tenths = mantissa;
  if (exp >= 5) {
    for (int i = 5; i < exp; ++i) tenths *= 10;
  } else {
    int64_t div = 1;
    for (int i = exp; i < 5; ++i) div *= 10;
    tenths = (mantissa + div / 2) / div;
  }
  std::string out = std::to_string(tenths / 10);
  if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
  return out;
}

}  // namespace

std::string NumberUtil::Wan(int64_t value) {
  if (value > 100000000) return OneDecimal(static_cast<float>(value) / 100000000.0f) + "亿";
  if (value > 10000) return OneDecimal(static_cast<float>(value) / 10000.0f) + "万";
  return std::to_string(value);
}

std::string NumberUtil::HpStr(int64_t value) {
  if (value > 1000000000) return std::to_string(value / 100000000) + "亿";
  if (value > 100000000) return std::to_string(value / 1000000) + "百万";
  if (value > 1000000) return std::to_string(value / 10000) + "万";
  return std::to_string(value);
}

std::string NumberUtil::KMG(int64_t value) {
  if (value >= 10000000001) return std::to_string(value / 1000000000) + "G";
  if (value >= 10000001) return std::to_string(value / 1000000) + "M";
  if (value >= 10001) return std::to_string(value / 1000) + "K";
  return std::to_string(value);
}

std::string NumberUtil::CnNumber(int32_t value) {
  static constexpr std::array<const char*, 20> kWords = {"一",   "二",   "三",   "四",   "五",   "六",   "七",
                                                         "八",   "九",   "十",   "十一", "十二", "十三", "十四",
                                                         "十五", "十六", "十七", "十八", "十九", "二十"};
  if (value >= 1 && value <= 20) return kWords[static_cast<size_t>(value - 1)];
  return std::to_string(value);
}

std::string NumberUtil::Thousands(int64_t value) {
  if (value == 0) return {};
  // The magnitude in unsigned arithmetic, so that the lowest 64-bit value has one too.
  uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(mag);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}
