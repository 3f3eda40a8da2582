// The drop rules by monster type with a scripted random source, the loot bag's refusal, the
// claim into the inventories and the day stamp.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "combat/drops/DropModel.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/HeroModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using Ids = std::vector<int32_t>;

// Equipment rows of these levels (type id 110000 + level), orange rows 120001 to 120003, two
// boss groups, a VIP boss group and two elites.
class DropTest : public ::testing::Test {
 protected:
  // Neighbouring levels sit on both sides of the band edges: a monster of level 10 leaves out row
  // 1 but takes row 2, and one of level 60 leaves out row 30 but takes row 31. Row 61 lies above
  // the highest monster level asked for here, so it must never turn up.
  static constexpr int32_t kLevels[] = {1, 2, 9, 10, 11, 30, 31, 35, 36, 49, 55, 56, 60, 61};

  // The config tables are static and outlive a test, so they are emptied before the rows are
  // written. The order of the AddEquip calls matters: candidates are indexed in table order, and
  // the three orange rows of level 50 therefore come after the plain ones.
  void SetUp() override {
    ConfigData::equipDic.Clear();
    ConfigData::bossDropDic.Clear();
    combattest::ClearRows();
    for (int32_t lv : kLevels) AddEquip(110000 + lv, lv);
    for (int32_t id : {120001, 120002, 120003}) AddEquip(id, 50);
    AddGroup(3001, 0, {120001});
    AddGroup(3001, 10, {120002, 120003});
    // Both rows of group 3003 weigh 0, so its total is 0 and no row can be drawn; group 3004 has a
    // weight but nothing in its list. These are two different ways for an orange drop to find no
    // item.
    AddGroup(3003, 0, {120001});
    AddGroup(3003, 0, {120002});
    AddGroup(3004, 5, {});
    AddGroup(9001, 10, {120001, 13});
    combattest::AddMon(2001, 2, 11, 0, 1, 1, 1);
    combattest::AddMon(2002, 2, 11, 0, 1, 1, 1, [](Base_mon& m) { m.drop = 17; });
    rnd = &testsupport::UseScriptedRandom();
  }

  static void AddEquip(int32_t typeId, int32_t level) {
    Base_equip row;
    row.typeid_ = typeId;
    row.type = 1 + typeId % 8;
    row.level = level;
    row.atk = 10;
    row.name = "装备" + std::to_string(typeId);
    ConfigData::equipDic.Add(typeId, std::make_shared<const Base_equip>(row));
  }
  // Rows with the same id collect in one vector in call order, and the running weight totals
  // follow that order.
  static void AddGroup(int32_t id, int32_t rand, Ids list) {
    auto row = std::make_shared<Base_bossDrop>();
    row->id = id;
    row->rand = rand;
    row->list = std::move(list);
    ConfigData::bossDropDic.GetOrAdd(id).push_back(row);
  }

  void Script(std::initializer_list<int32_t> ints) { rnd->ints.insert(rnd->ints.end(), ints); }
  // The draws of one item's extra attributes: a pool index per colour step, up to three.
  void Enchants(int32_t color) {
    for (int32_t i = 0; i < std::min(color, 3); ++i) rnd->ints.push_back(0);
  }
  // A purple item of type 2 or 3: candidate index, then its extra attributes.
  void Purple(int32_t index = 0) {
    Script({index});
    Enchants(3);
  }
  // An orange item from a group: weight draw, list index, extra attributes.
  void Orange(int32_t a, int32_t index) {
    Script({a, index});
    Enchants(4);
  }

  static DropModel& drops() { return DropModel::Ist(); }
  // Gives 0 for a null entry, for goods and for an entry without item, so a comparison fails
  // instead of dereferencing null. ColorOf uses -1 for this because 0 is a real colour.
  static int32_t TypeOf(const std::shared_ptr<MixVo>& e) { return e && e->evo ? e->evo->typeid_ : 0; }
  static int32_t ColorOf(const std::shared_ptr<MixVo>& e) { return e && e->evo ? e->evo->color : -1; }

  testsupport::ScriptedRandom* rnd = nullptr;
};

