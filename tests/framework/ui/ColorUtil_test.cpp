/*
 * Checks the colours used in rich text: an item quality as a hex string and as the same value in a
 * number, text wrapped in a colour tag, and the colour for a level. Each lookup is also tried past
 * the ends of its table, where a quality falls back to white and a level takes the nearest end's
 * colour.
 */
#include "framework/ui/ColorUtil.h"

#include <gtest/gtest.h>

#include "engine/Widgets.h"

namespace {

// Lets the tables pass raw integers such as -1 and 9 where the functions take the enum.
COLOR_TYPE C(int v) { return static_cast<COLOR_TYPE>(v); }

TEST(ColorUtil, QualityColoursAsTextAndNumber) {
  struct Row {
    int type;
    const char* text;
    uint32_t number;
  } rows[] = {
      {0, "#ffffff", 0xFFFFFF}, {1, "#00ff00", 0x00FF00}, {2, "#00a2ff", 0x00A2FF},
      {3, "#ff00ff", 0xFF00FF}, {4, "#ffba00", 0xFFBA00}, {5, "#ff0000", 0xFF0000},
      {6, "#ff99ff", 0xFF99FF}, {7, "#ffffff", 0xFFFFFF}, {-1, "#ffffff", 0xFFFFFF},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ColorUtil::GetColorStr(C(r.type)), r.text) << r.type;
    EXPECT_EQ(ColorUtil::GetColor(C(r.type)), r.number) << r.type;
  }
}

TEST(ColorUtil, SetTextStrColorWrapsInTheTagTheTextWidgetReads) {
  std::string s = ColorUtil::SetTextStrColor("abc", COLOR_TYPE::red);
  EXPECT_EQ(s, "<color=#ff0000>abc</color>");
  EXPECT_EQ(engine::Text::StripTags(s), "abc");
  // Empty text still gets a complete tag pair.
  EXPECT_EQ(ColorUtil::SetTextStrColor("", C(9)), "<color=#ffffff></color>");
  EXPECT_EQ(engine::Text::StripTags(ColorUtil::SetTextStrColor("金币", COLOR_TYPE::orange)), "金币");
}

TEST(ColorUtil, PkLvColorByLevel) {
  struct Row {
    int level;
    const char* text;
  } rows[] = {{-1, "#ffffff"}, {0, "#ffffff"}, {1, "#ffffff"}, {2, "#00ff00"}, {3, "#00a2ff"},
              {4, "#ff00ff"},  {5, "#ffba00"}, {6, "#ffff00"}, {7, "#ff0000"}, {100, "#ff0000"}};
  for (const Row& r : rows) EXPECT_EQ(ColorUtil::PkLvColor(r.level), r.text) << r.level;
}

}  // namespace
