/*
 * Checks the forge's eight slot records and the upgrades built on them by calling ForgeModel
 * directly, without any panel. A test adds config rows, seeds the records through ForgeManager,
 * puts on items and hands out goods, then runs upgrades and reads the levels, the goods left, the
 * toasts and the raised events. These tables and models are shared state, so the order of the
 * setup matters: an upgrade can be kept only once the records are seeded. Refusals are checked as
 * closely as successes, because a refused step must not spend anything.
 */
#include "growth/forge/ForgeModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeManager.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroModel.h"
#include "tests/growth/forge/ForgeRows.h"

// Slot 3 alone gets rows, both keyed for level 0, so the test also shows that a fresh record
// already carries stats when a table has a level 0 row.
TEST(ForgeModel, NewGameSeedsEightEmptySlotsInTypeOrder) {
  Base_soul soul;
  soul.type = 3;
  soul.crit = 40;
  ConfigData::soulDic.Add(PairKey{0, 3}, std::make_shared<const Base_soul>(soul));  // keyed (soul, type)
  Base_gem gem;
  gem.type = 3;
  gem.def = 9;
  ConfigData::gemDic.Add(PairKey{3, 0}, std::make_shared<const Base_gem>(gem));

  std::vector<int32_t> raised;
  int lists = 0;
  EventToken a = ForgeModel::event_updateVo.Add([&](std::shared_ptr<ForgeVo> vo) { raised.push_back(vo->type); });
  EventToken b = ForgeModel::event_updateList.Add([&] {
    ++lists;
    EXPECT_EQ(raised.size(), 8u) << "the list event comes last";
  });
  ForgeManager::Ist().NewGameData();
  ForgeModel::event_updateVo.Remove(a);
  ForgeModel::event_updateList.Remove(b);

  EXPECT_EQ(raised, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(lists, 1);
  const ForgeList& list = ForgeModel::Ist().list;
  ASSERT_EQ(list.size(), 8u);
  for (size_t i = 0; i < list.size(); ++i) {
    const ForgeVo& vo = *list[i];
    EXPECT_EQ(vo.type, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(vo.stren + vo.gem + vo.soul + vo.refine + vo.max_star, 0);
    EXPECT_EQ(vo.base_stren->type, vo.type) << "a missing row is an empty row of the slot type";
    EXPECT_EQ(vo.base_refine->type, vo.type);
  }
  EXPECT_EQ(list[2]->crit, 40) << "the whole soul row counts";
  EXPECT_EQ(list[2]->def, 9);
  EXPECT_EQ(list[0]->def, 0);

  // Slot types end at 8, so 9 has no record. The result is not null and can be read, but a level
  // written to it is not kept in the list.
  auto detached = ForgeModel::Ist().GetData(9);
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(detached->type, 0) << "a slot without a record gives a fresh record outside the list";
  EXPECT_EQ(ForgeModel::Ist().list.size(), 8u);
  // Without a preview record PrevData hands out the live record itself, not a copy, so a write
  // through its result would change the slot.
  EXPECT_EQ(ForgeModel::Ist().PrevData(3), list[2]) << "no preview record yet";
}

namespace {

// The caller passes the whole key because the tables disagree on its order: soulDic takes (soul,
// type), the others used here take the type first. No level field is filled in, so lookups rest on
// the key alone.
template <class R>
void AddLevelRow(OrderedDict<PairKey, Row<R>>& dic, PairKey key, int32_t type, int32_t stid, int32_t snum,
                 int32_t atk) {
  R row;
  row.type = type;
  row.stid = stid;
  row.snum = snum;
  row.atk = atk;
  dic.Add(key, std::make_shared<const R>(row));
}

// Replaces the whole hero record, so stats computed on the old one are gone. The tests read
// equipPro only after a later upgrade.
void SetHeroLevel(int32_t level) { HeroModel::Ist().data = std::make_shared<HeroVo>(level); }

std::vector<std::string> Toasts() { return {MessageModel::msgList.begin(), MessageModel::msgList.end()}; }

// Colour is set before Calculate because the stats depend on it, and the same object goes into the
// model, so tests see upgrades through the returned pointer.
std::shared_ptr<EquipVo> Wear(int32_t typeId, int32_t color = 0) {
  auto vo = std::make_shared<EquipVo>(typeId, EQUIP_POS::use);
  vo->color = color;
  vo->Calculate();
  EquipModel::Ist().SetData(vo);
  return vo;
}

std::vector<int32_t> EnchantTypes(const EquipVo& vo) {
  std::vector<int32_t> types;
  for (const Enchant& e : vo.enchatList) types.push_back(e.type);
  return types;
}

TEST(ForgeModel, RefineCapAndStarLimitTables) {
  const struct {
    int32_t heroLevel, cap;
  } caps[] = {{1, 0}, {50, 0}, {51, 10}, {59, 10}, {60, 20}, {125, 80}, {199, 150}, {200, 180}, {260, 180}};
  // From 51 to 199 the sampled caps fit (level / 10 - 4) * 10 in whole numbers: 125 gives (12 - 4)
  // * 10 = 80. Level 50 still gives 0, and 200 jumps to 180.
  for (const auto& c : caps) {
    SetHeroLevel(c.heroLevel);
    EXPECT_EQ(ForgeModel::MAX_RLV(), c.cap) << "hero level " << c.heroLevel;
  }

  ForgeModel& model = ForgeModel::Ist();
  EXPECT_EQ(model.StarLimit(), 21) << "no records: the smallest starts from 99";
  ForgeManager::Ist().NewGameData();
  EXPECT_EQ(model.StarLimit(), 1);
  EXPECT_EQ(model.SoulNum(), 0);
  const struct {
    int32_t least, limit;
  } limits[] = {{0, 1},   {1, 4},   {3, 4},   {4, 7},   {6, 7},   {7, 10},  {9, 10},
                {10, 13}, {12, 13}, {13, 16}, {15, 16}, {16, 21}, {40, 21}, {-1, 21}};
  // The other slots are held at 20, so index 5 sets the limit. The limits rise in threes: 1 and 3
  // give 4, 4 and 6 give 7. The entry of 40 leaves 20 as the smallest, which is still in the top
  // step.
  for (const auto& l : limits) {
    for (const auto& vo : model.list) vo->max_star = 20;
    model.list[5]->max_star = l.least;  // the smallest decides
    EXPECT_EQ(model.StarLimit(), l.limit) << "smallest max_star " << l.least;
  }
  model.list[0]->soul = 3;
  model.list[7]->soul = 4;
  EXPECT_EQ(model.SoulNum(), 7);
}

// The three searches look at slots with a worn item and give null when there is none, so a caller
// has to check the result.
TEST(ForgeModel, LowestSlotAmongTheWornOnes) {
  AddEquipRow(1001, 2, 1, 0, 0);
  AddEquipRow(1002, 5, 1, 0, 0);
  ForgeManager::Ist().NewGameData();
  ForgeModel& model = ForgeModel::Ist();
  EXPECT_EQ(model.GetMinStren(), nullptr) << "nothing worn";
  EXPECT_EQ(model.GetMinGem(), nullptr);
  EXPECT_EQ(model.GetMinRefine(), nullptr);

  Wear(1001);
  Wear(1002);
  // With the records reversed, a scan that keeps the first lowest record would find slot 5, so the
  // tie check below passes only if the slot type decides.
  ForgeList reversed(model.list.rbegin(), model.list.rend());
  model.SetData(reversed);  // slot 5 now comes before slot 2
  for (const auto& vo : model.list) vo->stren = vo->type == 8 ? 0 : 3;  // slot 8 is not worn
  EXPECT_EQ(model.GetMinStren()->type, 2) << "a tie goes to the lower slot type, whatever the order";
  model.GetData(5)->gem = 1;
  model.GetData(2)->gem = 2;
  EXPECT_EQ(model.GetMinGem()->type, 5);
  model.GetData(5)->refine = 4;
  EXPECT_EQ(model.GetMinRefine()->type, 2);
}

// Runs the four upgrade methods through one table of member pointers. Each pays what the next
// level's row asks, raises the level by one and updates the record, the worn item and the hero.
TEST(ForgeModel, LevelUpgradesPayTheNextRowAndRecomputeTheSlot) {
  AddEquipRow(1001, 3, 1, 0, 0, 100);
  AddLevelRow(ConfigData::strenDic, PairKey{3, 1}, 3, 11, 4, 10);
  AddLevelRow(ConfigData::gemDic, PairKey{3, 1}, 3, 14, 2, 20);
  AddLevelRow(ConfigData::refineDic, PairKey{3, 1}, 3, 17, 3, 30);
  AddLevelRow(ConfigData::soulDic, PairKey{1, 3}, 3, 101, 1, 40);  // keyed (soul, type)
  // Level 60 gives a refine cap of 20, so the second refining is refused for want of a row and not
  // by the cap.
  SetHeroLevel(60);
  ForgeManager::Ist().NewGameData();
  ForgeModel& model = ForgeModel::Ist();
  auto worn = Wear(1001);
  for (int32_t id : {11, 14, 17, 101}) GoodsModel::Ist().AddData(id, 5);
  std::vector<int32_t> raised;
  EventToken t = ForgeModel::event_updateVo.Add([&](std::shared_ptr<ForgeVo> vo) { raised.push_back(vo->type); });

  const struct {
    bool (ForgeModel::*up)(int32_t);
    int32_t ForgeVo::*level;
    int32_t goods, cost, atk;
    const char* fullToast;  // when no further row exists
  } kinds[] = {
      {&ForgeModel::Stren, &ForgeVo::stren, 11, 4, 10, "已经满级"},
      {&ForgeModel::UpGem, &ForgeVo::gem, 14, 2, 20, "已经满级"},
      {&ForgeModel::UpRefine, &ForgeVo::refine, 17, 3, 30, "已经满级"},
      {&ForgeModel::UpSoul, &ForgeVo::soul, 101, 1, 40, nullptr},
  };
  int32_t atk = 0;
  for (const auto& k : kinds) {
    MessageModel::msgList.clear();
    raised.clear();
    ASSERT_TRUE((model.*k.up)(3));
    ForgeVo& slot = *model.GetData(3);
    EXPECT_EQ(slot.*k.level, 1);
    EXPECT_EQ(GoodsModel::Ist().GetNum(k.goods), 5 - k.cost);
    atk += k.atk;
    EXPECT_EQ(slot.atk, atk) << "the record sums its rows";
    EXPECT_EQ(worn->atk, 100 + atk) << "the worn item recomputes";
    EXPECT_EQ(raised, (std::vector<int32_t>{3}));
    EXPECT_TRUE(MessageModel::msgList.empty());

    // No row for level 2: refused, nothing spent.
    EXPECT_FALSE((model.*k.up)(3));
    EXPECT_EQ(slot.*k.level, 1);
    EXPECT_EQ(GoodsModel::Ist().GetNum(k.goods), 5 - k.cost);
    EXPECT_EQ(Toasts(), k.fullToast ? std::vector<std::string>{k.fullToast} : std::vector<std::string>{});
  }
  EXPECT_EQ(HeroModel::Ist().data->equipPro.atk, 200) << "the hero follows the forge";

  // Material short: "材料不足", nothing changes.
  AddLevelRow(ConfigData::strenDic, PairKey{3, 2}, 3, 11, 4, 50);
  MessageModel::msgList.clear();
  raised.clear();
  // The first strengthening left one of the five goods and the new row asks for four, so now the
  // material is what refuses, not a missing row.
  EXPECT_FALSE(model.Stren(3));
  EXPECT_EQ(model.GetData(3)->stren, 1);
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 1);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足"}));
  EXPECT_TRUE(raised.empty());
  ForgeModel::event_updateVo.Remove(t);
}

// The cap follows the hero's current level for the same record. Row 11 is there to tell the cap
// apart from the end of the table.
TEST(ForgeModel, RefiningStopsAtTheCapOfTheHerosLevel) {
  for (int32_t lv = 1; lv <= 11; ++lv) AddLevelRow(ConfigData::refineDic, PairKey{1, lv}, 1, 17, 1, lv);
  ForgeManager::Ist().NewGameData();
  GoodsModel::Ist().AddData(17, 100);
  ForgeModel& model = ForgeModel::Ist();

  SetHeroLevel(50);
  EXPECT_FALSE(model.UpRefine(1));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"已经满级"}));
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 100);

  SetHeroLevel(51);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(model.UpRefine(1));
  MessageModel::msgList.clear();
  EXPECT_FALSE(model.UpRefine(1)) << "level 11 has a row but the cap is 10";
  EXPECT_EQ(model.GetData(1)->refine, 10);
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 90);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"已经满级"}));
}