TEST_F(DropTest, LevelBandsChooseTheCandidateRows) {
  struct Case {
    int32_t level;
    Ids rows;  // the candidate row levels in table order
  };
  const Case cases[] = {
      {9, {1, 2, 9}},
      {10, {2, 9, 10}},
      {49, {49}},
      {55, {36, 49, 55, 50, 50, 50}},
      {60, {31, 35, 36, 49, 55, 56, 60, 50, 50, 50}},
  };
  for (const Case& c : cases) {
    Ids seen;
    // Walk the candidate index up past the end: a draw outside the range stays on the last one.
    for (int32_t k = 0; k <= static_cast<int32_t>(c.rows.size()); ++k) {
      Script({k});
      Enchants(3);
      const auto entry = drops().DropEquip(2, c.level);
      ASSERT_TRUE(entry->evo) << c.level;
      seen.push_back(entry->evo->basic->level);
    }
    Ids expected = c.rows;
    // The extra draw repeats the last row: for level 9 the indexes 0, 1, 2, 3 give rows 1, 2, 9,
    // 9.
    expected.push_back(c.rows.back());
    EXPECT_EQ(seen, expected) << "monster level " << c.level;
  }
}

TEST_F(DropTest, AMonsterBelowEveryRowDropsAnEntryWithoutItemAndDrawsNothing) {
  // Level 0 lies below the lowest row, which is level 1. The entry itself is still created, so
  // callers must test evo and gvo and not only the pointer.
  const MixList loot = drops().Drop(1, 1001, 0);
  ASSERT_EQ(loot.size(), 1u);
  ASSERT_TRUE(loot[0]);
  EXPECT_FALSE(loot[0]->evo);
  EXPECT_FALSE(loot[0]->gvo);
  EXPECT_EQ(rnd->intCalls, 0);
}

TEST_F(DropTest, OrdinaryColourRollsAreCappedByLevel) {
  struct Case {
    int32_t level, roll, color;
  };
  // The colour steps up after rolls 2500, 5000 and 9000. Level 4 stops at colour 1 and level 9 at
  // colour 2, while level 10 reaches 3, so roll 9999 gives 2 at level 9 although the roll alone
  // would give 3.
  const Case cases[] = {
      {4, 2500, 0}, {4, 2501, 1},  {4, 9999, 1},  {5, 5000, 1}, {5, 5001, 2},
      {9, 9999, 2}, {10, 9000, 2}, {10, 9001, 3}, {60, 0, 0},
  };
  for (const Case& c : cases) {
    Script({0, c.roll});
    Enchants(c.color);
    const int32_t before = rnd->intCalls;
    const MixList loot = drops().Drop(1, 1001, c.level);
    ASSERT_EQ(loot.size(), 1u);
    ASSERT_TRUE(loot[0]->evo) << c.level;
    const EquipVo& item = *loot[0]->evo;
    EXPECT_EQ(item.color, c.color) << "level " << c.level << " roll " << c.roll;
    EXPECT_EQ(static_cast<int32_t>(item.enchatList.size()), std::min(c.color, 3));
    EXPECT_EQ(rnd->intCalls - before, 2 + std::min(c.color, 3)) << "index, colour, then one per attribute";
    EXPECT_EQ(item.pos, static_cast<int32_t>(EQUIP_POS::bag));
    EXPECT_GT(item.power, 0) << "the item is calculated";
    EXPECT_TRUE(rnd->ints.empty());
  }
}

TEST_F(DropTest, EliteDropsTwoOrThreePurplesOrItsOwnGoods) {
  struct Case {
    int32_t monid, level;
    Ids kinds;  // 3 purple item, else the goods id
  };
  // The second purple starts at level 6 and the third at level 11. Goods named by the monster row
  // take the place of that third purple, and they also come at level 2, where no second purple is
  // given.
  const Case cases[] = {
      {2001, 5, {3}},        {2001, 6, {3, 3}},      {2001, 10, {3, 3}},
      {2001, 11, {3, 3, 3}}, {2002, 11, {3, 3, 17}}, {2002, 2, {3, 17}},
  };
  for (const Case& c : cases) {
    const MixList loot = drops().Drop(2, c.monid, c.level);
    // Colours and goods ids go into one list in loot order, so one comparison checks kind, count
    // and order. An entry holding both would add two values and fail.
    Ids kinds;
    for (const auto& e : loot) {
      if (e->evo) kinds.push_back(e->evo->color);
      if (e->gvo) {
        kinds.push_back(e->gvo->id);
        EXPECT_EQ(e->gvo->num, 1);
      }
    }
    EXPECT_EQ(kinds, c.kinds) << c.monid << " at level " << c.level;
  }
}

