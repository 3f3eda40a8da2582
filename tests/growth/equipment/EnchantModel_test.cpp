/*
 * Checks how extra attributes are rolled for equipment, with a scripted random source that hands
 * out chosen draws and logs their order. Single rolls come first, through OneData and SpeValue,
 * then the lists that MakeData and MakeDataNew build from them. The order of draws is asserted as
 * well as the results, so a change that draws the same numbers in another order fails here. The
 * last test adds a seeded generator to check the list rules over many rolls.
 */
#include "growth/equipment/EnchantModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "framework/data/ConfigData.h"
#include "tests/support/TestSupport.h"

namespace {

// The rate is in ten-thousandths: 10000 leaves a roll whole and 5000 halves it, as the LevelRate
// check below shows.
void AddEnchantRow(int32_t level, int32_t rate) {
  Base_enchant row;
  row.level = level;
  row.rate = rate;
  ConfigData::enchantDic.Add(level, std::make_shared<const Base_enchant>(row));
}

std::vector<int32_t> Types(const EnchantList& list) {
  std::vector<int32_t> types;
  for (const Enchant& e : list) types.push_back(e.type);
  return types;
}

TEST(EnchantModel, FlatRollsFollowLevelColourAndRoll) {
  AddEnchantRow(1, 10000);
  AddEnchantRow(2, 5000);
  auto& rnd = testsupport::UseScriptedRandom();
  const struct {
    int32_t color, level;
    float draw;
    int32_t atk, def, mhp, flow;
  } cases[] = {
      {4, 1, 0.8f, 9, 4, 88, 120},  // colour 4 and up roll at 1.2 whatever the draw
      {5, 1, 1.0f, 26, 13, 264, 120}, {1, 1, 1.0f, 3, 2, 31, 100},  // 1.5625 rounds to 2
      {0, 1, 1.0f, 2, 1, 25, 100},  // 2.5 rounds to even; 1.25 to 1
      {1, 1, 0.8f, 2, 1, 25, 80},  // 3.125 × 0.8 = 2.5 rounds to even
      {1, 2, 1.2f, 2, 1, 19, 120},  // half the level rate: 1.875, 0.9375, 18.75
      {4, 9, 1.2f, 0, 0, 0, 120},  // no enchant row: the flat rolls are 0
  };
  // Defence starts at half the attack figure and life at ten times it. Colour 1 at level 1 has
  // 3.125, 1.5625 and 31.25; a draw of 0.8 makes them 2.5, 1.25 and 25, stored as 2, 1 and 25. The
  // flow is the draw as a percentage, here 80.
  for (const auto& c : cases) {
    for (int32_t type = 1; type <= 3; ++type) {
      rnd.floats = {c.draw};
      const Enchant e = EnchantModel::OneData(type, c.color, c.level);
      const int32_t want = type == 1 ? c.atk : type == 2 ? c.def : c.mhp;
      EXPECT_EQ(e.type, type);
      EXPECT_EQ(e.value, want) << "colour " << c.color << " level " << c.level << " type " << type;
      EXPECT_EQ(e.flow, c.flow) << "colour " << c.color << " draw " << c.draw;
      EXPECT_EQ(e.GetPro(type), want) << "the stat block holds the value";
    }
  }
  EXPECT_FLOAT_EQ(EnchantModel::LevelRate(2), 0.5f);
  EXPECT_EQ(EnchantModel::LevelRate(9), 0.0f);
  // The flag decides what a missing row gives: an object that can be read without a check, or
  // null.
  EXPECT_NE(EnchantModel::GetBasic(9, true), nullptr);
  EXPECT_EQ(EnchantModel::GetBasic(9, false), nullptr);
}

TEST(EnchantModel, RateRollsDrawTheirValueAfterTheRoll) {
  auto& rnd = testsupport::UseScriptedRandom();
  const struct {
    int32_t type, color, drawn, value;
  } cases[] = {
      {6, 4, 3, 300},  // crit: the drawn whole number × 100
      {8, 4, 3, 750},  // critical damage and its reduction × 2.5
      {9, 1, 1, 250}, {14, 6, 6, 600}, {5, 0, 2, 0},  // colour 0 has no range: 0 and no value draw
  };
  for (const auto& c : cases) {
    rnd.ints = {c.drawn};
    rnd.floats = {1.0f};
    // The order log holds one letter per draw, f for a float and i for an int, and has to be
    // emptied before each case or the letters of the last one would still be in it.
    rnd.order.clear();
    const Enchant e = EnchantModel::OneData(c.type, c.color, 1);
    EXPECT_EQ(e.value, c.value) << c.type << "/" << c.color;
    EXPECT_EQ(e.GetPro(c.type), c.value);
    EXPECT_EQ(rnd.order, c.color == 0 ? "f" : "fi") << "the roll first, then the value";
  }

  // The ranges asked of the source, whole numbers from lo to hi both possible.
  struct Recorder : engine::RandomSource {
    std::vector<std::pair<int32_t, int32_t>> asked;
    int32_t Range(int32_t lo, int32_t hi) override {
      asked.emplace_back(lo, hi);
      // The upper bound is exclusive, so hi - 1 is the largest number the caller can get.
      return hi - 1;
    }
    float RangeF(float lo, float) override { return lo; }
  };
  auto owned = std::make_unique<Recorder>();
  // The raw pointer has to be taken before the move empties owned. The random module owns the
  // recorder from then on, so rec is read only until the source is replaced at the end of the
  // test.
  Recorder* rec = owned.get();
  engine::Random::SetSource(std::move(owned));
  std::vector<int32_t> values;
  for (int32_t color = 0; color <= 7; ++color) values.push_back(EnchantModel::SpeValue(color));
  EXPECT_EQ(values, (std::vector<int32_t>{0, 200, 300, 300, 400, 500, 600, 0}));
  // Six ranges for eight colours: 0 and 7 ask for nothing and give 0. Colour 4 asks for {2, 5},
  // the recorder answers 4, and the value is 400.
  EXPECT_EQ(rec->asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 4}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}));
  engine::Random::SetSource(nullptr);
}

