/*
 * Checks the arithmetic of a stat block: resetting, adding, wrapping at the field width and access
 * by stat index. Most tests use Base_equip, whose schema lets Fields read the whole block by
 * column name, so a change to a wrong field shows up as well as a missing one. Numbered gives the
 * fields distinct values for the same reason. The cut_hp field is the exception throughout:
 * resetting and adding leave it alone, and no index reaches it.
 */
#include "framework/data/BasePro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/data/BaseRows.h"

namespace {

// Every field of a block by name, read through the stat columns of a stat-block row schema.
std::vector<std::pair<std::string, int64_t>> Fields(const Base_equip& row) {
  std::vector<std::pair<std::string, int64_t>> out;
  for (std::string_view name : BasePro::kFieldNames) {
    const ColumnDesc* c = Base_equip::Schema().Find(name);
    void* f = c->field(const_cast<Base_equip*>(&row));
    // Widened to 64 bits so that fields of both widths compare in one list.
    int64_t v = c->kind == ColKind::Int64 ? *static_cast<int64_t*>(f) : *static_cast<int32_t*>(f);
    out.emplace_back(std::string(name), v);
  }
  return out;
}

// A block whose field i (in field order) holds i + 1.
Base_equip Numbered() {
  Base_equip b;
  int32_t i = 1;
// Expands to one assignment per field, in the order of the field list, so cut_hp, the fourth, gets
// 4.
#define NUMBER_FIELD(type, name) b.name = i++;
  IDLERPG_BASEPRO_FIELDS(NUMBER_FIELD)
#undef NUMBER_FIELD
  return b;
}

TEST(BasePro, ResetKeepsCutHpAndZeroesEverythingElse) {
  Base_equip b = Numbered();
  b.cut_hp = 500;
  b.ResetValue();
  for (auto& [name, v] : Fields(b)) EXPECT_EQ(v, name == "cut_hp" ? 500 : 0) << name;
}

TEST(BasePro, AddValueAddsEveryFieldButCutHp) {
  Base_equip total;
  total.cut_hp = 7;
  Base_equip b = Numbered();
  b.cut_hp = 500;
  total.AddValue(b);
  // Adding a null block is allowed and changes nothing.
  total.AddValue(nullptr);
  auto fields = Fields(total);
  for (size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i].second, fields[i].first == "cut_hp" ? 7 : static_cast<int64_t>(i + 1)) << fields[i].first;

  // A block added to itself doubles, cut_hp aside.
  Base_equip self = Numbered();
  // Source and target are one object here, so each field must be read before it is overwritten;
  // cut_hp keeps its 4.
  self.AddValue(self);
  fields = Fields(self);
  for (size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i].second, fields[i].first == "cut_hp" ? 4 : static_cast<int64_t>(2 * (i + 1))) << fields[i].first;
}

// Sums wrap in two's complement: 2147483647 + 1 gives -2147483648, and 2 + 2147483647 gives
// -2147483647. Plain signed addition would be undefined behaviour at these values.
TEST(BasePro, AddValueWrapsAtTheFieldWidth) {
  BasePro a, b;
  a.atk = std::numeric_limits<int32_t>::max();
  b.atk = 1;
  a.mhp = std::numeric_limits<int64_t>::max();
  b.mhp = 1;
  b.def = std::numeric_limits<int32_t>::max();  // 32-bit field: no carry into 64 bits
  a.def = 2;
  a.AddValue(b);
  EXPECT_EQ(a.atk, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(a.mhp, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(a.def, std::numeric_limits<int32_t>::min() + 1);
}

// Indices run from 1 to 18 and skip cut_hp, so from the fourth field on they no longer match field
// positions: index 4 is dge.
TEST(BasePro, StatIndexNamesFieldsInOrderWithoutCutHp) {
  const char* expected[] = {"atk",      "def",      "mhp",      "dge",    "hit",      "crit",
                            "ten",      "crit_atk", "crit_def", "dizzy",  "im_dizzy", "hurt_add",
                            "hurt_rec", "atk_per",  "def_per",  "hp_per", "hp_res",   "hurt_boss"};
  for (int32_t t = 1; t <= 18; ++t) {
    Base_equip b;
    ASSERT_TRUE(b.SetPro(t, 77));
    for (auto& [name, v] : Fields(b)) EXPECT_EQ(v, name == expected[t - 1] ? 77 : 0) << "type " << t << " " << name;
    EXPECT_EQ(b.GetPro(t), 77);
  }
  EXPECT_EQ(static_cast<int32_t>(PTYPE::hurt_boss), 18);

  Base_equip b = Numbered();
  Base_equip before = b;
  // Values just outside the range on both sides: SetPro refuses them and leaves the block as it
  // was, GetPro answers 0.
  for (int32_t t : {0, -1, 19, 1000}) {
    EXPECT_FALSE(b.SetPro(t, 5));
    EXPECT_EQ(b.GetPro(t), 0);
  }
  EXPECT_EQ(Fields(b), Fields(before));

  // mhp takes 64-bit values through the index.
  b.mhp = int64_t{1} << 40;
  EXPECT_EQ(b.GetPro(PTYPE::mhp), int64_t{1} << 40);
}

}  // namespace
