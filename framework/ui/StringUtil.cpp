#include "framework/ui/StringUtil.h"

std::string StringUtil::GoodsEntry(const std::string& name, int64_t num) {
  // A variation selector (U+FE0F) stands between the blank and the count.
  return ColorUtil::SetTextStrColor(name, COLOR_TYPE::green) + " × \xEF\xB8\x8F" + std::to_string(num);
}

std::string StringUtil::EquipEntry(const std::string& name, COLOR_TYPE color) {
  return ColorUtil::SetTextStrColor(name, color);
}

void StringUtil::AddEntry(std::string& text, const std::string& entry) {
  if (!text.empty()) text += "，";
  text += entry;
}
