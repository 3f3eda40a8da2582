// Festival gift boxes: the weighted draw and its edges, opening boxes from the wallet and the
// daily free gift; the consumption and activity-item exchanges.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "liveops/gifts/ExchangeModel.h"
#include "liveops/gifts/GboxModel.h"
#include "tests/support/TestSupport.h"

namespace {

using Table = std::vector<GboxModel::GboxGoods>;

// Each test starts from the shipped data, a newly built scene and a scripted random source. The
// tests steer the draws by assigning to rnd->ints and count them through rnd->intCalls.
class GboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    Main::BuildScene();
    rnd = &testsupport::UseScriptedRandom();
  }
  // Ignores whether the alert is showing, so this is the last message set, even after the alert
  // was closed. Empty when no alert exists.
  static std::string AlertText() { return Alert::ist ? Alert::ist->msg->text : std::string(); }
  // Stricter than AlertText: a hidden reward window counts as none, so an empty string means that
  // no reward is on screen.
  static std::string RewardTitle() {
    return Reward::ist && Reward::ist->node()->activeInHierarchy() ? Reward::ist->msg->text : std::string();
  }
  // (goods id, count) of each entry.
  static std::vector<std::pair<int32_t, int64_t>> Goods(const MixList& list) {
    std::vector<std::pair<int32_t, int64_t>> out;
    for (const auto& e : list) out.emplace_back(e->gvo->id, e->gvo->num);
    return out;
  }
  testsupport::ScriptedRandom* rnd = nullptr;
};

}  // namespace

TEST_F(GboxTest, ARollPicksTheFirstRowWhoseRunningWeightIsAboveIt) {
  // The rolls sit on the edges of the rows. Row 0 has a running weight of 1000, so 999 still falls
  // in it, while 1000 is not below 1000 and moves on to row 1. A roll of 10000 equals the full
  // total, no running weight is above it and the pick comes back empty.
  const struct {
    int64_t roll;
    std::optional<size_t> row;
  } cases[] = {{0, 0},    {999, 0},  {1000, 1}, {2999, 2}, {3000, 3},  {5999, 3},
               {6000, 4}, {8999, 5}, {9000, 6}, {9999, 6}, {10000, {}}};
  for (const auto& c : cases) EXPECT_EQ(GboxModel::GboxPick(GboxModel::gbox_goods, c.roll), c.row) << c.roll;
  // The edges above hold only for this total, so a change to one row's weight has to be balanced
  // in another and the cases moved with it.
  int64_t total = 0;
  for (const auto& g : GboxModel::gbox_goods) total += g.weight;
  EXPECT_EQ(total, 10000);
}

TEST_F(GboxTest, EachBoxDrawsARowAndItsCountAndNothingIsDrawnFromAnEmptyRange) {
  // The script is used up in pairs, a roll for the row and then its count: 2999 lands in row 2
  // with 3000000, 3000 in row 3 with 2, and 0 in row 0 with 50.
  rnd->ints = {2999, 3000000, 3000, 2, 0, 50};
  EXPECT_EQ(Goods(GboxModel::GboxReward(3)),
            (std::vector<std::pair<int32_t, int64_t>>{{2, 3000000}, {13, 2}, {15, 50}}));
  EXPECT_EQ(rnd->intCalls, 6);

  // Restarts the count, so the zero checked below covers just the calls that must not draw: no
  // boxes, a negative number, no rows, and rows whose weights add up to 0.
  rnd->intCalls = 0;
  EXPECT_TRUE(GboxModel::GboxReward(0).empty());
  EXPECT_TRUE(GboxModel::GboxReward(-5).empty());
  EXPECT_TRUE(GboxModel::GboxReward(3, Table{}).empty());
  EXPECT_TRUE(GboxModel::GboxReward(3, Table{{0, 1, 1, 1}, {0, 2, 1, 1}}).empty());
  EXPECT_EQ(rnd->intCalls, 0) << "no roll over an empty range";

  // A count at the top of the range has nothing to draw from; a most below the least is the least.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // One scripted value is enough, since the only draw is the one for the row. The count is taken
  // straight from the row.
  rnd->ints = {0};
  EXPECT_EQ(Goods(GboxModel::GboxReward(1, Table{{5, 7, kMax, kMax}})),
            (std::vector<std::pair<int32_t, int64_t>>{{7, kMax}}));
  EXPECT_EQ(rnd->intCalls, 1);
  rnd->ints = {0, 4};
  EXPECT_EQ(Goods(GboxModel::GboxReward(1, Table{{5, 7, 4, 2}})), (std::vector<std::pair<int32_t, int64_t>>{{7, 4}}));

  // The preview lists the rows in table order, one entry each, without drawing. Its third and
  // fourth entries are the rows that rolls 2999 and 3000 picked above.
  EXPECT_EQ(Goods(GboxModel::GboxPreview()),
            (std::vector<std::pair<int32_t, int64_t>>{
                {15, 50}, {16, 50}, {2, 3000000}, {13, 2}, {101, 3}, {19, 1}, {20, 1}}));
}