TEST_F(DropTest, OrangeItemsFollowTheGroupWeights) {
  struct Case {
    int32_t a, index, typeId;
  };
  // Weights 0 and 10: the running totals are 0 and 10, the first total at least a is taken.
  const Case cases[] = {{0, 0, 120001}, {1, 0, 120002}, {9, 1, 120003}, {10, 0, 120002}};
  // With a = 0 the first total, 0, is already enough, so the row of weight 0 can still win. With a
  // = 1 it is passed over and the total 10 selects the second row.
  for (const Case& c : cases) {
    Orange(c.a, c.index);
    const auto entry = drops().OrangeEquip(3001, 50);
    EXPECT_EQ(TypeOf(entry), c.typeId) << "a = " << c.a;
    EXPECT_EQ(ColorOf(entry), 4);
    EXPECT_EQ(entry->evo->enchatList.size(), 3u);
    EXPECT_TRUE(rnd->ints.empty());
  }
}

TEST_F(DropTest, OrangeWithoutAUsableGroupFallsBackToPurpleWithoutAWeightDraw) {
  // No group, a group whose weights sum to 0, a chosen row with an empty list.
  struct Case {
    int32_t bossid, draws;
  };
  // A purple costs four draws: one index and three attributes. Groups 3002 and 3003 stop before
  // the weight draw; 3004 has a total of 5, so it spends one draw before its empty list is found.
  const Case cases[] = {{3002, 4}, {3003, 4}, {3004, 5}};
  for (const Case& c : cases) {
    const int32_t before = rnd->intCalls;
    if (c.draws == 5) Script({4});  // the weight draw of the non-empty total
    Script({1});  // the purple item's candidate index: rows 30, 31 and 35 fit
    Enchants(3);
    const auto entry = drops().OrangeEquip(c.bossid, 35);
    EXPECT_EQ(TypeOf(entry), 110031) << c.bossid;
    EXPECT_EQ(ColorOf(entry), 3);
    EXPECT_EQ(rnd->intCalls - before, c.draws) << c.bossid;
  }
}

// The loot is the first orange, the six further items and one closing entry, eight in all. The
// voucher and gem draws come together before the contents of the closing purple, so the script
// would fall out of step if either moved.
TEST_F(DropTest, BossDropInItsDrawOrder) {
  Orange(0, 0);  // the first orange
  Script({6});  // six further items
  Script({5000});  // r >= 5000: orange
  Orange(5, 1);
  for (int i = 0; i < 5; ++i) {
    Script({4999});  // purple
    Purple(i);
  }
  Script({40, 500});  // at level 60 the voucher rate is 40 and the gem rate 500: neither
  Purple(0);  // no red-star material: a last purple
  const MixList loot = drops().Drop(3, 3001, 60);
  EXPECT_TRUE(rnd->ints.empty()) << "every scripted draw was used";
  ASSERT_EQ(loot.size(), 8u);
  EXPECT_EQ(TypeOf(loot[0]), 120001);
  EXPECT_EQ(TypeOf(loot[1]), 120003);
  Ids colors;
  for (const auto& e : loot) colors.push_back(ColorOf(e));
  EXPECT_EQ(colors, (Ids{4, 4, 3, 3, 3, 3, 3, 3}));
}

// Draws just below the rates of the boss's level add a voucher pack and a red-star material.
TEST_F(DropTest, BossDrawsBelowTheLevelRatesAddAVoucherPackAndARedStar) {
  Orange(0, 0);
  Script({5});
  for (int i = 0; i < 5; ++i) {
    Script({4999});
    Purple(i);
  }
  // Places 0 to 5 hold the orange and five purples. 39 is below the voucher rate of 40 and adds
  // goods 902 at place 6; 499 is below the gem rate of 500, so goods 13 takes the last place
  // instead of a purple.
  Script({39, 499});
  const MixList loot = drops().Drop(3, 3001, 60);
  EXPECT_TRUE(rnd->ints.empty());
  ASSERT_EQ(loot.size(), 8u);
  ASSERT_TRUE(loot[6]->gvo);
  EXPECT_EQ(loot[6]->gvo->id, 902);
  ASSERT_TRUE(loot[7]->gvo);
  EXPECT_EQ(loot[7]->gvo->id, 13);
}

