#pragma once
#include <cstdint>
#include <string>

// Short texts for numbers.
class NumberUtil {
 public:
  // Amounts: above 10^8 in "亿", above 10^4 in "万", with at most one decimal; else plain.
  static std::string Wan(int64_t value);
  // Life: whole "亿" above 10^9, "百万" above 10^8, "万" above 10^6; else plain.
  static std::string HpStr(int64_t value);
  // Whole "G" from 10^10 + 1, "M" from 10^7 + 1, "K" from 10^4 + 1; else plain.
  static std::string KMG(int64_t value);
  // "一" to "二十" for 1 to 20; any other value as plain digits.
  static std::string CnNumber(int32_t value);
  // Thousands separated by commas ("1,234,567"); 0 gives the empty text.
  static std::string Thousands(int64_t value);
};