TEST(ForgeModel, AnUpgradeThatCannotLastOrCostsBelowZeroIsRefused) {
  AddLevelRow(ConfigData::strenDic, PairKey{1, 1}, 1, 11, 2, 5);
  AddLevelRow(ConfigData::gemDic, PairKey{1, 1}, 1, 11, -3, 5);  // a faulty row: a negative cost
  AddLevelRow(ConfigData::soulDic, PairKey{1, 1}, 1, 11, 0, 5);  // a free step
  GoodsModel::Ist().AddData(11, 10);
  ForgeModel& model = ForgeModel::Ist();

  // Without seeded records the slot has only a detached record, whose level would be lost.
  EXPECT_FALSE(model.Stren(1));
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 10);

  ForgeManager::Ist().NewGameData();
  MessageModel::msgList.clear();
  // Simply subtracting a cost of -3 would raise the stock from 10 to 13, so the count has to stay
  // at 10.
  EXPECT_FALSE(model.UpGem(1));
  EXPECT_EQ(model.GetData(1)->gem, 0);
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 10) << "never paid out as a gain";
  EXPECT_TRUE(MessageModel::msgList.empty());

  EXPECT_TRUE(model.UpSoul(1)) << "a step of no material costs nothing";
  EXPECT_EQ(model.GetData(1)->soul, 1);
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 10);

  model.GetData(1)->soul = -1;
  EXPECT_FALSE(model.UpSoul(1));
  EXPECT_TRUE(MessageModel::msgList.empty()) << "a negative soul level is refused without a toast";
  // One more than the largest int32_t overflows, which is undefined in C++, so this level has to
  // be refused before a next one is worked out.
  model.GetData(1)->stren = std::numeric_limits<int32_t>::max();
  EXPECT_FALSE(model.Stren(1));
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 10);
}

