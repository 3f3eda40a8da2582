/*
 * Follows two day-by-day reward tracks, the sign-in cycle and the bought investment plan, in their
 * models and in their windows. Both advance in the timer tick, by one step when the date has
 * changed and the current day is claimed, so a test claims, moves the clock and lets a tick run.
 * Sign-in starts over after its last day, while the plan ends. Vouchers link the two: sign-in pays
 * them and the plan costs them.
 */
#include <gtest/gtest.h>

#include "framework/adverts/AdvertModel.h"
#include "liveops/activity/InvestModel.h"
#include "liveops/activity/PlanManager.h"
#include "liveops/activity/SignManager.h"
#include "liveops/activity/SignModel.h"
#include "liveops/activity/SignWindow.h"
#include "tests/liveops/vip/VipFixture.h"

class SignTest : public VipTest {
 protected:
  static constexpr int32_t DAY = 86400;
  // Moves the clock by whole days and lets the day step run.
  static void Days(int32_t n) {
    // The clock jumps in one go and a single second follows, so the models see one date change
    // whatever n is.
    ServerTime::time += n * DAY;
    Seconds(1);
  }
  static int64_t Vouchers() { return GameModel::Ist().voucher; }
};

TEST_F(SignTest, TheCycleStepsOnlyPastAClaimedDayAndSkippedDaysAreNotLost) {
  SignManager::Ist().Init();
  Seconds(1);
  EXPECT_EQ(SignModel::ts, TimerModel::Today());
  EXPECT_EQ(SignModel::day, 0) << "the first tick only stamps the day";
  // Claiming is what lets the cycle move on; day 0 pays 68.
  ASSERT_TRUE(SignModel::SignIn());
  EXPECT_EQ(Vouchers(), 68);
  EXPECT_FALSE(SignModel::SignIn());
  EXPECT_TRUE(Toasted("已领取，请勿重复点击!"));
  Seconds(5);
  EXPECT_EQ(SignModel::day, 0) << "same day";
  // Three days away move the cycle one step, from 0 to 1, and the new day opens unclaimed.
  Days(3);
  EXPECT_EQ(SignModel::day, 1);
  EXPECT_EQ(SignModel::reward, 0);
  Days(1);
  EXPECT_EQ(SignModel::day, 1) << "an unclaimed day waits";
  ASSERT_TRUE(SignModel::SignIn());
  EXPECT_EQ(Vouchers(), 68 + 128);
}

TEST_F(SignTest, AfterDaySixTheCycleStartsAgainAtDayZero) {
  SignManager::Ist().Init();
  Seconds(1);
  int64_t paid = 0;
  for (int32_t d = 0; d < SignModel::DAYS; ++d) {
    ASSERT_EQ(SignModel::day, d);
    // The claim has to come before the clock moves, or the day would wait and the next round would
    // find the wrong index.
    ASSERT_TRUE(SignModel::SignIn());
    paid += SignModel::REWARDS[static_cast<size_t>(d)];
    Days(1);
  }
  EXPECT_EQ(Vouchers(), paid);
  EXPECT_EQ(SignModel::day, 0);
  ASSERT_TRUE(SignModel::SignIn());
  EXPECT_EQ(Vouchers(), paid + 68);
}

TEST_F(SignTest, TheWindowMarksTheDaysAndTheSecondClaimPaysTheDayAgainAfterAnAdvert) {
  // Days count from 0 and the text from 1, so 2 is shown as day 3. The day before is drawn as
  // claimed and the day after bears neither mark.
  SignModel::day = 2;
  SignManager::Ist().OpenSignWindow();
  SignWindow* w = SignManager::Ist().signWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dayText->text, "当前登录：第3天");
  EXPECT_TRUE(w->items[1]->claimed->activeSelf());
  EXPECT_TRUE(w->items[2]->unclaimed->activeSelf());
  EXPECT_FALSE(w->items[3]->claimed->activeSelf() || w->items[3]->unclaimed->activeSelf());
  EXPECT_FALSE(w->secondSignBtn->activeSelf());
  // The button is hidden, so the handler is called directly; it refuses as well until the day's
  // first claim is made.
  w->OnClickSecondSign();
  EXPECT_TRUE(Toasted("请先完成本日签到"));
  w->items[2]->OnClick();
  EXPECT_TRUE(w->items[2]->claimed->activeSelf());
  EXPECT_TRUE(w->secondSignBtn->activeSelf());
  V().on = true;  // the advert pays at once
  w->OnClickSecondSign();
  ASSERT_TRUE(AlertShows("观看广告可再次领取,是否观看?"));
  // Day 2 pays 198 and the second claim pays the same again. A reward of 2 marks both as taken, so
  // a further SignIn2 fails.
  Alert::ist->OnClickYes();
  EXPECT_EQ(Vouchers(), 198 + 198);
  EXPECT_EQ(SignModel::reward, 2);
  EXPECT_FALSE(w->secondSignBtn->activeSelf());
  EXPECT_FALSE(SignModel::SignIn2());
}