TEST_F(GboxTest, BoxesOpenFromTheWalletUpToTheirNumberAndAtMostAHundred) {
  GameModel& w = GameModel::Ist();
  w.gbox = 2;
  // Asking for more than the wallet holds is refused as a whole; the two boxes that are there are
  // not opened instead.
  EXPECT_FALSE(GboxModel::Ist().OpenGbox(3));
  EXPECT_EQ(AlertText(), "开启的礼包数超过拥有数量，请重新确定数量");
  EXPECT_FALSE(GboxModel::Ist().OpenGbox(0));
  EXPECT_FALSE(GboxModel::Ist().OpenGbox(-1));
  // Checked after all three refusals, so a negative number has not added boxes to the wallet
  // either.
  EXPECT_EQ(w.gbox, 2);
  EXPECT_EQ(RewardTitle(), "");

  rnd->ints = {3000};  // every roll, and every count clamped to its row's
  EXPECT_TRUE(GboxModel::Ist().OpenGbox(2));
  EXPECT_EQ(w.gbox, 0);
  // Roll 3000 picks row 3, which gives 2 of goods 13, and two boxes make 4.
  EXPECT_EQ(GoodsModel::Ist().GetNum(13), 4);
  EXPECT_EQ(RewardTitle(), "获得物品");
  EXPECT_FALSE(Reward::autoClose);

  w.gbox = 150;
  // Each roll picks row 2, and 2999 as a count is raised to that row's 3000000.
  rnd->ints = {2999};
  // The wallet holds enough here, so it is the limit of a hundred that refuses 101, and nothing is
  // opened.
  EXPECT_FALSE(GboxModel::Ist().OpenGbox(101));
  EXPECT_EQ(w.gbox, 150);
  // Without a number it opens as many as it may: 100 of the 150, which leaves 50 and pays 100 x
  // 3000000 gold.
  EXPECT_TRUE(GboxModel::Ist().OpenGbox());
  EXPECT_EQ(w.gbox, 50);
  EXPECT_EQ(w.gold, int64_t{300000000});
  w.gbox = 0;
  EXPECT_FALSE(GboxModel::Ist().OpenGbox());
}

