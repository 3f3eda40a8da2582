/*
 * Builds reward texts in two layers: the entry builders colour a name and may add a count, and the
 * list builders join the entries. RewardShow joins through AddEntry, so its text begins without a
 * separator, while MixEntries puts one before each entry, so its result can be appended to a text.
 */
#include "framework/ui/StringUtil.h"

#include "framework/economy/GoodsVo.h"

std::string StringUtil::GoodsEntry(const std::string& name, int64_t num, std::string_view times) {
  std::string text = ColorUtil::SetTextStrColor(name, COLOR_TYPE::green);
  if (!times.empty()) text += std::string(times) + std::to_string(num);
  return text;
}

std::string StringUtil::EquipEntry(const std::string& name, COLOR_TYPE color) {
  return ColorUtil::SetTextStrColor(name, color);
}

std::string StringUtil::MixEntry(const MixVo& entry, std::string_view times) {
  // An entry holding both an item and goods is written as the item.
  if (entry.evo) return EquipEntry(entry.Name(), static_cast<COLOR_TYPE>(entry.evo->color));
  if (entry.gvo) return GoodsEntry(entry.Name(), entry.gvo->num, times);
  return {};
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
  // A null between A and B gives "A，，B"; a leading null leaves no trace.
  for (const auto& entry : list) AddEntry(text, entry ? MixEntry(*entry) : std::string());
  return text;
}

std::string StringUtil::MixEntries(const std::vector<std::shared_ptr<MixVo>>& list, std::string_view times) {
  std::string text;
  for (const auto& entry : list)
    if (entry && (entry->evo || entry->gvo)) text += "，" + MixEntry(*entry, times);
  return text;
}
