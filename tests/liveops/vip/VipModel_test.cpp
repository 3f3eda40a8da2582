/*
 * Exercises points, levels, the card, daily counters and exchange offers, first on the model and
 * then through the cells and panels that show it. Tests write values straight to V(), move time
 * with Seconds or ServerTime::time, and read the outcome from the model, the labels or the
 * recorded requests. Vouchers, gems and the hero level live in shared singletons, so gems are
 * compared with an amount taken beforehand. In the exchange tests StartGame runs before GetData
 * fetches an offer.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/adverts/AdvertModel.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/ColorUtil.h"
#include "liveops/vip/VipManager.h"
#include "liveops/vip/VipPanel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "tests/liveops/vip/VipFixture.h"

// The cases sit on both sides of each threshold: 5 points give level 0 and 6 give level 1, 29 stay
// at level 1 and 30 give level 2. Points far beyond the last row keep the highest level, as 100000
// shows. SetVipLevel derives both the level and the static bonus rate from rmb, so it has to run
// after rmb is written.
TEST_F(VipTest, PointsReachTheLevelOfEveryThresholdTheyMeet) {
  struct Case {
    int32_t rmb;
    int32_t level;
    float rate;
  };
  for (const Case& c : {Case{0, 0, 0.0f}, Case{5, 0, 0.0f}, Case{6, 1, 0.025f}, Case{29, 1, 0.025f}, Case{30, 2, 0.05f},
                        Case{100000, 2, 0.05f}}) {
    V().rmb = c.rmb;
    V().SetVipLevel();
    EXPECT_EQ(V().level, c.level) << c.rmb;
    EXPECT_FLOAT_EQ(VipModel::vip_exp_rate, c.rate) << c.rmb;
  }
  // Points below every row's threshold give level 0 and no bonus, as does a level without a row.
  ConfigData::vipBenefitsDic.Clear();
  // Leaves a table whose only row is level 3 at 100 points, so levels 1 and 2 have no row. With 99
  // points the result must drop to 0, not to a level guessed from the gap.
  Level(3, 100, 750);
  V().rmb = 99;
  V().SetVipLevel();
  EXPECT_EQ(V().level, 0);
  EXPECT_FLOAT_EQ(VipModel::vip_exp_rate, 0.0f);
  // Level 1 has no row here, so its text shows a threshold of 0 and no benefit line. For level 3
  // the configured 750 is shown as 7%, with the fraction dropped.
  EXPECT_EQ(VipModel::GetBenefitsByLevel(1), "累积兑换0可达到会员等级1，权益如下：\n");
  EXPECT_EQ(VipModel::GetBenefitsByLevel(3), "累积兑换100可达到会员等级3，权益如下：\n经验值加成：7%\n");
}

TEST_F(VipTest, AdvertsAreSkippedWithTheCardOrFromTheTwentiethAdvertOfTheDay) {
  struct Case {
    bool on;
    int32_t advnum;
    bool skip;
  };
  // Either condition is enough: the card skips adverts at a count of 0, and without the card the
  // count must reach 20, so 19 still shows them.
  for (const Case& c : {Case{false, 0, false}, Case{false, 19, false}, Case{false, 20, true}, Case{true, 0, true}}) {
    V().UpdateData(c.on ? 1 : 0, 3, c.advnum);
    EXPECT_EQ(V().SkipAd(), c.skip) << c.on << " " << c.advnum;
  }
  // A redeemed card turns it on without touching the advert count, and is saved at once.
  V().UpdateData(0, 0, 0);
  V().UpdateCardData(1, 30);
  EXPECT_TRUE(V().SkipAd());
  EXPECT_EQ(V().day, 30);
  EXPECT_EQ(V().advnum, 0);
}

// The reset is due when the stored day differs from today, and it must run once per day. The card
// flag is no daily value and has to survive it.
TEST_F(VipTest, ANewDayResetsTheDailyValuesOnceAndKeepsTheCard) {
  V().Init();
  // The boss counter starts once below zero and once at 9, to show that the reset assigns the
  // maximum whatever was left over instead of adding to it.
  for (int32_t bosses : {-2, 9}) {
    // Moves the stamp back by 86400 seconds, one whole day, so that the tick below meets a new
    // day. The stamp must then equal today, or the reset would repeat.
    V().ts = TimerModel::Today() - 86400;
    V().drmb = 50;
    V().gift_reward = 1;
    V().boss_num = bosses;
    V().UpdateData(1, 5, 23);
    Seconds(1);
    EXPECT_EQ(V().drmb, 0);
    EXPECT_EQ(V().gift_reward, 0);
    EXPECT_EQ(V().advnum, 0);
    EXPECT_EQ(V().boss_num, VipModel::MAX_BOSS_NUM) << bosses;
    EXPECT_EQ(V().ts, TimerModel::Today());
    EXPECT_TRUE(V().on);
  }
  // Later in the same day nothing resets.
  V().KillBoss();
  V().drmb = 12;
  Seconds(3);
  // One kill leaves 5. A second reset during the three ticks would have put back MAX_BOSS_NUM and
  // cleared the 12 points of the day.
  EXPECT_EQ(V().boss_num, 5);
  EXPECT_EQ(V().drmb, 12);
}

// Row 2 costs 30 vouchers, so 29 must be refused with a toast and no change at all. The second
// argument of Recharge is false for a paid exchange, which works even though the row is not yet
// active for this hero level.
TEST_F(VipTest, APaidExchangeSpendsVouchersGrantsPointsAndGemsAndLeavesTheFreeTimeAlone) {
  HeroModel::Ist().data->level = 1;
  V().StartGame();
  auto row2 = V().GetData(2);
  EXPECT_EQ(row2->isActive, 0) << "row 2 needs hero level 20";
  GameModel::Ist().voucher = 29;
  V().Recharge(row2, false);
  EXPECT_TRUE(Toasted("代金券金额不足！"));
  EXPECT_EQ(GameModel::Ist().voucher, 29);
  EXPECT_EQ(V().rmb, 0);
  GameModel::Ist().voucher = 30;
  const int64_t gems = GameModel::Ist().gem;
  V().Recharge(row2, false);
  EXPECT_EQ(GameModel::Ist().voucher, 0);
  EXPECT_EQ(GameModel::Ist().gem, gems + 320);
  EXPECT_EQ(V().rmb, 30);
  EXPECT_EQ(V().drmb, 30);
  EXPECT_EQ(V().level, 2);
  // The row's time stays 0, because only a free exchange starts the cooldown.
  EXPECT_EQ(row2->ts, 0);
  // The hero's level-up opens row 2 once.
  V().Init();
  int opened = 0;
  // Counts only events for row 2, so that other rows opening cannot disturb the result. The second
  // LevelUp finds the row already active and must not announce it again.
  VipModel::event_updateVo.Add([&](std::shared_ptr<VipRechargeVo> vo) { opened += vo->id == 2; });
  HeroModel::Ist().data->level = 20;
  HeroModel::Ist().LevelUp();
  HeroModel::Ist().LevelUp();
  EXPECT_EQ(row2->isActive, 1);
  EXPECT_EQ(opened, 1);
}

// A cell of the exchange view, loaded alone.
class VipCellTest : public VipTest {
 protected:
  // The base setup runs first, since the cell is loaded under main->winLayer. A failed ASSERT here
  // keeps the test body from running with a null cell.
  void SetUp() override {
    VipTest::SetUp();
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, kVipRechargeItemTemplate, main->winLayer);
    ASSERT_NE(n, nullptr);
    cell = n->GetComponent<VipRechargeItem>();
    ASSERT_NE(cell, nullptr);
  }
  // Points to a component of the loaded node; the fixture does not delete it.
  VipRechargeItem* cell = nullptr;
};

TEST_F(VipCellTest, AFreeExchangeComesBackExactlyOneCooldownLater) {
  V().StartGame();
  auto row1 = V().GetData(1);
  cell->SetData(row1);
  EXPECT_EQ(cell->freeTxt->text, "免费");
  EXPECT_TRUE(cell->red->activeSelf());
  EXPECT_FALSE(cell->advIcon->activeSelf()) << "row 1 needs no advert";
  const int64_t gems = GameModel::Ist().gem;
  cell->OnClickExchange();
  // The free exchange stores the moment the row becomes free again, not the moment it was used: T0
  // plus row 1's cooldown of 3600 seconds.
  EXPECT_EQ(row1->ts, T0 + 3600);
  EXPECT_EQ(V().rmb, 6);
  EXPECT_EQ(V().drmb, 6);
  EXPECT_EQ(GameModel::Ist().gem, gems + 60);
  EXPECT_EQ(GameModel::Ist().voucher, 0) << "free";

  struct Case {
    int32_t after;
    bool free;
  };
  // The boundary is inclusive. At 3599 seconds the label counts down 3600 - 3599 = 1 second and
  // the red mark is off; at exactly 3600 the row is free.
  for (const Case& c : {Case{3599, false}, Case{3600, true}, Case{3601, true}}) {
    ServerTime::time = T0 + c.after;
    Seconds(1);  // the cell follows the shared timer while shown
    EXPECT_EQ(cell->freeTxt->text, c.free ? "免费" : ColorUtil::SetTextStrColor("1秒", COLOR_TYPE::green) + "后免费")
        << c.after;
    EXPECT_EQ(cell->red->activeSelf(), c.free) << c.after;
  }
  // Cooling down, the button offers the paid exchange.
  ServerTime::time = T0 + 3599;
  cell->OnTimer();
  // During the cooldown a click only opens a question naming the price of 6 vouchers for 60 gems.
  // The points stay at 6 because nothing is exchanged before it is confirmed.
  cell->OnClickExchange();
  EXPECT_TRUE(AlertShows("是否花费6代金券兑换60钻石?"));
  EXPECT_EQ(V().rmb, 6);
}

TEST_F(VipCellTest, AnAdvertRowIsFreeOnlyAfterTheAdvertAndALowLevelRowNamesItsLevel) {
  HeroModel::Ist().data->level = 1;
  V().StartGame();
  auto row2 = V().GetData(2);
  cell->SetData(row2);
  EXPECT_EQ(cell->freeTxt->text, "20级后免费");
  EXPECT_FALSE(cell->red->activeSelf());
  HeroModel::Ist().data->level = 20;
  // The hero level is written directly, so RoleLevelUp is called by hand to activate the row, and
  // OnTimer then makes the cell show it.
  V().RoleLevelUp();
  cell->OnTimer();
  EXPECT_TRUE(cell->advIcon->activeSelf());
  // The card pays the advert at once.
  V().on = true;
  // With the card on, the click grants the 30 points without an advert in between and starts row
  // 2's cooldown of 43200 seconds, twelve hours.
  cell->OnClickExchange();
  EXPECT_EQ(row2->ts, T0 + 43200);
  EXPECT_EQ(V().rmb, 30);
}

TEST_F(VipCellTest, ASavedRowThatLeftTheTableIsListedButNeverFree) {
  // Recording a time for id 99 adds a third entry beside the two rows of the table.
  V().UpdateRechargeTs(99, 0);
  ASSERT_EQ(V().recharges.size(), 3u);
  // A very high hero level rules out the level as the reason why row 99 stays inactive; row 1 is
  // active under the same conditions.
  HeroModel::Ist().data->level = 200;
  V().StartGame();
  auto gone = V().GetData(99);
  EXPECT_EQ(gone->isActive, 0);
  EXPECT_TRUE(V().GetData(1)->isActive);
  cell->SetData(gone);
  EXPECT_EQ(cell->freeTxt->text, "");
  EXPECT_FALSE(cell->red->activeSelf());
}

TEST_F(VipTest, ThePanelOpensOnItsViewsAndTheLevelBrowserStopsAtItsEnds) {
  // The argument picks the view: 3 opens the VIP view and 7, further down, the exchange view.
  VipManager::Ist().OpenVipPanel(3);
  VipPanel* panel = VipManager::Ist().vipPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->vipView->node()->activeSelf());
  EXPECT_FALSE(panel->rechargeView->node()->activeSelf());
  VipRewardList* list = panel->vipView;
  EXPECT_EQ(list->cardTxt->text, "未开通");
  EXPECT_EQ(list->rmbTxt->text, "目前累计兑换0雾岚值");
  // Clicks beyond either end must leave the page at 0 or MAX_PAGE; the page neither wraps round
  // nor runs past the levels.
  for (int i = 0; i < 3; ++i) list->OnClickPrev();
  EXPECT_EQ(list->currentNum, 0);
  for (int i = 0; i < 25; ++i) list->OnClickNext();
  EXPECT_EQ(list->currentNum, VipRewardList::MAX_PAGE);
  // UpdateData refreshes the label of the open panel. Twenty adverts earn the day's privilege
  // without a card, but once the card is on, its remaining days take precedence over the same
  // count.
  V().UpdateData(0, 0, 20);
  EXPECT_EQ(list->cardTxt->text, "已获得当天免广告特权");
  V().UpdateData(1, 12, 20);
  EXPECT_EQ(list->cardTxt->text, "剩余12天");
  // An empty code sends nothing.
  list->OnClickCard();
  list->codeInput->SetText("ABC-123");
  list->OnClickCard();
  // Two clicks leave one request, so the first click, with the empty code, was stopped before it
  // reached the service.
  EXPECT_EQ(GameService::requests, std::vector<std::string>{"Card"});
  // Shown again, the panel starts on the exchange view with one cell per offer.
  panel->node()->SetActive(false);
  VipManager::Ist().OpenVipPanel(7);
  EXPECT_TRUE(panel->rechargeView->node()->activeSelf());
  EXPECT_EQ(panel->rechargeView->layout->childCount(), 2u);
}

// Below 20 adverts the tip offers the refresh button, which sends a Player request; from 20 the
// reward mark takes its place. Show is called again after the count changes so that the tip reads
// the new value.
TEST_F(VipTest, TheFreeAdvertTipShowsTodaysCountAndTheMarkFromTwenty) {
  V().advnum = 19;
  FreeAdv::Show();
  ASSERT_NE(FreeAdv::ist, nullptr);
  EXPECT_EQ(FreeAdv::ist->msgTxt->text, "每日看满20个广告可获取当天免广告特权\n当前广告次数19次");
  EXPECT_FALSE(FreeAdv::ist->rewardMark->activeSelf());
  EXPECT_TRUE(FreeAdv::ist->refreshBtn->node()->activeSelf());
  FreeAdv::ist->OnClick();
  EXPECT_EQ(GameService::requests, std::vector<std::string>{"Player"});
  V().advnum = 20;
  FreeAdv::Show();
  EXPECT_TRUE(FreeAdv::ist->rewardMark->activeSelf());
  EXPECT_FALSE(FreeAdv::ist->refreshBtn->node()->activeSelf());
}