// Upgrades here change the item itself, not a slot level. Rows 2101 and 2102 form a chain whose
// ore values, 5 and 12, give the costs; 2103 and 2104 serve the refusals. The updated list
// collects the ids from the equipment event.
class ItemUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddEquipRow(2101, 1, 10, 5, 2102);  // purple-able, next tier 2102
    AddEquipRow(2102, 1, 20, 12, 0, 200);
    AddEquipRow(2103, 1, 1, 0, 0);  // no black iron ore value
    AddEquipRow(2104, 1, 30, 2, 0);  // a faulty next tier with less ore
    ForgeManager::Ist().NewGameData();
    SetHeroLevel(10);
    MessageModel::msgList.clear();
    updates = EquipModel::event_updateVo.Add([this](std::shared_ptr<EquipVo> vo) { updated.push_back(vo->id); });
  }
  // The handler captures this fixture, so it has to be removed before the fixture is destroyed;
  // otherwise a later event would call into a dead object.
  void TearDown() override { EquipModel::event_updateVo.Remove(updates); }
  static int32_t Ore() { return GoodsModel::Ist().GetNum(GoodsModel::ORANGE_STONE); }
  ForgeModel& model = ForgeModel::Ist();
  std::vector<int32_t> updated;
  EventToken updates = 0;
};

