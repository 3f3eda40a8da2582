#pragma once
#include <cstdint>
#include <string>

// The quality colour of an item, a reward or a text.
enum class COLOR_TYPE : int32_t {
  white = 0,
  green = 1,
  blue = 2,
  purple = 3,
  orange = 4,
  red = 5,
  pink = 6,
};

class ColorUtil {
 public:
  // 0xRRGGBB; white for any value outside green to pink.
  static uint32_t GetColor(COLOR_TYPE colorType);
  // "#rrggbb" in lower case; "#ffffff" for any value outside green to pink.
  static std::string GetColorStr(COLOR_TYPE colorType);
  // str in the rich-text colour tag of the colour: <color=#rrggbb>str</color>.
  static std::string SetTextStrColor(const std::string& str, COLOR_TYPE colorType);
  static std::string PkLvColor(int32_t level);
};
