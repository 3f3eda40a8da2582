/*
 * Tests the bag of goods: which goods go to the wallet or the hero instead, how stacks merge and
 * are used up, and how counts are read. The fixture fills a small goods table by hand and counts
 * the bag's list event, which separates quiet calls such as AddData from those that notify. The
 * bag, wallet and message list are shared, and the tests count on finding them empty at their
 * start.
 */
#include "framework/economy/GoodsModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"

namespace {

// Uses the same id for the row and its key; fields not set here keep their defaults.
void AddGoodsRow(int32_t id, const std::string& name, int32_t type) {
  Base_goods row;
  row.typeid_ = id;
  row.name = name;
  row.type = type;
  ConfigData::goodsDic.Add(id, std::make_shared<const Base_goods>(row));
}

class GoodsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is static, so rows loaded by an earlier test in the same process would otherwise
    // still be there.
    ConfigData::goodsDic.Clear();
    AddGoodsRow(11, "铁矿石", 1);
    AddGoodsRow(12, "黑铁矿", 1);
    AddGoodsRow(17, "玄铁", 2);
    AddGoodsRow(201, "精英宝箱", GoodsModel::ELITE_BOX_TYPE);
    AddGoodsRow(202, "高级宝箱", GoodsModel::ELITE_BOX_TYPE);
    AddGoodsRow(905, "328代金券", 900);
    token = GoodsModel::event_updateList.Add([this] { ++listUpdates; });
  }
  void TearDown() override {
    // The handler captures this, and each test has its own fixture object, so a handler left
    // behind would point at a destroyed one.
    GoodsModel::event_updateList.Remove(token);
    ConfigData::goodsDic.Clear();
  }
  // Wraps a stack as a reward entry whose equipment part is null.
  static std::shared_ptr<MixVo> Goods(int32_t id, int64_t num) {
    return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
  }
  // The name comes from a handmade basic row, so the tests need no equipment table for it.
  static std::shared_ptr<EquipVo> Equip(int32_t id, const std::string& name, int32_t color) {
    auto e = std::make_shared<EquipVo>(0, EQUIP_POS::bag);
    e->id = id;
    e->color = color;
    Base_equip row;
    row.name = name;
    e->basic = std::make_shared<const Base_equip>(row);
    return e;
  }
  GoodsModel& bag = GoodsModel::Ist();
  GameModel& wallet = GameModel::Ist();
  int listUpdates = 0;
  EventToken token = 0;
};

TEST_F(GoodsModelTest, CurrencyGoodsGoToTheWalletAndMakeNoStack) {
  // Starts 100 below the cap, so the gain of 500 would overshoot it by 400.
  wallet.gold = GameModel::MAX_GOLD - 100;
  bag.AddData(GoodsModel::GEM_ID, 10);
  bag.AddData(GoodsModel::GOLD_ID, 500);
  bag.AddData(GoodsModel::CREDIT_ID, 7);
  // More than 32 bits hold, so the count has to stay 64 bits wide all the way from the stack to
  // the wallet.
  bag.AddData(std::make_shared<GoodsVo>(GoodsModel::VOUCHER, int64_t{5000000000}));
  EXPECT_EQ(wallet.gem, 10);
  EXPECT_EQ(wallet.gold, GameModel::MAX_GOLD) << "capped like any gold gain";
  EXPECT_EQ(wallet.credit, 7);
  EXPECT_EQ(wallet.voucher, 5000000000);
  EXPECT_TRUE(bag.list.empty());
  EXPECT_EQ(listUpdates, 0) << "AddData raises nothing";

  bag.AddList(MixList{Goods(GoodsModel::GEM_ID, 1)});
  EXPECT_EQ(wallet.gem, 11);
  EXPECT_TRUE(bag.list.empty());
  EXPECT_EQ(listUpdates, 1) << "AddList raises once even when nothing was stacked";

  bag.AddData(GoodsModel::GEM_ID, -10);  // a negative gain takes nothing away
  EXPECT_EQ(wallet.gem, 11);
  // Goods 11 is ordinary, so SpecialGoods does not claim it and it is left for the bag.
  EXPECT_FALSE(bag.SpecialGoods(GoodsVo(11, 1)));
}

TEST_F(GoodsModelTest, ExperienceGoodsGoToTheHero) {
  // At the level cap experience gathers without levelling, so the whole gain shows in exp.
  HeroModel::Ist().data = std::make_shared<HeroVo>(200);
  bag.AddData(GoodsModel::EXP_ID, 35);
  bag.AddData(std::make_shared<GoodsVo>(GoodsModel::EXP_ID, int64_t{5000000000}));
  bag.AddData(GoodsModel::EXP_ID, -5);
  // 35 + 5000000000; the gain of -5 took nothing away.
  EXPECT_EQ(HeroModel::Ist().data->exp, 5000000035);
  EXPECT_TRUE(bag.list.empty());

  HeroModel::Ist().data.reset();
  bag.AddData(GoodsModel::EXP_ID, 10);  // no hero yet: nothing to give it to, still no stack
  EXPECT_TRUE(bag.list.empty());
}