TEST_F(DropTest, ABossWithoutAGroupGivesPurplesOnly) {
  for (int32_t n : {5, 7}) {
    rnd->ints.clear();
    Purple(0);
    Script({n});
    for (int i = 0; i < n; ++i) {
      // 9999 asks for an orange, but without a group the item falls back to purple and takes no
      // weight draw.
      Script({9999});
      Purple(1);
    }
    // Even draws of 0 add nothing at level 10, where level 60 would give both extras. The size is
    // n + 2: an opening purple, n items and a closing purple.
    Script({0, 0});
    Purple(2);
    const MixList loot = drops().Drop(3, 3999, 10);
    EXPECT_TRUE(rnd->ints.empty());
    ASSERT_EQ(static_cast<int32_t>(loot.size()), n + 2);
    for (const auto& e : loot) EXPECT_EQ(ColorOf(e), 3);
  }
}

TEST_F(DropTest, VipBossEntriesAreOrangeItemsOrGoodsStacks) {
  Orange(3, 0);
  const auto orange = drops().VipBossDropMixVo(9001, 50);
  EXPECT_EQ(TypeOf(orange), 120001);
  EXPECT_EQ(ColorOf(orange), 4);

  struct Case {
    int32_t roll, num;
  };
  for (const Case c : {Case{199, 2}, Case{200, 1}}) {
    // Weight draw, list index, then a stack roll: index 1 is goods 13, and a roll below 200 gives
    // two pieces, from 200 on one.
    Script({3, 1, c.roll});
    const auto goods = drops().VipBossDropMixVo(9001, 50);
    ASSERT_TRUE(goods->gvo);
    EXPECT_FALSE(goods->evo);
    EXPECT_EQ(goods->gvo->id, 13);
    EXPECT_EQ(goods->gvo->num, c.num) << c.roll;
  }

  // Seven to nine entries; here eight goods stacks.
  rnd->ints.clear();
  Script({8});
  for (int i = 0; i < 8; ++i) Script({0, 1, 5000});
  const MixList loot = drops().Drop(9, 9001, 50);
  EXPECT_TRUE(rnd->ints.empty());
  ASSERT_EQ(loot.size(), 8u);
  for (const auto& e : loot) EXPECT_TRUE(e->gvo && e->gvo->id == 13 && e->gvo->num == 1);

  // Without a group: purple items.
  Purple(0);
  EXPECT_EQ(ColorOf(drops().VipBossDropMixVo(9999, 50)), 3);
}

TEST_F(DropTest, BossGoodsIsOneRedStarMaterial) {
  const auto e = DropModel::BossGoods();
  ASSERT_TRUE(e->gvo);
  EXPECT_EQ(e->gvo->id, 13);
  EXPECT_EQ(e->gvo->num, 1);
}

TEST_F(DropTest, TheBagTakesADropWholeAndRefusesOnceItHolds80) {
  DropModel& bag = drops();
  int raised = 0;
  DropModel::event_updateList.Add([&] { ++raised; });
  // The 79 places share one empty entry, since only the count matters. Fullness is checked before
  // adding, so 79 still lets nine more in and the bag ends at 88.
  bag.list.assign(79, std::make_shared<MixVo>());
  EXPECT_FALSE(bag.IsFull());
  const MixList nine(9, std::make_shared<MixVo>());
  EXPECT_TRUE(bag.AddDrop(nine));
  EXPECT_EQ(bag.BagNum(), 88);
  EXPECT_TRUE(bag.IsFull());
  EXPECT_EQ(raised, 1);

  MessageModel::msgList.clear();
  EXPECT_FALSE(bag.AddDrop(MixList(1, std::make_shared<MixVo>())));
  EXPECT_EQ(bag.BagNum(), 88) << "the refused loot is lost";
  EXPECT_EQ(raised, 1);
  ASSERT_FALSE(MessageModel::msgList.empty());
  EXPECT_EQ(MessageModel::msgList.back(), "临时背包已满，请领取物品！");

  bag.list.assign(80, std::make_shared<MixVo>());
  EXPECT_FALSE(bag.AddDrop(nine)) << "80 entries already refuse";
}