TEST_F(ItemUpgradeTest, OrangeUpgradeOfAPurpleItem) {
  GoodsModel::Ist().AddData(GoodsModel::ORANGE_STONE, 6);
  // An ore value of 0 means the item cannot be upgraded, not that it is free, unlike a level step
  // whose row costs 0.
  auto noOre = Wear(2103, 3);
  EXPECT_FALSE(model.CompOrange(noOre, nullptr));
  auto blue = Wear(2101, 2);
  EXPECT_FALSE(model.CompOrange(blue, nullptr));
  EXPECT_FALSE(model.CompOrange(nullptr, nullptr));
  EXPECT_TRUE(MessageModel::msgList.empty()) << "refused silently";
  EXPECT_EQ(Ore(), 6);

  auto purple = Wear(2101, 3);
  // Stars and lock are set so that the test can see them survive, as the upgrade changes this
  // object in place.
  purple->SetStar(2);
  purple->locked = 1;
  const int32_t id = purple->id;
  ASSERT_TRUE(model.CompOrange(purple, nullptr));
  EXPECT_EQ(Ore(), 1) << "the row's ora";
  EXPECT_EQ(purple->color, 4);
  EXPECT_EQ(purple->typeid_, 2101);
  EXPECT_EQ(purple->Star(), 2);
  EXPECT_EQ(purple->locked, 1);
  EXPECT_EQ(purple->id, id);
  EXPECT_EQ(EnchantTypes(*purple), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(purple->enchatList[0].flow, 120);
  EXPECT_EQ(purple->atk, 293) << "recomputed at the orange rate";
  EXPECT_EQ(updated, (std::vector<int32_t>{id}));
  EXPECT_EQ(HeroModel::Ist().data->equipPro.atk, EquipModel::Ist().CalcHeroEquip().atk);

  auto another = Wear(2101, 3);
  EXPECT_FALSE(model.CompOrange(another, nullptr));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足"}));
  EXPECT_EQ(another->color, 3);
  EXPECT_EQ(Ore(), 1);
}

TEST_F(ItemUpgradeTest, OrangeUpgradeToTheNextTier) {
  GoodsModel::Ist().AddData(GoodsModel::ORANGE_STONE, 10);
  auto orange = Wear(2101, 4);
  orange->SetStar(3);
  auto next = std::make_shared<EquipVo>(2102, EQUIP_POS::prev);

  EXPECT_FALSE(model.CompOrange(orange, nullptr)) << "an orange item needs its next tier";
  EXPECT_FALSE(model.CompOrange(orange, next)) << "hero level 10 is below the next tier's 20";
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_EQ(Ore(), 10);

  SetHeroLevel(20);
  const int32_t id = orange->id;
  ASSERT_TRUE(model.CompOrange(orange, next));
  EXPECT_EQ(Ore(), 3) << "the difference of the two rows: 12 - 5";
  EXPECT_EQ(orange->typeid_, 2102);
  EXPECT_EQ(orange->basic->level, 20);
  EXPECT_EQ(orange->color, 4);
  EXPECT_EQ(orange->Star(), 3);
  EXPECT_EQ(orange->id, id);
  EXPECT_EQ(orange->pos, static_cast<int32_t>(EQUIP_POS::use));
  EXPECT_EQ(orange->atk, RoundToInt32(2.93f * 200)) << "the new row's stats";
  EXPECT_EQ(EnchantTypes(*orange), (std::vector<int32_t>{1, 2, 3}));

  // Short of ore, and a next tier that would cost less than nothing.
  auto second = Wear(2101, 5);
  // Colour 5 takes the same path to the next tier as orange. The price is again 12 - 5 = 7, and
  // only 3 ore are left.
  EXPECT_FALSE(model.CompOrange(second, next));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足"}));
  EXPECT_EQ(second->typeid_, 2101);
  MessageModel::msgList.clear();
  // Level 30 meets the level of row 2104, so the price is what is left to refuse: 2 - 12 = -10.
  SetHeroLevel(30);
  auto down = std::make_shared<EquipVo>(2104, EQUIP_POS::prev);
  EXPECT_FALSE(model.CompOrange(orange, down));
  EXPECT_EQ(Ore(), 3) << "a negative cost is never paid out";
  EXPECT_EQ(orange->typeid_, 2102);
}

TEST_F(ItemUpgradeTest, ItemsNotHeldOrOfAnotherPlayerAreNeverUpgraded) {
  GoodsModel::Ist().AddData(GoodsModel::ORANGE_STONE, 10);
  GoodsModel::Ist().AddData(GoodsModel::RED_STONE, 10);
  AddLevelRow(ConfigData::starDic, PairKey{1, 1}, 1, GoodsModel::RED_STONE, 2, 0);
  auto loose = std::make_shared<EquipVo>(2101, EQUIP_POS::use);  // not in the equipment list
  loose->color = 4;
  auto theirs = Wear(2101, 4);
  theirs->other = true;
  EXPECT_FALSE(model.CompOrange(loose, std::make_shared<EquipVo>(2102, EQUIP_POS::prev)));
  loose->color = 3;
  // As a purple item it would cost 5 of the 10 ore held, so what refuses it is that the equipment
  // list does not hold it.
  EXPECT_FALSE(model.CompOrange(loose, nullptr));
  EXPECT_FALSE(model.CompRed(loose));
  EXPECT_FALSE(model.CompRed(theirs));
  EXPECT_FALSE(model.CompRed(nullptr));
  EXPECT_EQ(Ore(), 10);
  EXPECT_EQ(GoodsModel::Ist().GetNum(GoodsModel::RED_STONE), 10);
  EXPECT_TRUE(updated.empty());
}

// CompRed looks for the row of the current star count plus one. With a row for star 5 alone, an
// item at star 4 can go up and one at star 0 cannot.
TEST_F(ItemUpgradeTest, RedStarUpgrade) {
  Base_star five;
  five.type = 1;
  five.star = 5;
  five.rate = 500;
  five.stid = GoodsModel::RED_STONE;
  five.snum = 2;
  ConfigData::starDic.Add(PairKey{1, 5}, std::make_shared<const Base_star>(five));
  GoodsModel::Ist().AddData(GoodsModel::RED_STONE, 3);
  auto purple = Wear(2102, 3);
  purple->SetStar(4);
  EXPECT_FALSE(model.CompRed(purple)) << "below orange";
  auto orange = Wear(2102, 4);
  EXPECT_FALSE(model.CompRed(orange)) << "no row for star 1";
  EXPECT_TRUE(MessageModel::msgList.empty());

  orange->SetStar(4);
  model.GetData(1)->max_star = 8;
  ASSERT_TRUE(model.CompRed(orange));
  EXPECT_EQ(orange->Star(), 5);
  EXPECT_EQ(orange->color, 5);
  EXPECT_EQ(orange->starBasic->rate, 500);
  // Rate 500 gives the factor 1.05 and colour 5 the factor 8.79, so 1.05 * 8.79 * 200 = 1845.9,
  // which rounds to 1846.
  EXPECT_EQ(orange->atk, RoundToInt32(1.05f * 8.79f * 200)) << "m = 9.2295";
  EXPECT_EQ(EnchantTypes(*orange), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(model.GetData(1)->max_star, 5) << "set to the new star count, even when lower";
  EXPECT_EQ(GoodsModel::Ist().GetNum(GoodsModel::RED_STONE), 1);
  EXPECT_EQ(updated, (std::vector<int32_t>{orange->id}));

  orange->SetStar(4);
  EXPECT_FALSE(model.CompRed(orange));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足"}));
  EXPECT_EQ(orange->Star(), 4);
}

}  // namespace