TEST_F(GboxTest, TheFreeGiftComesOnceADay) {
  // A fixed clock decides what counts as today, so the day changes only when the test moves it.
  ServerTime::time = 1700000000;
  ServerTime::webTime = true;
  int raised = 0;
  GboxModel::event_update.Add([&] { ++raised; });
  GboxModel& m = GboxModel::Ist();
  EXPECT_FALSE(m.BuyFreeGift(100, 1)) << "none before the day's tick";
  m.OnTimer();
  // The stored day is what makes the second OnTimer on the same date do nothing: no new gift and
  // no event.
  EXPECT_EQ(GboxModel::ts, TimerModel::Today());
  EXPECT_EQ(GboxModel::free_num, 1);
  EXPECT_EQ(raised, 1);
  m.OnTimer();
  EXPECT_EQ(raised, 1) << "the same day ticks nothing";
  // A negative amount is refused without using up the gift, as the next call still succeeds.
  EXPECT_FALSE(m.BuyFreeGift(-100, 1));
  EXPECT_TRUE(m.BuyFreeGift(100, 2));
  EXPECT_EQ(GameModel::Ist().gold, 100);
  EXPECT_EQ(GameModel::Ist().gbox, 2);
  EXPECT_EQ(GboxModel::free_num, 0);
  EXPECT_EQ(AlertText(), "获得100金币，2个节日礼盒");
  EXPECT_FALSE(m.BuyFreeGift(100, 2));
  // A full day of seconds reaches the next date whatever the hour, and the tick then brings the
  // used-up gift back to 1.
  ServerTime::time += 86400;
  m.OnTimer();
  EXPECT_EQ(GboxModel::free_num, 1);
}

namespace {

// Adds small exchange tables with known rows to the gift box set-up, so prices and limits do not
// depend on the shipped ones.
class ExchangeTest : public GboxTest {
 protected:
  void SetUp() override {
    // The base goes first because it loads the shipped data; the tables are cleared after that,
    // leaving only the rows added here.
    GboxTest::SetUp();
    ConfigData::consumeExchangeDic.Clear();
    ConfigData::activityExchangeDic.Clear();
    // Goods are read in threes, starting with id and count. Here 13 x 5 is the only one that pays:
    // 15 has a count of 0 and 16 lacks its other two numbers.
    Consume(1, 100, {13, 5, 0, 15, 0, 0, 16});
    Consume(2, 300, {101, 1, 0});
    // Three of item 500 buy two of goods 13, at most twice.
    Activity(1, 500, 3, {13, 2, 0}, 2);
    Activity(2, 501, 1, {19, 1, 0}, 5);
  }
  static void Consume(int32_t id, int32_t num, std::vector<int32_t> goods) {
    Base_consume_exchange r;
    r.id = id;
    r.num = num;
    r.goods = std::move(goods);
    ConfigData::consumeExchangeDic.Add(id, std::make_shared<const Base_consume_exchange>(r));
  }
  static void Activity(int32_t id, int32_t mid, int32_t mnum, std::vector<int32_t> reward, int32_t rnum) {
    Base_activity_exchange r;
    r.id = id;
    r.mid = mid;
    r.mnum = mnum;
    r.reward = std::move(reward);
    r.rnum = rnum;
    ConfigData::activityExchangeDic.Add(id, std::make_shared<const Base_activity_exchange>(r));
  }
};

}  // namespace

TEST_F(ExchangeTest, TheListsFillFromTheTablesAndTheResetClearsOnlyTheClaims) {
  ExchangeModel& x = ExchangeModel::Ist();
  // Only row 2 is held beforehand, so Init has to keep it in front with its 4 draws and append the
  // missing row 1.
  x.aev = {std::make_shared<ActivityExchangeVo>(2, 4)};
  x.Init();
  ASSERT_EQ(x.cev.size(), 2u);
  EXPECT_EQ(x.cev[0]->id, 1);
  EXPECT_EQ(x.cev[1]->basic->num, 300);
  ASSERT_EQ(x.aev.size(), 2u);
  EXPECT_EQ(x.aev[0]->draw, 4) << "a held entry stays";
  EXPECT_EQ(x.aev[1]->id, 1);
  EXPECT_EQ(x.aev[1]->draw, 0);

  // Id 99 is in no table. Unlike the activity list, which is topped up row by row, a consumption
  // list that already has entries is left as it is.
  x.cev = {std::make_shared<ConsumeExchangeVo>(2, 1), std::make_shared<ConsumeExchangeVo>(99, 1)};
  x.Init();
  EXPECT_EQ(x.cev.size(), 2u) << "a list from the save is not refilled";
  EXPECT_EQ(x.cev[1]->basic->num, 0) << "a missing row is an empty one";
  EXPECT_FALSE(ExchangeModel::GetCEBasic(99, false));
  EXPECT_FALSE(ExchangeModel::GetAEBasic(99, false));
  GameModel::Ist().points = 700;
  x.ResetConsume();
  EXPECT_EQ(x.cev[0]->reward, 0);
  EXPECT_EQ(x.cev[1]->reward, 0);
  EXPECT_EQ(x.aev[0]->draw, 4);
  EXPECT_EQ(GameModel::Ist().points, 700);
}

