// The shipped static data: it passes the whole data check, holds every id the game's rules name,
// and its first stages can be won by a hero without equipment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "combat/stages/MapModel.h"
#include "framework/core/LoginManager.h"
#include "framework/data/ConfigData.h"
#include "framework/data/DataCheck.h"
#include "framework/economy/GoodsModel.h"
#include "growth/forge/ForgeModel.h"
#include "growth/skills/SkillVo.h"
#include "tests/framework/data/DataFixture.h"

namespace {

struct Shipped : ::testing::Test {
  datatest::LogCapture log;
  void SetUp() override { ConfigData::LoadConfig(IDLERPG_ASSET_DIR); }
  template <class K, class R>
  static const R& Get(const OrderedDict<K, Row<R>>& dic, const K& key) {
    static const R none{};
    const Row<R>* r = dic.Find(key);
    return r ? **r : none;
  }
};

TEST(ShippedData, PassesTheWholeDataCheck) {
  std::ostringstream out;
  EXPECT_EQ(DataCheck(IDLERPG_ASSET_DIR, out), 0) << out.str();
  EXPECT_NE(out.str().find("38 tables: 38 good, 0 missing, 0 faulty, 0 broken references"), std::string::npos)
      << out.str();
}

TEST_F(Shipped, TheStagesRunFromTheFirstToTheLastAndEnd) {
  int32_t id = MapModel::FIRST_MAP_ID, count = 0, level = 0;
  while (id <= MapModel::MAX_MAP_ID) {
    ASSERT_TRUE(ConfigData::mapDic.ContainsKey(id)) << id;
    const Base_map& m = Get(ConfigData::mapDic, id);
    EXPECT_EQ(m.type, 1) << id;
    EXPECT_GE(m.level, level) << "stage levels never fall: " << id;
    EXPECT_TRUE(ConfigData::monDic.ContainsKey(m.boss)) << id;
    EXPECT_FALSE(m.mons.empty()) << id;
    EXPECT_GT(m.exp, 0) << id;
    level = m.level;
    id = m.next;
    ++count;
  }
  EXPECT_EQ(count, MapModel::MAX_MAP_ID - MapModel::FIRST_MAP_ID + 1);
  EXPECT_GT(id, MapModel::MAX_MAP_ID) << "the last stage's next lies beyond the last stage";
  // Normal stages mix ordinary monsters with elites.
  for (int32_t s : {101, 150, 300}) {
    std::set<int32_t> kinds;
    for (int32_t m : Get(ConfigData::mapDic, s).mons) kinds.insert(Get(ConfigData::monDic, m).type);
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2})) << s;
  }
}

TEST_F(Shipped, HoldsTheIdsTheRulesName) {
  EXPECT_EQ(Get(ConfigData::mapDic, 400).type, 4);
  EXPECT_TRUE(ConfigData::mapDic.ContainsKey(800));
  EXPECT_EQ(Get(ConfigData::mapDic, 1101).type, 11);
  for (int32_t m : {401, 402, 403, 404, 405, 801, 802, 803, 804, 805, 806, 807})
    EXPECT_TRUE(ConfigData::monDic.ContainsKey(m)) << m;
  for (int32_t e : LoginManager::START_EQUIPS) EXPECT_TRUE(ConfigData::equipDic.ContainsKey(e)) << e;
  // The loot-box window previews items 110000 and 180000 plus 1, 10, 20, ... 190.
  for (int32_t base : {110000, 180000})
    for (int32_t lv : {1, 10, 50, 100, 190}) EXPECT_TRUE(ConfigData::equipDic.ContainsKey(base + lv)) << base + lv;
  // The goods the goods model names, and those the built-in reward lists pay.
  for (int32_t g : {1,  2,  3,  4,  5,  11, 12, 13, 14, 15, 16, 17,  18,  19,  20,  22,  23,  24,  25,
                    31, 32, 33, 34, 41, 42, 81, 82, 83, 84, 99, 101, 102, 103, 104, 105, 305, 335, 365})
    EXPECT_TRUE(ConfigData::goodsDic.ContainsKey(g)) << g;
  EXPECT_EQ(Get(ConfigData::goodsDic, LoginManager::START_PACK).type, GoodsModel::ELITE_BOX_TYPE);
  EXPECT_TRUE(ConfigData::fantasy_boxDic.ContainsKey(LoginManager::START_PACK));
  EXPECT_EQ(Get(ConfigData::goodsDic, 301).type, 300);
  for (int32_t g = 901; g <= 908; ++g) EXPECT_EQ(Get(ConfigData::goodsDic, g).type, 900) << g;
  EXPECT_EQ(Get(ConfigData::taskDic, 201).type, 3);
  for (int32_t lv = 0; lv <= 20; ++lv) EXPECT_TRUE(ConfigData::vipBenefitsDic.ContainsKey(lv)) << lv;
  for (int32_t lv = 0; lv <= 30; ++lv) EXPECT_TRUE(ConfigData::reinDic.ContainsKey(lv)) << lv;
  for (int32_t lv = 0; lv <= 100; ++lv) EXPECT_TRUE(ConfigData::reinEquipLvDic.ContainsKey(lv)) << lv;
  for (int32_t f = 1; f <= 135; ++f) EXPECT_TRUE(ConfigData::dun_mysteryDic.ContainsKey(f)) << f;
  for (int32_t t = 1; t <= 8; ++t)
    for (int32_t q = 1; q <= 5; ++q) EXPECT_TRUE(ConfigData::mysteryDic.ContainsKey({t, q})) << t << " " << q;
}

