/*
 * Maps quality colours and levels to fixed colour values, without state. The numeric and the text
 * table hold the same colours separately, so a change to one has to be repeated in the other.
 */
#include "framework/ui/ColorUtil.h"

uint32_t ColorUtil::GetColor(COLOR_TYPE colorType) {
  switch (colorType) {
    case COLOR_TYPE::green: return 0x00FF00;
    case COLOR_TYPE::blue: return 0x00A2FF;
    case COLOR_TYPE::purple: return 0xFF00FF;
    case COLOR_TYPE::orange: return 0xFFBA00;
    case COLOR_TYPE::red: return 0xFF0000;
    case COLOR_TYPE::pink: return 0xFF99FF;
    default: return 0xFFFFFF;
  }
}

std::string ColorUtil::GetColorStr(COLOR_TYPE colorType) {
  switch (colorType) {
    case COLOR_TYPE::green: return "#00ff00";
    case COLOR_TYPE::blue: return "#00a2ff";
    case COLOR_TYPE::purple: return "#ff00ff";
    case COLOR_TYPE::orange: return "#ffba00";
    case COLOR_TYPE::red: return "#ff0000";
    case COLOR_TYPE::pink: return "#ff99ff";
    default: return "#ffffff";
  }
}

std::string ColorUtil::SetTextStrColor(const std::string& str, COLOR_TYPE colorType) {
  return "<color=" + GetColorStr(colorType) + ">" + str + "</color>";
}

// A scale of its own, not COLOR_TYPE: 1, 0 and negative levels are white, 4 gives "#ff00ff", 6 has
// a yellow found in neither table above, and 7 upwards is red.
std::string ColorUtil::PkLvColor(int32_t level) {
  if (level < 2) return "#ffffff";
  switch (level) {
    case 2: return "#00ff00";
    case 3: return "#00a2ff";
    case 4: return "#ff00ff";
    case 5: return "#ffba00";
    case 6: return "#ffff00";
    default: return "#ff0000";
  }
}