TEST_F(ExchangeTest, AConsumptionRowIsClaimedOnceWithEnoughPointsWhichStay) {
  auto vo = std::make_shared<ConsumeExchangeVo>(1, 0);
  const MixList goods = vo->GetMixVos();
  ASSERT_EQ(goods.size(), 1u) << "a count of 0 and an incomplete triple pay nothing";
  EXPECT_EQ(goods[0]->gvo->id, 13);
  // Row 1 asks for 100 points, so 99 is one short and 100 is just enough.
  GameModel::Ist().points = 99;
  EXPECT_FALSE(ExchangeModel::Ist().RewardConsume(vo, goods[0]));
  EXPECT_EQ(AlertText(), "消费积分不足！");
  GameModel::Ist().points = 100;
  EXPECT_TRUE(ExchangeModel::Ist().RewardConsume(vo, goods[0]));
  EXPECT_EQ(vo->reward, 1);
  EXPECT_EQ(GoodsModel::Ist().GetNum(13), 5);
  EXPECT_EQ(RewardTitle(), "领取消费奖励");
  EXPECT_TRUE(Reward::autoClose);
  // The points are a threshold and not a price. They still suffice for the second try, so it is
  // the earlier claim that refuses it.
  EXPECT_EQ(GameModel::Ist().points, 100);
  EXPECT_FALSE(ExchangeModel::Ist().RewardConsume(vo, goods[0]));
  EXPECT_EQ(AlertText(), "已经兑换过该奖励");
  EXPECT_EQ(GoodsModel::Ist().GetNum(13), 5);
}

TEST_F(ExchangeTest, ActivityItemsTradeUpToTheRowsLimit) {
  auto vo = std::make_shared<ActivityExchangeVo>(1, 0);
  GoodsModel::Ist().AddData(500, 2);
  EXPECT_FALSE(ExchangeModel::Ist().RewardActivity(vo));
  EXPECT_EQ(AlertText(), "活动物品不足！");
  EXPECT_EQ(vo->draw, 0);
  // Makes 9 of item 500. Two trades at 3 each leave 3, enough for another, so the third try is
  // stopped by the limit of 2 and not by the price.
  GoodsModel::Ist().AddData(500, 7);
  // The result cannot tell a trade from a refusal, so the draw count and the goods are checked
  // instead.
  EXPECT_FALSE(ExchangeModel::Ist().RewardActivity(vo)) << "reports false even when it trades";
  EXPECT_EQ(RewardTitle(), "领取兑换奖励");
  EXPECT_FALSE(ExchangeModel::Ist().RewardActivity(vo));
  EXPECT_EQ(vo->draw, 2);
  EXPECT_EQ(GoodsModel::Ist().GetNum(500), 3);
  EXPECT_EQ(GoodsModel::Ist().GetNum(13), 4);
  EXPECT_FALSE(ExchangeModel::Ist().RewardActivity(vo));
  EXPECT_EQ(AlertText(), "已达兑换数量限制！");
  EXPECT_EQ(GoodsModel::Ist().GetNum(500), 3);
  // A row the table lacks asks for nothing and so trades nothing.
  EXPECT_FALSE(ExchangeModel::Ist().RewardActivity(std::make_shared<ActivityExchangeVo>(99, 0)));
  EXPECT_EQ(AlertText(), "活动物品不足！");
}
