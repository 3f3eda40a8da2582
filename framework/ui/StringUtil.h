#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/ColorUtil.h"

class GoodsVo;
class MixVo;

// One-line texts of reward lists: entries joined by "，".
//
// The two list forms (a list of goods stacks and a list of reward entries) are built from the
// pieces below; each adds, per entry in order, AddEntry with GoodsEntry(goods name, count) for a
// goods stack, EquipEntry(item name, item colour) for an equipment item, and the empty text for
// an entry with neither (whose separator is still added).
class StringUtil {
 public:
  static std::string RewardShow(const std::vector<std::shared_ptr<GoodsVo>>& list);
  static std::string RewardShow(const std::vector<std::shared_ptr<MixVo>>& list);

  // The goods' name in green, " × ", U+FE0F, then the count.
  static std::string GoodsEntry(const std::string& name, int64_t num);
  // The item's name in its colour.
  static std::string EquipEntry(const std::string& name, COLOR_TYPE color);
  // Appends "，" when the text is not empty yet, then the entry.
  static void AddEntry(std::string& text, const std::string& entry);
};
