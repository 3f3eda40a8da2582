#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/ColorUtil.h"

class GoodsVo;
class MixVo;

// The texts of reward lists, one builder for every screen that names rewards.
//
// An entry is the item's name in its colour for an equipment item, the goods' name in green
// with a sign and the count for a goods stack, and the empty text for an entry with neither.
class StringUtil {
 public:
  // What stands between a goods' name and its count: in one-line texts a blank, "×", a blank and
  // a variation selector (U+FE0F); in toasts the same with "✖"; kNoCount writes the name alone.
  static constexpr std::string_view kTextTimes = " \xC3\x97 \xEF\xB8\x8F";
  static constexpr std::string_view kToastTimes = " \xE2\x9C\x96 \xEF\xB8\x8F";
  static constexpr std::string_view kNoCount = "";

  // One-line texts: entries joined by "，"; a null or empty entry of a reward list adds nothing
  // but its separator, once the text has begun.
  static std::string RewardShow(const std::vector<std::shared_ptr<GoodsVo>>& list);
  static std::string RewardShow(const std::vector<std::shared_ptr<MixVo>>& list);
  // "，" before each entry that has an item or goods, in order; the others are left out.
  static std::string MixEntries(const std::vector<std::shared_ptr<MixVo>>& list, std::string_view times);

  // The goods' name in green, then times and the count (the name alone for kNoCount).
  static std::string GoodsEntry(const std::string& name, int64_t num, std::string_view times = kTextTimes);
  // The item's name in its colour.
  static std::string EquipEntry(const std::string& name, COLOR_TYPE color);
  // The entry of one reward.
  static std::string MixEntry(const MixVo& entry, std::string_view times = kTextTimes);
  // Appends "，" when the text is not empty yet, then the entry.
  static void AddEntry(std::string& text, const std::string& entry);
};