TEST_F(Shipped, ForgingAndStonesReachTheCapsTheRulesGive) {
  for (int32_t slot = 1; slot <= 8; ++slot) {
    EXPECT_TRUE(ConfigData::refineDic.ContainsKey({slot, 180})) << slot;  // MAX_RLV at hero level 200
    EXPECT_TRUE(ConfigData::soulDic.ContainsKey({ForgeModel::MAX_SOUL, slot})) << slot;
    EXPECT_TRUE(ConfigData::starDic.ContainsKey({slot, 20})) << slot;  // below the star limit 21
    EXPECT_EQ(Get(ConfigData::starDic, PairKey{slot, 1}).stid, GoodsModel::RED_STONE)
        << slot;  // the red-star view counts it
    EXPECT_EQ(Get(ConfigData::refineDic, PairKey{slot, 1}).stid, GoodsModel::ORANGE_STONE) << slot;
    EXPECT_FALSE(ConfigData::strenDic.ContainsKey({slot, 0})) << slot;  // level 0 has no row
    EXPECT_TRUE(ConfigData::strenDic.ContainsKey({slot, 1})) << slot;
  }
  // Stones and the badge start at level 0; every attack-stone type has a row for each level.
  EXPECT_TRUE(ConfigData::lifeStoneDic.ContainsKey(0));
  EXPECT_TRUE(ConfigData::defStoneDic.ContainsKey(0));
  EXPECT_TRUE(ConfigData::gbadgeDic.ContainsKey(0));
  for (int32_t t = 1; t <= 4; ++t) {
    const RowList<Base_atkStone>& rows = ConfigData::GetList(ConfigData::atkStoneDic, t);
    ASSERT_FALSE(rows.empty()) << t;
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->level, static_cast<int32_t>(i)) << t;
  }
  for (const auto& [id, skill] : ConfigData::skillDic)
    for (int32_t lv = 1; lv <= SkillVo::MAX_LV; ++lv)
      EXPECT_TRUE(ConfigData::skill_upDic.ContainsKey({id, lv})) << id << " " << lv;
  for (const auto& [id, talent] : ConfigData::talentDic)
    for (int32_t lv = 1; lv <= 5; ++lv) EXPECT_TRUE(ConfigData::talent_upDic.ContainsKey({id, lv})) << id << " " << lv;
}

// A dungeon type starts at the level of the map of its tier-10 row, and every tier's map is a
// dungeon map of that tier's level.
TEST_F(Shipped, DungeonTiersStartWhereTheirMapsDo) {
  ASSERT_EQ(ConfigData::dungeonDic.size(), 5u);
  for (const auto& [type, rows] : ConfigData::dungeonDic) {
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Get(ConfigData::mapDic, rows.front()->mapid).level, rows.front()->level) << type;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->level, 10 * static_cast<int32_t>(i + 1)) << type;
      EXPECT_EQ(Get(ConfigData::mapDic, rows[i]->mapid).type, 5) << type;
      EXPECT_GT(rows[i]->diff, 0) << type;
    }
  }
}

// One side's damage per hit in the one-on-one fight without critical hits or skills: A*A/(A+2D),
// at least 1.
int64_t Hit(int64_t atk, int64_t def) { return std::max<int64_t>(1, atk * atk / std::max<int64_t>(1, atk + 2 * def)); }
int64_t HitsToKill(int64_t hp, int64_t perHit) { return (hp + perHit - 1) / perHit; }

// The hero of a new game wears nothing (the two white starting items are dismantled at once), so
// the first stages must fall to the hero's own stats: level L gives attack 10 + 2L, defence 5 + L
// and life 200 + 20L. A stage challenge needs the next stage's level.
TEST_F(Shipped, AHeroWithoutEquipmentWinsTheFirstStages) {
  for (int32_t stage = 101; stage <= 103; ++stage) {
    const Base_map& m = Get(ConfigData::mapDic, stage);
    int32_t level = Get(ConfigData::mapDic, m.next).level;
    int64_t atk = 10 + 2 * level, def = 5 + level, hp = 200 + 20 * level;
    for (int32_t id : m.mons) {
      const Base_mon& mon = Get(ConfigData::monDic, id);
      EXPECT_LT(HitsToKill(mon.mhp, Hit(atk, mon.def)), HitsToKill(hp, Hit(mon.atk, def)) / 2) << id;
    }
    const Base_mon& guardian = Get(ConfigData::monDic, m.boss);
    EXPECT_LT(HitsToKill(guardian.mhp, Hit(atk, guardian.def)), HitsToKill(hp, Hit(guardian.atk, def))) << m.boss;
  }
}

}  // namespace