TEST_F(DropTest, ClaimRoutesEveryEntryAndEmptiesTheBag) {
  combattest::SetHeroLevel(1);
  const int64_t exp = HeroModel::Ist().data->exp;
  GameModel& wallet = GameModel::Ist();
  const int64_t gem = wallet.gem, gold = wallet.gold, credit = wallet.credit, voucher = wallet.voucher;
  auto goods = [](int32_t id, int32_t num) {
    return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
  };
  auto item = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  DropModel& bag = drops();
  // Ids 1, 2, 3 and 99 are paid into gem, gold, credit and voucher, and 4 becomes hero experience.
  // Id 17 appears twice to show that its stacks add up, 2 + 1 = 3. The final entry holds neither
  // item nor goods and must pass without effect.
  bag.list = {goods(1, 5),
              goods(2, 100),
              goods(3, 7),
              goods(99, 9),
              goods(4, 3),
              goods(17, 2),
              goods(17, 1),
              std::make_shared<MixVo>(item, nullptr),
              std::make_shared<MixVo>()};
  int dropEvents = 0, goodsEvents = 0, equipEvents = 0;
  DropModel::event_updateList.Add([&] { ++dropEvents; });
  GoodsModel::event_updateList.Add([&] { ++goodsEvents; });
  EquipModel::event_updateList.Add([&] { ++equipEvents; });

  bag.Claim();

  EXPECT_EQ(bag.BagNum(), 0);
  EXPECT_EQ(wallet.gem, gem + 5);
  EXPECT_EQ(wallet.gold, gold + 100);
  EXPECT_EQ(wallet.credit, credit + 7);
  EXPECT_EQ(wallet.voucher, voucher + 9);
  EXPECT_EQ(HeroModel::Ist().data->exp, exp + 3);
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 3);
  EXPECT_EQ(GoodsModel::Ist().GetNum(1), 0) << "wallet goods do not enter the goods bag";
  ASSERT_EQ(EquipModel::Ist().list.size(), 1u);
  // Compares pointers: the very object from the bag moves into the equipment list, not a copy.
  EXPECT_EQ(EquipModel::Ist().list[0], item);
  EXPECT_EQ(dropEvents, 1);
  EXPECT_EQ(goodsEvents, 1);
  EXPECT_EQ(equipEvents, 1);

  bag.Claim();
  EXPECT_EQ(dropEvents, 2) << "an empty claim still reports the bag";
  EXPECT_EQ(goodsEvents, 1);
  EXPECT_EQ(equipEvents, 1);
}

TEST_F(DropTest, TheDayStampFollowsTheDayOnTheOneSecondTick) {
  ServerTime::time = 1717257600 + 3600;  // 2024-06-02 01:00 UTC+8
  ServerTime::localTime = 0;
  // The stamp starts at the previous midnight while the clock stands at 01:00. Init leaves it
  // there, and the timer tick then moves it.
  DropModel::ts = 1717257600 - 86400;
  drops().Init();
  const size_t handlers = TimerModel::Ist().Timer(1000)->Event_Time.Count();
  drops().Init();
  EXPECT_EQ(TimerModel::Ist().Timer(1000)->Event_Time.Count(), handlers) << "one subscription after two logins";
  // 0.75 s do not complete the 1000 ms of the timer. The further 0.25 s do, and the stamp jumps to
  // the midnight of the current day, not to the clock's own time.
  combattest::Seconds(0.75);
  EXPECT_EQ(DropModel::ts, 1717257600 - 86400);
  combattest::Seconds(0.25);
  EXPECT_EQ(DropModel::ts, 1717257600);

  ServerTime::time += 86400;
  combattest::Seconds(1);
  EXPECT_EQ(DropModel::ts, 1717257600 + 86400);

  DropModel::ts = 1717257600 + 5 * 86400;  // a stamp ahead of the clock stays
  combattest::Seconds(1);
  EXPECT_EQ(DropModel::ts, 1717257600 + 5 * 86400);
}

}  // namespace
