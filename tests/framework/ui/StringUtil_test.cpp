#include "framework/ui/StringUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtil, GoodsEntryIsTheGreenNameTimesTheCountWithAVariationSelector) {
  EXPECT_EQ(StringUtil::GoodsEntry("铁矿石", 3),
            "<color=#00ff00>铁矿石</color> × \xEF\xB8\x8F"
            "3");
  EXPECT_EQ(StringUtil::GoodsEntry("", 5000000000),
            "<color=#00ff00></color> × \xEF\xB8\x8F"
            "5000000000");
  // Toasts write the sign ✖; the fight's loot line writes no count.
  EXPECT_EQ(StringUtil::GoodsEntry("铁矿石", 3, StringUtil::kToastTimes),
            "<color=#00ff00>铁矿石</color> ✖ \xEF\xB8\x8F"
            "3");
  EXPECT_EQ(StringUtil::GoodsEntry("铁矿石", 3, StringUtil::kNoCount), "<color=#00ff00>铁矿石</color>");
}

TEST(StringUtil, EquipEntryIsTheNameInTheItemsColour) {
  EXPECT_EQ(StringUtil::EquipEntry("屠龙刀", COLOR_TYPE::orange), "<color=#ffba00>屠龙刀</color>");
  EXPECT_EQ(StringUtil::EquipEntry("布衣", static_cast<COLOR_TYPE>(12)), "<color=#ffffff>布衣</color>");
}

TEST(StringUtil, EntriesAreSeparatedOnlyOnceTheTextIsNotEmpty) {
  std::string text;
  StringUtil::AddEntry(text, "");  // an entry with nothing to show at the start adds nothing
  EXPECT_EQ(text, "");
  StringUtil::AddEntry(text, "a");
  StringUtil::AddEntry(text, "");  // later, its separator is still added
  StringUtil::AddEntry(text, "b");
  EXPECT_EQ(text, "a，，b");
}

}  // namespace
