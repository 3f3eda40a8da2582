#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "framework/data/ConfigData.h"
#include "growth/stones/AtkStoneModel.h"
#include "growth/stones/DefStoneModel.h"
#include "growth/stones/GbadgeModel.h"

TEST(Gbadge, StatsFromThePowerOfItsRow) {
  const struct {
    int32_t pow, atk, def;
    int64_t mhp;
  } cases[] = {{1200, 200, 350, 3500}, {1000, 167, 292, 2917}, {12, 2, 3, 35}};
  for (const auto& c : cases) {
    ConfigData::gbadgeDic.Clear();
    Base_gbadge row;
    row.pow = c.pow;
    ConfigData::gbadgeDic.Add(1, std::make_shared<const Base_gbadge>(row));
    ConfigData::gbadgeDic.Add(0, std::make_shared<const Base_gbadge>(row));
    GbadgeVo badge(1);
    EXPECT_EQ(badge.atk, c.atk) << c.pow;
    EXPECT_EQ(badge.def, c.def) << c.pow << " (the 32-bit quotient for pow 12 is just below 3.5)";
    EXPECT_EQ(badge.mhp, c.mhp) << c.pow;
    GbadgeVo none(0);
    EXPECT_EQ(none.atk + none.def + none.mhp, 0) << "level 0 adds nothing, whatever its row";
  }
  GbadgeVo missing(7);
  ASSERT_NE(missing.basic, nullptr);
  EXPECT_EQ(missing.atk, 0);
}

TEST(Stones, LevelRows) {
  auto row = [](int32_t type, int32_t level, int32_t atk) {
    Base_atkStone r;
    r.type = type;
    r.level = level;
    r.atk = atk;
    return std::make_shared<const Base_atkStone>(r);
  };
  ConfigData::atkStoneDic.GetOrAdd(2) = {row(2, 0, 0), row(2, 1, 15), row(2, 1, 99)};
  EXPECT_EQ(AtkStoneVo(2, 1).basic->atk, 15) << "the first row of the level";
  EXPECT_EQ(AtkStoneVo(2, 5).basic, nullptr) << "none when the type has rows but not this level";
  ASSERT_NE(AtkStoneVo(3, 0).basic, nullptr) << "an empty row for a type without rows";

  DefStoneVo def(4);
  ASSERT_NE(def.basic, nullptr);
  EXPECT_EQ(DefStoneModel::GetBasic(4, false), nullptr);
}
