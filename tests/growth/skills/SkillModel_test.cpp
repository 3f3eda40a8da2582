/*
 * Checks what a skill step costs, when it is refused, and how power and description texts are
 * computed. A SkillVo is built from an id and a level and holds the rows for them;
 * SkillModel::UpLevel then either takes the cost, moves the record up one level and raises
 * event_updateVo, or returns a refusal and leaves everything as it was. Gold, pages, the hero's
 * level and the toast list are global state, so the table-driven tests set what they depend on
 * again before every case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "growth/skills/SkillModel.h"
#include "tests/growth/skills/SkillFixture.h"

namespace {

// The gold price is read from the row of the level being reached: from 1 it is row 2's 1002, from
// 99 row 100's 1100. At 10, 20 and 90 the step takes pages and no gold.
TEST_F(SkillTest, EachLevelStepCostsGoldOrAtEveryTenthLevelGoods) {
  struct Case {
    int32_t from;
    int64_t gold, pages;
  };
  const Case cases[] = {
      {0, 100, 0},  // the row's price, though a level-1 row exists with g 1001
      {1, 1002, 0}, {9, 1010, 0}, {10, 0, 10}, {11, 1012, 0}, {20, 0, 15}, {90, 0, 50}, {99, 1100, 0},
  };
  std::vector<int32_t> raised;
  SkillModel::event_updateVo.Add([&](std::shared_ptr<SkillVo> s) { raised.push_back(s->lv); });
  for (const Case& c : cases) {
    // Both balances are refilled for each case, so the differences below are the cost of one step.
    Gold() = 1000000;
    SetPages(1000);
    raised.clear();
    auto skill = std::make_shared<SkillVo>(1, c.from);
    ASSERT_EQ(SkillModel::Ist().UpLevel(skill), UpResult::done) << "from " << c.from;
    EXPECT_EQ(skill->lv, c.from + 1);
    ASSERT_NE(skill->data, nullptr);
    EXPECT_EQ(skill->data->lv, c.from + 1) << "the rows follow the level";
    // After the step from 99 the skill stands at 100 and has no next row, which is written as 0
    // here.
    EXPECT_EQ(skill->next ? skill->next->lv : 0, c.from + 1 < 100 ? c.from + 2 : 0);
    EXPECT_EQ(1000000 - Gold(), c.gold) << "from " << c.from;
    EXPECT_EQ(1000 - Pages(), c.pages) << "from " << c.from;
    EXPECT_EQ(raised, std::vector<int32_t>{c.from + 1});
  }
  EXPECT_TRUE(MessageModel::msgList.empty());
}

// A short balance gives a toast, while a level gate or a missing row gives UpResult::silent. The
// step from 5 costs 1006, so 1005 is one short.
TEST_F(SkillTest, ShortGoldOrGoodsIsToldAndALevelThatDoesNotAllowItIsRefusedSilently) {
  struct Case {
    const char* what;
    int32_t id, lv, heroLevel;
    int64_t gold, pages;
    UpResult result;
    const char* toast;
  };
  const Case cases[] = {
      {"one gold short", 1, 5, 100, 1005, 1000, UpResult::toast, "金币不足"},
      {"one page short at level 10", 1, 10, 100, 1000000, 9, UpResult::toast, "材料不足"},
      {"fifty pages short at level 90", 1, 90, 100, 1000000, 49, UpResult::toast, "材料不足"},
      {"never above the hero level", 1, 15, 15, 1000000, 1000, UpResult::silent, ""},
      {"below the skill's hero level", 2, 3, 29, 1000000, 1000, UpResult::silent, ""},
      {"level 100 has no next level", 1, 100, 200, 1000000, 1000, UpResult::silent, ""},
      {"a saved level beyond the level rows", 4, 60, 100, 1000000, 1000, UpResult::silent, ""},
      {"a level beyond the material table", 1, 110, 200, 1000000, 1000, UpResult::silent, ""},
      {"a negative level", 1, -10, 100, 1000000, 1000, UpResult::silent, ""},
  };
  for (const Case& c : cases) {
    // Emptied per case, so an empty LastToast means that this refusal said nothing.
    MessageModel::msgList.clear();
    HeroModel::Ist().data->level = c.heroLevel;
    Gold() = c.gold;
    SetPages(c.pages);
    auto skill = std::make_shared<SkillVo>(c.id, c.lv);
    EXPECT_FALSE(skill->CheckUpLv()) << c.what;
    EXPECT_EQ(SkillModel::Ist().UpLevel(skill), c.result) << c.what;
    EXPECT_EQ(skill->lv, c.lv) << c.what;
    EXPECT_EQ(Gold(), c.gold) << c.what;
    EXPECT_EQ(Pages(), c.pages) << c.what;
    EXPECT_EQ(LastToast(), c.toast) << c.what;
  }
  // Without a level row the bonuses count as zero, which leaves the base 8% chance and 100% damage
  // in the text.
  SkillVo beyond(4, 60);
  EXPECT_EQ(beyond.next, nullptr);
  ASSERT_NE(beyond.data, nullptr) << "an empty row: no bonus";
  EXPECT_EQ(beyond.Power(), 0);
  EXPECT_EQ(beyond.Describe(), "有8%几率发动，造成100%攻击力的伤害。");
}

TEST_F(SkillTest, PowerWrapsItsProductInThirtyTwoBitsAndTruncatesTowardZero) {
  struct Case {
    int32_t a, ap, power;
  };
  const Case cases[] = {
      {3, 5000, 1},  // 15000 / 10000
      {-3, 5000, -1},  // toward zero, not -2
      {46341, 46341, -214747},  // 2147488281 wraps to -2147479015
      {65536, 65536, 0},  // 2^32 wraps to 0
      {50000, 50000, -179496},  // 2500000000 wraps to -1794967296
  };
  for (const Case& c : cases) {
    // Every case adds rows under the same keys, so the tables are emptied first.
    ConfigData::skillDic.Clear();
    ConfigData::skill_upDic.Clear();
    Base_skill row;
    row.ap = c.ap;
    row.pp = 250;
    ConfigData::skillDic.Add(9, std::make_shared<const Base_skill>(row));
    Base_skill_up up;
    up.a = c.a;
    ConfigData::skill_upDic.Add(PairKey{9, 1}, std::make_shared<const Base_skill_up>(up));
    SkillVo skill(9, 1);
    EXPECT_EQ(skill.Power(), c.power) << c.a << " x " << c.ap;
    // pp 250 / 10000 is 0.025. It comes from the skill's own row, so level 0, which has no level
    // row here, gives the same.
    EXPECT_FLOAT_EQ(skill.PowerAdd(), 0.025f);
    EXPECT_FLOAT_EQ(SkillVo(9, 0).PowerAdd(), 0.025f) << "whatever the level";
  }
}

TEST_F(SkillTest, DescriptionsAndSkillListsFromPairs) {
  EXPECT_EQ(SkillVo(1, 0).Describe(), "有8%几率发动，造成131%攻击力的伤害。")
      << "level 0 shows the next level's damage";
  // Integer division drops the half: 150 / 100 is 1, so the chance reads 9 and not 9.5.
  EXPECT_EQ(SkillVo(1, 15).Describe(), "有9%几率发动，造成145%攻击力的伤害。") << "8 + 150 / 100, 4500 / 100 + 100";
  EXPECT_EQ(SkillVo(1, 100).Describe(), "有18%几率发动，造成230%攻击力的伤害。");
  // An unknown id still gets a non-null basic row with zero values, so callers can read it without
  // a null check.
  SkillVo missing(77, 1);
  EXPECT_EQ(missing.basic->price, 0);
  EXPECT_EQ(missing.Describe(), "");

  // The first two numbers are id and level; the 9 in the last entry is ignored, and the order of
  // the valid pairs is kept.
  SkillList list = SkillModel::ArrToSkill({{5, 3}, {7}, {}, {1, 2, 9}});
  ASSERT_EQ(list.size(), 2u) << "pairs of fewer than two numbers are skipped";
  EXPECT_EQ(list[0]->id, 5);
  EXPECT_EQ(list[0]->lv, 3);
  EXPECT_EQ(list[1]->id, 1);
  EXPECT_EQ(list[1]->data->lv, 2);
  EXPECT_TRUE(SkillModel::ArrToSkill({}).empty());
}

}  // namespace
