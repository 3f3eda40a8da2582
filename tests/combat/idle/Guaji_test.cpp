/*
 * Checks what the idle stage earns over time: the payout of every fifth second in game, the income
 * of an absence, and the daily rewards for time online. An absence runs from GuajiModel::lastTime
 * to ServerTime::time; CountTime turns it into entries of offlinelist, and GetReward pays these
 * and shows the popup. The three suites share one fixture and its scripted random numbers, of
 * which the last repeats once the list is used up. The clocks and counters are globals, so tests
 * set them before the call that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/challenges/TowerModel.h"
#include "combat/fight/GamePlayModel.h"
#include "combat/idle/DailyWindow.h"
#include "combat/idle/GuajiManager.h"
#include "combat/idle/OfflineWindow.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "growth/hero/StatusModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/combat/IdleFixture.h"

using IdleTick = IdleTest;
using Offline = IdleTest;
using OnlineTime = IdleTest;

TEST_F(IdleTick, EveryFifthSecondInGamePaysTheHighestStagesExperienceGoldOreAndOneLootRoll) {
  // The payouts depend on this state; the next test runs the same clock in another state and earns
  // nothing.
  GameModel::GameState = GAME_STATE::in_game;
  std::vector<std::string> msgs;
  auto tok = GamePlayModel::event_updateMsg.Add([&](const std::string& m) { msgs.push_back(m); });
  rnd->ints = {0};
  HeroModel::Ist().data = std::make_shared<HeroVo>(100);  // far from its next level
  HeroModel::Ist().UpdateHero();
  G().Init();
  const int32_t last = GuajiModel::lastTime;
  Seconds(4);
  EXPECT_EQ(GameModel::Ist().gold, 0);
  EXPECT_TRUE(DropModel::Ist().list.empty());
  Seconds(1);
  EXPECT_EQ(msgs, std::vector<std::string>{"获得：100经验。"});
  // Five seconds at the stage's 30 gold each. The same step brings 20 ore and, for the draw 0, one
  // piece of goods 12.
  EXPECT_EQ(GameModel::Ist().gold, 150);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(11), 20);
  ASSERT_EQ(DropModel::Ist().list.size(), 1u);
  EXPECT_EQ(DropModel::Ist().list[0]->gvo->id, 12);
  EXPECT_EQ(HeroModel::Ist().data->exp, 100);
  Seconds(5);
  EXPECT_EQ(GameModel::Ist().gold, 300);
  // The clock of the last accounted second moves on every second, not only with a payout, so time
  // spent in game is not counted again as an absence.
  EXPECT_EQ(GuajiModel::lastTime, last + 10);
  GamePlayModel::event_updateMsg.Remove(tok);
}

TEST_F(IdleTick, OutsideTheGameOnlyTheClocksRun) {
  GameModel::GameState = GAME_STATE::reading;
  G().Init();
  const int32_t last = GuajiModel::lastTime;
  Seconds(12);
  EXPECT_EQ(GameModel::Ist().gold, 0);
  EXPECT_EQ(G().exp_cd, 0);
  EXPECT_EQ(GuajiModel::lastTime, last + 12);
  EXPECT_EQ(GuajiModel::dailytime, 11);  // the first tick saw the new day and started it at 0
}

TEST_F(IdleTick, ExperienceFollowsTheBoostVipWorldAndTowerRatesInFloats) {
  const Base_map& r = *MapModel::GetBasic(STAGE);
  EXPECT_EQ(GuajiModel::TickExp(r), 100);
  StatusModel::exp_rate = 1.5f;
  EXPECT_EQ(GuajiModel::TickExp(r), 150);
  TowerModel::Ist().towerLevel = 10;  // + 0.05
  VipModel::vip_exp_rate = 0.1f;
  // The parts are added, not multiplied: 1.5 + 0.1 + 0.05 = 1.65, times 100.
  EXPECT_EQ(GuajiModel::TickExp(r), 165);
  // Offline: the boost counts 0.5, not exp_rate - 1.
  StatusModel::exp_rate = 1.0f;
  // 20 a second x (1 + 0.5 + 0.1 + 0.05) = 33, and without the boost 20 x 1.15 = 23. The flag
  // alone decides about the boost; exp_rate is back at 1 in both calls.
  EXPECT_EQ(GuajiModel::OfflineExpPerSecond(r, true), 33);
  EXPECT_EQ(GuajiModel::OfflineExpPerSecond(r, false), 23);
}

TEST_F(IdleTick, AFullLootBagRefusesTheRollWithItsToastAtEveryTick) {
  GameModel::GameState = GAME_STATE::in_game;
  rnd->ints = {9999};  // no row
  for (int i = 0; i < 80; ++i)
    DropModel::Ist().list.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(12, 1)));
  G().Init();
  Seconds(5);
  // The draw would have given nothing, yet the toast appears, so a full bag is reported whatever
  // the roll holds. The gold is paid all the same.
  EXPECT_TRUE(Toasted("临时背包已满，请领取物品！"));
  EXPECT_EQ(DropModel::Ist().list.size(), 80u);
  EXPECT_EQ(GameModel::Ist().gold, 150);
}

TEST_F(IdleTick, LootRollWalksTheRunningWeightsAndSkipsShortRows) {
  const Base_map& r = *MapModel::GetBasic(STAGE);
  struct Case {
    std::vector<int32_t> draws;
    int32_t id;  // 0: none
    // Goods 12 own the draws 0 to 2999 and goods 13 those from 3000 to 5999; from 6000 on there is
    // no loot. For goods 13 a second draw gives the number, so {3000, 3} means three pieces.
    int64_t num;
  } cases[] = {{{0}, 12, 1}, {{2999}, 12, 1}, {{3000, 3}, 13, 3}, {{5999, 2}, 13, 2}, {{6000}, 0, 0}, {{9999}, 0, 0}};
  for (const auto& c : cases) {
    rnd->ints = {c.draws.begin(), c.draws.end()};
    auto roll = GuajiModel::BattleReward(r);
    SCOPED_TRACE(c.draws[0]);
    if (c.id == 0) {
      EXPECT_EQ(roll, nullptr);
    } else {
      ASSERT_NE(roll, nullptr);
      EXPECT_EQ(roll->gvo->id, c.id);
      EXPECT_EQ(roll->gvo->num, c.num);
    }
  }
  // A map without loot rows yields null as well, so callers need just one check for no loot.
  Base_map empty;
  EXPECT_EQ(GuajiModel::BattleReward(empty), nullptr);
}

TEST_F(Offline, AnHourAwayGrantsTheStagesIncomeAndSevenHundredTwentyRollsMergedByGoods) {
  rnd->ints = {0};
  GuajiModel::lastTime = T0 - 3600;
  EXPECT_EQ(G().CountTime(), 3600);
  // 3600 s x 20 experience. Gold follows at 30 a second and ore at 20 for each five seconds: 720 x
  // 20 = 14400.
  EXPECT_EQ(Pending(4), 72000);
  EXPECT_EQ(Pending(2), 108000);
  EXPECT_EQ(Pending(11), 14400);
  EXPECT_EQ(Pending(12), 720);
  EXPECT_EQ(G().offlinelist.size(), 4u);
  EXPECT_EQ(G().offlinelist[0]->gvo->id, 12);  // rolls first, then experience, gold, ore
  EXPECT_EQ(GuajiModel::lastTime, T0);
  EXPECT_EQ(GuajiModel::totaltime, 3600);
  // One roll for every five seconds. Each takes a single draw, because the row hit by 0 needs no
  // second one for its number.
  EXPECT_EQ(rnd->intCalls, 720);
}

TEST_F(Offline, TheTwelveHourCapCountsWhatIsAlreadyPendingAndTimeCountsOnce) {
  GuajiModel::totaltime = 10000;
  // 10000 seconds are pending already, so only 33200 of these 40000 fit under 43200. The other
  // 6800 are lost: lastTime moves up to now and they are not offered again.
  GuajiModel::lastTime = T0 - 40000;
  EXPECT_EQ(G().CountTime(), 33200);
  EXPECT_EQ(GuajiModel::totaltime, 43200);
  EXPECT_EQ(GuajiModel::lastTime, T0);
  const size_t entries = G().offlinelist.size();
  ServerTime::time = T0 + 3600;
  EXPECT_EQ(G().CountTime(), 0);
  EXPECT_EQ(G().offlinelist.size(), entries);
  EXPECT_EQ(GuajiModel::totaltime, 43200);
  // A claim opens the next twelve hours.
  G().GetReward(1);
  EXPECT_EQ(GuajiModel::totaltime, 0);
  ServerTime::time = T0 + 3600 + 600;
  EXPECT_EQ(G().CountTime(), 600);
}

TEST_F(Offline, ShortAbsencesGrantNothingAndAddUpUntilOneIsLongEnough) {
  GuajiModel::lastTime = T0 - 299;
  EXPECT_EQ(G().CountTime(), 299);  // counted, not granted
  EXPECT_TRUE(G().offlinelist.empty());
  // A refused absence leaves lastTime where it was, so the gap keeps growing: 301 seconds later it
  // measures 299 + 301 = 600 and is granted in full.
  EXPECT_EQ(GuajiModel::lastTime, T0 - 299);
  EXPECT_EQ(GuajiModel::totaltime, 0);
  ServerTime::time = T0 + 301;
  EXPECT_EQ(G().CountTime(), 600);
  EXPECT_EQ(Pending(2), 600 * 30);
  // A save from the future, and no accounted time at all, grant nothing.
  GuajiModel::lastTime = T0 + 1000;
  EXPECT_EQ(G().CountTime(), 0);
  GuajiModel::lastTime = 0;
  EXPECT_EQ(G().CountTime(), 0);
}

TEST_F(Offline, ABoostRunningWhenThePlayerLeftGivesTheWholeAbsenceItsBonus) {
  GuajiModel::lastTime = T0 - 3600;
  // The boost ended 60 seconds into the absence, but it was running at its start, so all 3600
  // seconds earn 20 x 1.5 = 30.
  StatusModel::exp_rate_time = T0 - 3600 + 60;
  G().CountTime();
  EXPECT_EQ(Pending(4), 3600 * 30);
  // A boost that ended before leaving gives none.
  G().offlinelist.clear();
  // Without a claim the pending entries and their seconds would remain, so both are cleared by
  // hand before the second absence.
  GuajiModel::totaltime = 0;
  GuajiModel::lastTime = T0 - 600;
  // One second before the absence began, which is already too early for the bonus.
  StatusModel::exp_rate_time = T0 - 601;
  G().CountTime();
  EXPECT_EQ(Pending(4), 600 * 20);
}

TEST_F(Offline, TwelveHoursAwayStayAHandfulOfEntriesInTheListAndThePopup) {
  // Five rolls use up these draws: 0 gives one of goods 12, 3000 with 2 and 5000 with 3 give 2 + 3
  // = 5 of goods 13, and 6000 gives nothing. The remaining rolls of the 8640 repeat 6000.
  rnd->ints = {0, 3000, 2, 5000, 3, 6000};  // then 6000 again: no roll
  GuajiModel::lastTime = T0 - 100000;
  EXPECT_EQ(G().CountTime(), 43200);
  EXPECT_EQ(G().offlinelist.size(), 5u);  // 12, 13, experience, gold, ore
  EXPECT_EQ(Pending(12), 1);
  EXPECT_EQ(Pending(13), 5);
  EXPECT_EQ(Pending(4), 43200LL * 20);
  EXPECT_EQ(Pending(11), 40LL * 4320);
  // A quick battle on top merges into the same entries.
  rnd->ints = {0};
  // 7200 seconds are another 1440 rolls, all drawing 0, which adds 1440 to the single piece of
  // goods 12.
  G().AutoBattle(7200, 0, 0);
  EXPECT_EQ(G().offlinelist.size(), 5u);
  EXPECT_EQ(Pending(12), 1 + 1440);
  G().GetReward(1);
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_EQ(Reward::ist->list.size(), 5u);
  EXPECT_EQ(Reward::ist->cellList.size(), 5u);
}

TEST_F(Offline, AClaimPaysOnceWithTheRewardPopup) {
  rnd->ints = {0};
  GuajiModel::lastTime = T0 - 3600;
  G().CountTime();
  // The claim comes 50 seconds after the count. It pays only what was counted and moves lastTime
  // to its own moment.
  ServerTime::time = T0 + 50;
  G().GetReward(1);
  EXPECT_EQ(GameModel::Ist().gold, 108000);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(11), 14400);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(12), 720);
  EXPECT_TRUE(G().offlinelist.empty());
  EXPECT_EQ(GuajiModel::lastTime, T0 + 50);
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_TRUE(Reward::ist->node()->activeSelf());
  EXPECT_EQ(Reward::ist->msg->text, "挂机奖励");
  // Hidden by hand, so that a second claim that opened the popup again would be noticed. With an
  // empty list it pays nothing and leaves the popup closed.
  Reward::ist->node()->SetActive(false);
  G().GetReward(1);
  EXPECT_EQ(GameModel::Ist().gold, 108000);
  EXPECT_FALSE(Reward::ist->node()->activeSelf());
}

TEST_F(Offline, TheCheckRunsHalfASecondAfterTheLoginOfALoadedGame) {
  GuajiModel::lastTime = T0 - 1000;
  GuajiManager::Ist().LoginHandler();
  // 0.4 and then 0.1 seconds bracket the half-second delay: no window before it, the window right
  // after.
  TimerModel::Ist().Update(0.4f);
  EXPECT_EQ(GuajiManager::Ist().offlineWindow, nullptr);
  TimerModel::Ist().Update(0.1f);
  ASSERT_NE(GuajiManager::Ist().offlineWindow, nullptr);
  OfflineWindow* w = GuajiManager::Ist().offlineWindow;
  EXPECT_TRUE(w->node()->activeInHierarchy());
  EXPECT_EQ(w->node()->parent(), main->winLayer);
  EXPECT_EQ(w->msg->text, "挂机时间：" + TimerModel::TimeHHMM(1000) + "\n");
  EXPECT_EQ(w->numTxt->text, "剩余刷新次数(3/3)");
  EXPECT_EQ(w->cellList.size(), G().offlinelist.size());
  ASSERT_TRUE(w->rewardBtn->Click());
  EXPECT_FALSE(w->node()->activeSelf());
  EXPECT_EQ(GameModel::Ist().gold, 30000);
}

TEST_F(Offline, ANewGameHasNoCheckAndStartsCountingFromNow) {
  // 0 marks a game that has no accounted time yet. Login sets it to now, as otherwise the first
  // absence would have no start to be measured from.
  GuajiModel::lastTime = 0;
  GuajiManager::Ist().LoginHandler();
  EXPECT_EQ(GuajiModel::lastTime, T0);
  Seconds(1);
  EXPECT_EQ(GuajiManager::Ist().offlineWindow, nullptr);
}

TEST_F(Offline, TheCheckRunsHalfASecondAfterAPauseInGame) {
  GameModel::GameState = GAME_STATE::in_game;
  GuajiModel::lastTime = T0;
  ServerTime::time = T0 + 900;
  // The argument false is the return from the pause, and it schedules the same delayed check as a
  // login.
  main->OnApplicationPause(false);
  TimerModel::Ist().Update(0.25f);
  EXPECT_EQ(GuajiManager::Ist().offlineWindow, nullptr);
  TimerModel::Ist().Update(0.25f);
  ASSERT_NE(GuajiManager::Ist().offlineWindow, nullptr);
  EXPECT_EQ(GuajiModel::totaltime, 900);
}

TEST_F(Offline, TheAdvertQuickBattleClaimsTwoHoursThreeTimesADay) {
  VipModel::Ist().on = true;  // adverts paid at once
  GuajiModel::lastTime = T0 - 1000;
  // Puts 1000 seconds of income into the list before the advert, so the gold below shows that the
  // quick battle pays the waiting entries too: 8200 x 30 = 246000.
  G().CountTime();
  GuajiManager::Ist().OpenOfflineWindow();
  OfflineWindow* w = GuajiManager::Ist().offlineWindow;
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->advBtn->Click());
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "观看广告立即领取挂机两小时产出");
  Alert::ist->OnClickYes();
  EXPECT_EQ(AdvertModel::offline_num, 1);
  EXPECT_EQ(GameModel::Ist().gold, (7200 + 1000) * 30);  // the waiting hour claimed with it
  EXPECT_TRUE(G().offlinelist.empty());
  EXPECT_EQ(w->numTxt->text, "剩余刷新次数(2/3)");
  EXPECT_TRUE(w->node()->activeSelf());
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_EQ(Reward::ist->msg->text, "挂机奖励");
  // No alert and no advert once three were watched today.
  AdvertModel::offline_num = 3;
  // The alert object outlives its use, so it is hidden first; only then does its state show
  // whether the click opened it again.
  Alert::ist->node()->SetActive(false);
  ASSERT_TRUE(w->advBtn->Click());
  EXPECT_TRUE(Toasted("今天广告快速战斗次数已用完"));
  EXPECT_FALSE(Alert::ist->node()->activeSelf());
}

TEST_F(Offline, QuickBattleGetsTheBonusWheneverABoostWasEverBought) {
  // Any time other than 0 is enough here, even one long past, whereas the offline count compares
  // it with the start of the absence. Experience is therefore 30 a second instead of 20.
  StatusModel::exp_rate_time = T0 - 100000;  // long over
  G().QuickBattle();
  EXPECT_EQ(GameModel::Ist().gold, 7200 * 30);
  ASSERT_NE(Reward::ist, nullptr);
  // Starts at -1, so a missing experience entry fails the check with a value that no reward can
  // have.
  int64_t exp = -1;
  for (auto& e : Reward::ist->list)
    if (e->gvo->id == 4) exp = e->gvo->num;
  EXPECT_EQ(exp, 7200 * 30);
}

TEST_F(OnlineTime, RowsAreClaimedStrictlyInOrderOnceEachWhenTheirTimeHasCome) {
  // Marks the day as already begun; a new day would reset the counters set here.
  GuajiModel::ts = TimerModel::Today();
  GuajiModel::dailytime = 299;
  EXPECT_FALSE(G().RewarDaily(1));  // out of order
  EXPECT_TRUE(Toasted("不符合领取条件"));
  EXPECT_TRUE(G().RewarDaily(0));
  EXPECT_EQ(GameModel::Ist().gem, 100);
  // Counts the claimed rows and is at the same time the index of the next one, which is why claims
  // are accepted only in order.
  EXPECT_EQ(GuajiModel::dailyreward, 1);
  EXPECT_FALSE(G().RewarDaily(0));  // twice
  EXPECT_FALSE(G().RewarDaily(1));  // 300 s not reached
  // The six rows are 0 to 5; an index on either side is refused without a payout.
  EXPECT_FALSE(G().RewarDaily(-1));
  EXPECT_FALSE(G().RewarDaily(6));
  EXPECT_EQ(GameModel::Ist().gem, 100);
  // Enough time for all rows, so the refusal of the final reward is due to the unclaimed ones
  // alone.
  GuajiModel::dailytime = 1800;
  EXPECT_FALSE(G().RewarDailySpec());  // rows left
  for (int i = 1; i < 6; ++i) EXPECT_TRUE(G().RewarDaily(i));
  EXPECT_EQ(GameModel::Ist().gem, 1600);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(901), 1);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(902), 1);
  EXPECT_FALSE(G().RewarDaily(6));
  EXPECT_TRUE(G().RewarDailySpec());
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(908), 1);
  EXPECT_EQ(AdvertModel::daily_reward_num, 1);
  EXPECT_FALSE(G().RewarDailySpec());  // once a day
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(908), 1);
}

TEST_F(OnlineTime, TheWindowShowsTheRowsAndResetsAtMidnightWhileOpen) {
  // Three seconds before 00:00 UTC+8.
  const int32_t midnight = TimerModel::Today() + 86400;
  // Works out to midnight - 3. It has to be set before ts, so that Today still names the day about
  // to end.
  ServerTime::time = T0 + (midnight - T0) - 3;
  GuajiModel::ts = TimerModel::Today();
  GuajiModel::dailytime = 130;
  G().Init();
  G().RewarDaily(0);
  GuajiManager::Ist().OpenDailyWindow();
  DailyWindow* w = GuajiManager::Ist().dailyWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->timeText->text, "今日在线时间：" + TimerModel::TimeHHMM(130));
  EXPECT_TRUE(w->items[0]->claimed->activeSelf());
  // A row whose time has not come shows neither marker; unclaimed means ready to be claimed.
  EXPECT_FALSE(w->items[1]->unclaimed->activeSelf());  // 300 s not reached
  EXPECT_FALSE(w->secondRewardBtn->activeSelf());
  GuajiModel::dailytime = 300;
  // The time was changed behind the window's back, so it has to be told to redraw.
  w->Refresh();
  EXPECT_TRUE(w->items[1]->unclaimed->activeSelf());
  EXPECT_FALSE(w->items[2]->unclaimed->activeSelf());
  ASSERT_TRUE(w->items[1]->btn->Click());
  EXPECT_TRUE(w->items[1]->claimed->activeSelf());
  ServerTime::time = midnight;
  // The next tick sees the new day, clears both counters and redraws the open window. At 0 seconds
  // even the first row is not ready, so no marker is left.
  Seconds(1);
  EXPECT_EQ(GuajiModel::dailyreward, 0);
  EXPECT_EQ(GuajiModel::dailytime, 0);
  for (auto* item : w->items) {
    EXPECT_FALSE(item->claimed->activeSelf());
    EXPECT_FALSE(item->unclaimed->activeSelf());
  }
}

TEST_F(OnlineTime, TheFinalRewardButtonRefusesUntilAllRowsAndOnceADay) {
  VipModel::Ist().on = true;
  GuajiModel::ts = TimerModel::Today();
  GuajiManager::Ist().OpenDailyWindow();
  DailyWindow* w = GuajiManager::Ist().dailyWindow;
  ASSERT_NE(w, nullptr);
  // The button is hidden until all rows are claimed, so the handler is called directly to check
  // its own refusal.
  w->OnClickSpecReward();
  EXPECT_TRUE(Toasted("请先完成本日在线全部奖励领取"));
  GuajiModel::dailytime = 1800;
  for (int i = 0; i < 6; ++i) G().RewarDaily(i);
  // The rows were claimed through the manager, not the window, and no Refresh was called: the open
  // window follows such claims by itself.
  EXPECT_TRUE(w->secondRewardBtn->activeSelf());
  w->OnClickSpecReward();
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "观看广告可领取本日终极大奖,是否观看?");
  Alert::ist->OnClickYes();
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(908), 1);
  // The second attempt ends in a toast, and the refusal comes from the count of the day, since all
  // rows are still claimed.
  w->OnClickSpecReward();
  EXPECT_TRUE(Toasted("今日奖励已领取"));
}
