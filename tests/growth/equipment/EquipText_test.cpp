/*
 * Pins down the exact texts built for equipment and forge values. Rows go into the shared
 * ConfigData tables first; an EquipVo is then built on the row's id, given its colour or star, and
 * calculated before its text is read. Forge rows are instead attached directly to a ForgeVo.
 * Percent stats are stored in hundredths of a percent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "growth/equipment/EquipVo.h"
#include "growth/forge/ForgeModel.h"

namespace {

const std::string kPurpleEmpty = "<color=#ff00ff></color>";
const std::string kRedEmpty = "<color=#ff0000></color>";

// The row is copied into the table, so a caller can go on editing its own and pass it again under
// a new typeid_. Colour is set before Calculate because the stats depend on it: atk 100 becomes
// 293 at colour 4.
std::shared_ptr<EquipVo> Item(const Base_equip& row, int32_t color) {
  ConfigData::equipDic.Add(row.typeid_, std::make_shared<const Base_equip>(row));
  auto vo = std::make_shared<EquipVo>(row.typeid_, EQUIP_POS::bag);
  vo->color = color;
  vo->Calculate();
  return vo;
}

Enchant Extra(int32_t type, int32_t value, int32_t flow) {
  Enchant e;
  e.SetValue(type, value, flow);
  return e;
}

TEST(EquipText, SlotAndQualityNames) {
  const std::vector<std::string> slots = {"通用", "武器", "项链", "手套", "戒指",
                                          "头盔", "衣服", "腰带", "鞋子", "通用"};
  // Slots 1 to 8 have their own names; 0, 9 and -1 fall back to the general one.
  for (int32_t t = 0; t <= 9; ++t) EXPECT_EQ(EquipVo::TypeName(t), slots[static_cast<size_t>(t)]) << t;
  EXPECT_EQ(EquipVo::TypeName(-1), "通用");
  const std::vector<std::string> qualities = {"普通", "绿色", "蓝色", "紫色", "橙色", "红色", "普通"};
  for (int32_t c = 0; c <= 6; ++c) EXPECT_EQ(EquipVo::QualityName(c), qualities[static_cast<size_t>(c)]) << c;
}

TEST(EquipText, BaseAttributesAreTheScaledRowStatsAndTheColourTagsStayWhenNoPercentStat) {
  Base_equip row;
  row.typeid_ = 110001;
  row.atk = 100;
  row.def = 50;
  row.mhp = 1000;
  auto orange = Item(row, 4);  // 2.93: 293, 146 (146.5 to even), 2930
  EXPECT_EQ(orange->GetAttrString("    "),
            "    攻击:  293\n    防御:  146\n    生命:  2930" + kPurpleEmpty + kRedEmpty);
  EXPECT_EQ(orange->GetAttrString(), "攻击:  293\n防御:  146\n生命:  2930" + kPurpleEmpty + kRedEmpty);

  row.typeid_ = 110002;
  row.atk = 0;
  row.mhp = 0;
  EXPECT_EQ(Item(row, 0)->GetAttrString("  "), "  防御:  50" + kPurpleEmpty + kRedEmpty) << "a zero stat has no line";
  row.typeid_ = 110003;
  row.def = 0;
  EXPECT_EQ(Item(row, 0)->GetAttrString(), kPurpleEmpty + kRedEmpty);
}

TEST(EquipText, PercentStatsOfTheRowInPurpleAndOfTheStarRowInRed) {
  Base_star star;
  star.type = 1;
  star.star = 3;
  star.crit_atk = 5050;
  // Keyed by type and star, so a row of type 1 with SetStar(3) finds this entry. The star must be
  // set before Calculate, so Item, which calculates at once, does not fit here.
  ConfigData::starDic.Add(PairKey{1, 3}, std::make_shared<const Base_star>(star));
  Base_equip row;
  row.typeid_ = 120001;
  row.type = 1;
  row.atk = 10;
  row.atk_per = 350;
  row.crit = 199;
  ConfigData::equipDic.Add(row.typeid_, std::make_shared<const Base_equip>(row));
  auto vo = std::make_shared<EquipVo>(row.typeid_, EQUIP_POS::bag);
  vo->SetStar(3);
  vo->Calculate();
  // Hundredths are cut off, not rounded: 350 gives 3%, 199 gives 1% and 5050 gives 50%. The
  // percent lines bring their own leading break, which therefore sits inside the colour tag.
  EXPECT_EQ(vo->GetAttrString("  "),
            "  攻击:  10"
            "<color=#ff00ff>\n  攻击: +3%\n  暴击: +1%</color>"
            "<color=#ff0000>\n  暴击伤害: 50%</color>");
}

TEST(EquipText, PercentLinesInTheirOwnOrderWithWholePercents) {
  BasePro p;
  // Set in field order; the text has its own order (hit before dodge).
  p.dge = 100;
  p.hit = 200;
  p.crit = 300;
  p.ten = 400;
  p.crit_atk = 550;
  p.crit_def = 99;  // 0 % still has its line
  p.atk_per = 1000;
  p.def_per = 1100;
  p.hp_per = 1299;
  p.hurt_add = 500;  // not a percent line
  EXPECT_EQ(EquipVo::GetPerStr(p, "-"),
            "\n-攻击: +10%\n-防御: +11%\n-生命: +12%\n-命中: +2%\n-闪避: +1%\n-暴击: +3%\n-抗暴: +4%\n"
            "-暴击伤害: 5%\n-暴伤减免: 0%");
  EXPECT_EQ(EquipVo::GetPerStr(BasePro(), "-"), "");
  BasePro negative;
  // A negative stat is left out just like a zero one.
  negative.crit = -300;
  EXPECT_EQ(EquipVo::GetPerStr(negative, ""), "");
}

TEST(EquipText, ExtraAttributesWithGradeWordsByRollPercent) {
  Base_equip row;
  row.typeid_ = 130001;
  auto vo = Item(row, 0);
  // The flow values sit on the edges of the grades: 79 has no word, 80 to 99 share one, 100 to 119
  // the next, and 120 and up the highest. Types 1 to 3 are flat amounts; the others here are
  // percents cut to whole numbers, so 750 reads 7%.
  const struct {
    int32_t type, value, flow;
    std::string line;
  } cases[] = {
      {1, 9, 120, "    卓越 (攻击 +9)"},
      {14, 300, 95, "    优秀 (攻击 +3%)"},
      {2, 4, 79, "    (防御 +4)"},
      {3, 88, 80, "    优秀 (生命 +88)"},
      {4, 250, 99, "    优秀 (闪避 +2%)"},
      {8, 750, 100, "    完美 (暴击伤害 +7%)"},
      {9, 500, 119, "    完美 (暴伤减免 +5%)"},
      {13, 99, 121, "    卓越 (受伤减免 +0%)"},
      {17, 100, 100, "    完美 (生命恢复 +1%)"},
  };
  for (const auto& c : cases) {
    vo->enchatList = {Extra(c.type, c.value, c.flow)};
    EXPECT_EQ(vo->GetEnchantString("    "), c.line) << c.type << " " << c.flow;
  }
  // The first entry is followed by a break, but type 18 is not, so the third entry's indent comes
  // straight after the 18.
  vo->enchatList = {Extra(1, 9, 120), Extra(18, 5, 120), Extra(16, 200, 80)};
  EXPECT_EQ(vo->GetEnchantString("  "), "  卓越 (攻击 +9)\n18  优秀 (生命 +2%)")
      << "an unknown type leaves only its number, without indent or line break";
  vo->enchatList = {Extra(5, 100, 80), Extra(0, 0, 0)};
  EXPECT_EQ(vo->GetEnchantString(""), "优秀 (命中 +1%)\n0");
  vo->enchatList.clear();
  EXPECT_EQ(vo->GetEnchantString("  "), "");
}

TEST(EquipText, ForgeLinesOfTheRowsInForce) {
  ForgeVo f;
  Base_stren stren;
  stren.atk = 10;
  stren.mhp = 300;
  f.base_stren = std::make_shared<const Base_stren>(stren);
  Base_gem gem;
  gem.def = 7;
  f.base_gem = std::make_shared<const Base_gem>(gem);
  Base_refine refine;
  refine.atk = 1;
  refine.def = 2;
  refine.mhp = 3;
  f.base_refine = std::make_shared<const Base_refine>(refine);
  EXPECT_EQ(f.GetStrenString("    "), "    攻击  10\n    生命  300");
  EXPECT_EQ(f.GetGemString("    "), "    防御  7");
  EXPECT_EQ(f.GetRefineString(""), "攻击  1\n防御  2\n生命  3");

  Base_soul soul;
  soul.def = 40;
  soul.mhp = 5000000000;  // 64-bit life
  soul.atk_per = 150;
  soul.hit = 200;
  soul.dge = 5;
  soul.ten = 1234;
  soul.crit_atk = 900;  // not a soul line
  f.base_soul = std::make_shared<const Base_soul>(soul);
  // Unlike GetPerStr, this text keeps the hundredths and drops trailing zeros: 150 gives 1.5%, 200
  // gives 2% and 5 gives 0.05%.
  EXPECT_EQ(f.GetSoulString("  "),
            "  防御  40\n  生命  5000000000\n  攻击  +1.5%\n  命中  +2%\n  闪避  +0.05%\n  抗暴  +12.34%");

  // With no rows attached the texts are empty, without even the indent.
  const ForgeVo fresh;
  EXPECT_EQ(fresh.GetStrenString("    "), "");
  EXPECT_EQ(fresh.GetGemString("    "), "");
  EXPECT_EQ(fresh.GetRefineString("    "), "");
  EXPECT_EQ(fresh.GetSoulString("    "), "");
}

}  // namespace