TEST_F(GoodsModelTest, GoodsMergeIntoTheFirstStackOfTheirId) {
  auto given = std::make_shared<GoodsVo>(11, 3);
  bag.AddData(given);
  bag.AddData(11, 3);
  bag.AddData(12, 1);
  bag.AddData(4242, 2);  // not in the table: still stacked, with an empty row
  ASSERT_EQ(bag.list.size(), 3u);
  EXPECT_EQ(bag.list[0]->id, 11);
  EXPECT_EQ(bag.list[0]->num, 6);
  EXPECT_NE(bag.list[0], given) << "the bag keeps its own stack";
  EXPECT_EQ(given->num, 3);
  EXPECT_EQ(bag.list[0]->basic->name, "铁矿石");
  EXPECT_EQ(bag.list[2]->id, 4242);
  ASSERT_NE(bag.list[2]->basic, nullptr);
  EXPECT_EQ(bag.list[2]->basic->name, "");
  EXPECT_EQ(listUpdates, 0);

  bag.AddData(11, -4);  // a negative count never takes goods away
  EXPECT_EQ(bag.GetBigNum(11), 6);
  bag.AddData(std::make_shared<GoodsVo>(11, std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(bag.GetBigNum(11), std::numeric_limits<int64_t>::max()) << "a count stops at the limit";

  // Missing lists, entries and entries without goods add nothing.
  bag.AddList(MixList{});
  bag.AddList(GoodsVoList{});
  // An empty list returns silently, unlike a filled list from which nothing is stacked.
  EXPECT_EQ(listUpdates, 0);
  bag.AddData(std::shared_ptr<MixVo>());
  bag.AddData(std::make_shared<MixVo>());
  // Only the last entry counts: the first is null and the second holds equipment without goods.
  bag.AddList(MixList{nullptr, std::make_shared<MixVo>(Equip(1, "剑", 2), nullptr), Goods(12, 2)});
  bag.AddList(GoodsVoList{nullptr, std::make_shared<GoodsVo>(12, 3)});
  EXPECT_EQ(bag.list.size(), 3u);
  // 1 held from before, then 2 and 3 from the two lists.
  EXPECT_EQ(bag.GetBigNum(12), 6);
  // One event for each filled list, however many of its entries were skipped; the AddData calls
  // with empty entries raised none.
  EXPECT_EQ(listUpdates, 2);

  // Setting a single stack raises the event, which adding one through AddData does not.
  bag.SetData(std::make_shared<GoodsVo>(17, 1));
  EXPECT_EQ(bag.GetNum(17), 1);
  EXPECT_EQ(listUpdates, 3);
}

TEST_F(GoodsModelTest, UseGoodsTakesFromTheLastStackThatHoldsEnough) {
  // A loaded bag may hold two stacks of one id.
  bag.SetData(GoodsVoList{std::make_shared<GoodsVo>(11, 5), nullptr, std::make_shared<GoodsVo>(12, 9),
                          std::make_shared<GoodsVo>(11, 2)});
  ASSERT_EQ(bag.list.size(), 3u) << "empty entries are dropped";
  listUpdates = 0;

  // The two stacks hold 5 and 2, so 6 is refused although 7 are there in all.
  EXPECT_FALSE(bag.UseGoods(11, 6)) << "counts are never added across stacks";
  EXPECT_TRUE(bag.UseGoods(11, 1));
  EXPECT_EQ(bag.list[2]->num, 1) << "the last stack goes first";
  // The last stack has 1 left, so the search goes on to the first, where 5 - 4 leaves 1.
  EXPECT_TRUE(bag.UseGoods(11, 4));
  EXPECT_EQ(bag.list[0]->num, 1) << "the last stack holds too few, so the first one pays";
  // Both stacks now hold 1; the search from the back empties the last, and the one at index 0
  // stays.
  EXPECT_TRUE(bag.UseGoods(11, 1));
  ASSERT_EQ(bag.list.size(), 2u) << "an emptied stack is removed";
  EXPECT_EQ(bag.list[0]->num, 1);
  EXPECT_EQ(bag.list[1]->id, 12);
  EXPECT_EQ(listUpdates, 3);

  // The shared pointer keeps the stack alive after its removal, so its count must be brought to 0
  // as well as the stack dropped from the list.
  auto kept = bag.GetData(12);
  EXPECT_TRUE(bag.UseGoods(12, 9));
  EXPECT_EQ(bag.GetData(12), nullptr);
  EXPECT_EQ(kept->num, 0) << "a window still holding the stack reads it safely";
  EXPECT_FALSE(bag.UseGoods(12, 1));
  EXPECT_FALSE(bag.UseGoods(99, 1));
}

TEST_F(GoodsModelTest, UseGoodsRefusesZeroAndNegativeCounts) {
  bag.AddData(11, 6);
  // Comparing with the held count alone would let these pass, and taking -6 from 6 would raise the
  // stack to 12. Id 77 covers the same amounts for goods not in the bag.
  for (int32_t n : {0, -1, -6, std::numeric_limits<int32_t>::min()}) {
    EXPECT_FALSE(bag.UseGoods(11, n)) << n;
    EXPECT_FALSE(bag.UseGoods(77, n)) << n;
  }
  EXPECT_EQ(bag.GetBigNum(11), 6);
  EXPECT_EQ(bag.list.size(), 1u);
  EXPECT_EQ(listUpdates, 0);

  EXPECT_FALSE(bag.UseGoods(11, 7));
  EXPECT_TRUE(bag.UseGoods(11, 6));
  EXPECT_TRUE(bag.list.empty());
}

TEST_F(GoodsModelTest, VoucherPacksTurnIntoVouchers) {
  // The values follow no order of the ids: 908 is worth 68, less than 903.
  const std::pair<int32_t, int32_t> packs[] = {{901, 6},   {902, 30},  {903, 128}, {904, 198},
                                               {905, 328}, {906, 388}, {907, 648}, {908, 68}};
  for (auto [id, value] : packs) EXPECT_EQ(GoodsModel::VoucherValue(id), value) << id;
  EXPECT_EQ(GoodsModel::VoucherValue(11), 0);

  bag.AddData(905, 3);
  bag.UseVoucher(905, 2);
  // 2 packs of 328.
  EXPECT_EQ(wallet.voucher, 656);
  EXPECT_EQ(bag.GetNum(905), 1);
  // One pack is left, so a request for two fails as a whole: nothing is consumed and no part is
  // paid.
  bag.UseVoucher(905, 2);
  EXPECT_EQ(wallet.voucher, 656);
  EXPECT_EQ(bag.GetNum(905), 1);
  bag.UseVoucher(905, -1);
  EXPECT_EQ(wallet.voucher, 656);
  bag.AddData(11, 2);
  bag.UseVoucher(11, 2);  // not a pack: consumed for nothing
  EXPECT_EQ(wallet.voucher, 656);
  EXPECT_EQ(bag.GetNum(11), 0);
  // One message for each of the four UseVoucher calls so far, in order. A negative count gets the
  // same message as a short one, and goods that are no pack still report success.
  EXPECT_EQ(std::vector<std::string>(MessageModel::msgList.begin(), MessageModel::msgList.end()),
            (std::vector<std::string>{"使用成功", "数量不足", "数量不足", "使用成功"}));

  // Four million packs of 648 are worth more than 32 bits hold.
  bag.AddData(907, 4000000);
  // 4000000 * 648 is 2592000000, above the int32_t limit of 2147483647, so the product must be
  // formed in 64 bits.
  bag.UseVoucher(907, 4000000);
  EXPECT_EQ(wallet.voucher, 656 + int64_t{4000000} * 648);
}

TEST_F(GoodsModelTest, CountsAndLookups) {
  bag.AddData(std::make_shared<GoodsVo>(11, int64_t{5000000000}));
  bag.AddData(std::make_shared<GoodsVo>(12, int64_t{3000000000}));
  bag.AddData(201, 1);
  bag.AddData(202, 2);
  // 5000000000 - 4294967296 is 705032704: GetNum keeps only the low 32 bits, so large counts must
  // be read with GetBigNum.
  EXPECT_EQ(bag.GetNum(11), 705032704);
  EXPECT_EQ(bag.GetBigNum(11), 5000000000);
  // 3000000000 has bit 31 set, so the signed reading is 3000000000 - 4294967296.
  EXPECT_EQ(bag.GetNum(12), -1294967296) << "the low 32 bits, as a signed count";
  EXPECT_EQ(bag.GetNum(13), 0);
  EXPECT_EQ(bag.GetBigNum(13), 0);
  EXPECT_EQ(bag.GetData(13), nullptr);
  ASSERT_NE(bag.GetData(201), nullptr);
  EXPECT_EQ(bag.GetData(201)->num, 1);

  // The result runs from the back of the bag: 202 was added last and comes first.
  GoodsVoList boxes = bag.GetListByType(GoodsModel::ELITE_BOX_TYPE);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->id, 202);
  EXPECT_EQ(boxes[1]->id, 201);
  EXPECT_TRUE(bag.GetListByType(300).empty());
  EXPECT_EQ(bag.list[2]->id, 201) << "the bag's own order is unchanged";
}

TEST_F(GoodsModelTest, ARewardEntryIsNamedByItsEquipmentFirst) {
  auto both = std::make_shared<MixVo>(Equip(77, "屠龙刀", 4), std::make_shared<GoodsVo>(11, 3));
  EXPECT_EQ(both->Id(), 77);
  EXPECT_EQ(both->Name(), "屠龙刀");
  auto goods = Goods(11, 3);
  EXPECT_EQ(goods->Id(), 11);
  EXPECT_EQ(goods->Name(), "铁矿石");
  MixVo none;
  // An entry with neither equipment nor goods answers with 0 and an empty name, so callers can ask
  // without checking first.
  none.mvo = std::make_shared<MysteryVo>();
  EXPECT_EQ(none.Id(), 0);
  EXPECT_EQ(none.Name(), "");

  bag.AddData(both);
  // Equipment decides the name and id only; AddData still looks at the goods part.
  EXPECT_EQ(bag.GetBigNum(11), 3) << "the goods stack is still added";
}

}  // namespace
