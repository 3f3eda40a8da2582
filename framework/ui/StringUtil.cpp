#include "framework/ui/StringUtil.h"

#include "framework/economy/GoodsVo.h"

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

std::string StringUtil::RewardShow(const std::vector<std::shared_ptr<GoodsVo>>& list) {
  std::string text;
  for (const auto& vo : list) {
    if (!vo) continue;
    AddEntry(text, GoodsEntry(vo->basic ? vo->basic->name : std::string(), vo->num));
  }
  return text;
}

std::string StringUtil::RewardShow(const std::vector<std::shared_ptr<MixVo>>& list) {
  std::string text;
  for (const auto& entry : list) {
    if (entry && entry->evo) AddEntry(text, EquipEntry(entry->Name(), static_cast<COLOR_TYPE>(entry->evo->color)));
    else if (entry && entry->gvo) AddEntry(text, GoodsEntry(entry->Name(), entry->gvo->num));
    else AddEntry(text, "");
  }
  return text;
}