TEST_F(SignTest, ThePlanCostsExactly388VouchersThatCountAsVipPoints) {
  GameModel::Ist().voucher = 387;
  InvestModel::Ist().OnInvestPlan();
  EXPECT_TRUE(Toasted("代金券不足"));
  EXPECT_EQ(InvestModel::on, 0);
  EXPECT_EQ(Vouchers(), 387);
  // The exact price is enough and leaves 0, where 387 above was one short.
  GameModel::Ist().voucher = 388;
  InvestModel::Ist().OnInvestPlan();
  EXPECT_EQ(Vouchers(), 0);
  EXPECT_EQ(InvestModel::on, 1);
  EXPECT_EQ(V().rmb, 388);
  EXPECT_EQ(V().drmb, 388);
  EXPECT_EQ(V().level, 2);
  // Refilled so that the refusal comes from the running plan and not from a lack of vouchers.
  GameModel::Ist().voucher = 388;
  InvestModel::Ist().OnInvestPlan();
  EXPECT_TRUE(Toasted("投资计划已开通，请勿重复开通！"));
  EXPECT_EQ(Vouchers(), 388);
}

TEST_F(SignTest, ThePlanPaysOneDayPerCalendarDayAndEndsAfterDaySix) {
  InvestModel::Ist().Init();
  // A stamp left from long ago, as after an earlier plan: the purchase day is still day 0.
  InvestModel::ts = TimerModel::Today() - 10 * DAY;
  GameModel::Ist().voucher = 388;
  InvestModel::Ist().OnInvestPlan();
  const int64_t gems = GameModel::Ist().gem;
  ASSERT_TRUE(InvestModel::SignReward());
  // Ticks on the purchase day must not step. With the old stamp still in place they would find a
  // new date after the claim and open day 1.
  Seconds(2);
  EXPECT_EQ(InvestModel::day, 0);
  EXPECT_FALSE(InvestModel::SignReward()) << "no second day's gems on the purchase day";
  EXPECT_EQ(GameModel::Ist().gem, gems + 1088);
  Days(1);
  EXPECT_EQ(InvestModel::day, 1);
  ASSERT_TRUE(InvestModel::SignReward());
  EXPECT_EQ(GameModel::Ist().gem, gems + 1088 + 1388);
  // The first of these days moves past the claimed day 1 to day 2; the second finds day 2
  // unclaimed and stays.
  Days(1);
  Days(1);
  EXPECT_EQ(InvestModel::day, 2) << "an unclaimed day waits";
  // Claims day 2 up to the last day; the date change after the final claim ends the plan and puts
  // the day back to 0.
  for (int32_t d = 2; d < InvestModel::DAYS; ++d) {
    ASSERT_TRUE(InvestModel::SignReward());
    Days(1);
  }
  EXPECT_EQ(InvestModel::on, 0);
  EXPECT_EQ(InvestModel::day, 0);
  // While no plan runs the stamp stands still.
  const int32_t stamp = InvestModel::ts;
  Days(2);
  EXPECT_EQ(InvestModel::ts, stamp);
}

TEST_F(SignTest, TheInvestWindowOffersTheClaimOfTheDayOnlyWhileAPlanRuns) {
  PlanManager::Ist().OpenInvestWindow();
  InvestWindow* w = PlanManager::Ist().investWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->onBtn->activeSelf());
  // Before the purchase the items are alike: a label saying so and a button that cannot be
  // pressed.
  for (InvestItem* item : w->items) {
    EXPECT_EQ(item->btnTxt->text, "未开通");
    EXPECT_FALSE(item->btn->interactable);
  }
  EXPECT_EQ(w->items[6]->dayTxt->text, "第7天");
  GameModel::Ist().voucher = 388;
  w->OnClickOnInvestPlan();
  ASSERT_TRUE(AlertShows("是否花费388代金券开通投资计划?"));
  // Confirming buys the plan and the open window redraws: the purchase button goes, the first item
  // offers its claim and the second hides its button.
  Alert::ist->OnClickYes();
  EXPECT_FALSE(w->onBtn->activeSelf());
  EXPECT_TRUE(w->items[0]->btn->node()->activeSelf());
  EXPECT_EQ(w->items[0]->btnTxt->text, "领取");
  EXPECT_FALSE(w->items[1]->btn->node()->activeSelf());
  // Claims day 0, which the text counts as day 1, and brings up the button for a second claim.
  w->items[0]->OnClick();
  EXPECT_EQ(w->items[0]->btnTxt->text, "已领取");
  EXPECT_TRUE(w->secondSignBtn->activeSelf());
  EXPECT_EQ(w->dayText->text, "当前领取：第1天");
}