TEST(EnchantModel, EquipmentRollsOneFlatTypePerColourStep) {
  AddEnchantRow(1, 10000);
  auto& rnd = testsupport::UseScriptedRandom();
  EXPECT_TRUE(EnchantModel::MakeData(1, 0, 1).empty());

  rnd.ints = {2};  // the last of 1, 2, 3
  rnd.order.clear();
  EXPECT_EQ(Types(EnchantModel::MakeData(1, 1, 1)), (std::vector<int32_t>{3}));
  EXPECT_EQ(rnd.order, "if") << "the pool index, then the roll";

  rnd.ints = {1, 0};  // 2, then 1 of the remaining 1, 3
  EXPECT_EQ(Types(EnchantModel::MakeData(5, 2, 1)), (std::vector<int32_t>{1, 2})) << "sorted by type";

  // Each pick leaves the pool, so the indexes must shrink with it: 2, 1, 0 take the last entry
  // each time, that is types 3, 2 and 1, which come back sorted.
  for (int32_t color : {3, 4, 5}) {
    rnd.ints = {2, 1, 0};
    rnd.order.clear();
    const EnchantList list = EnchantModel::MakeData(8, color, 1);
    EXPECT_EQ(Types(list), (std::vector<int32_t>{1, 2, 3})) << color;
    EXPECT_EQ(rnd.order, "ififif") << "the pool runs out after three";
  }
  // No float is scripted here because colour 4 rolls at 1.2 whatever is drawn. Index 0 three times
  // takes types 1, 2 and 3 in turn.
  rnd.ints = {0, 0, 0};
  const EnchantList orange = EnchantModel::MakeData(1, 4, 1);
  EXPECT_EQ(orange[0].value, 9);
  EXPECT_EQ(orange[1].value, 4);
  EXPECT_EQ(orange[2].value, 88);
}

TEST(EnchantModel, MysteryRollsSkipTheRatesTheSlotTypeMayNotHave) {
  auto& rnd = testsupport::UseScriptedRandom();
  // Colour 3: one flat type (index 1: defence), then two from the pool in which the remaining
  // flat types come first.
  rnd.ints = {1, 0, 1};
  rnd.order.clear();
  // Index 1 of 1, 2, 3 takes type 2. Index 0 of the new pool takes 1, and index 1 of what is left,
  // 3, 4, 7, ..., takes 4.
  EXPECT_EQ(Types(EnchantModel::MakeDataNew(5, 3, 1)), (std::vector<int32_t>{1, 2, 4}))
      << "slot types from 5: pool 1, 3, 4, 7, 8, ... without hit and critical";
  EXPECT_EQ(rnd.order,
            "if"
            "if"
            "ifi")
      << "only the rate type draws a value";
  rnd.ints = {1, 0, 1};
  EXPECT_EQ(Types(EnchantModel::MakeDataNew(2, 3, 1)), (std::vector<int32_t>{1, 2, 5}))
      << "slot types up to 4: pool 1, 3, 5, 6, 8, ... without dodge and critical resistance";
  rnd.ints = {0, 8};  // the last of 2, 3, 4, 7, 8, 9, 14, 15, 16
  rnd.order.clear();
  EXPECT_EQ(Types(EnchantModel::MakeDataNew(6, 2, 1)), (std::vector<int32_t>{1, 16}));
  EXPECT_EQ(rnd.order,
            "if"
            "ifi")
      << "a rate type draws its value after the roll";
  rnd.ints = {0};
  EXPECT_EQ(Types(EnchantModel::MakeDataNew(1, 1, 1)), (std::vector<int32_t>{1})) << "colour 1: 0 + 1";

  // Over many seeded rolls: the counts, distinct types, and never an excluded rate.
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(7));
  // 8 slots, 6 colours and 50 repeats make 2400 lists. The seed is fixed, so a failure comes back
  // on the next run.
  for (int32_t slot = 1; slot <= 8; ++slot) {
    const std::set<int32_t> barred = slot <= 4 ? std::set<int32_t>{4, 7} : std::set<int32_t>{5, 6};
    for (int32_t color = 1; color <= 6; ++color) {
      for (int n = 0; n < 50; ++n) {
        const std::vector<int32_t> types = Types(EnchantModel::MakeDataNew(slot, color, 1));
        ASSERT_EQ(types.size(), static_cast<size_t>(color));
        ASSERT_TRUE(std::is_sorted(types.begin(), types.end()));
        ASSERT_EQ(std::set<int32_t>(types.begin(), types.end()).size(), types.size()) << "distinct";
        const int flat = static_cast<int>(std::count_if(types.begin(), types.end(), [](int32_t t) { return t <= 3; }));
        // Half the colour, rounded down, is a lower bound and not the exact count, because flat
        // types left over can also come out of the second pool. Colour 6 takes 3 at the first
        // stage, which uses up all of them.
        ASSERT_GE(flat, color / 2);
        for (int32_t t : types) ASSERT_EQ(barred.count(t), 0u) << "slot " << slot << " rolled " << t;
        if (color == 6) {
          ASSERT_EQ(flat, 3) << "all of attack, defence and life";
        }
      }
    }
  }
  engine::Random::SetSource(nullptr);
}

}  // namespace
