/*
 * Follows advert requests through AdvertModel from Play to the reward: a request is refused as a
 * double tap, skipped for VIPs, served from the cached unit, or held behind the overlay until a
 * load ends or the wait is given up. Running frames drives the ticks, cool-downs and loads, while
 * NextSecond only pushes the server clock on, which the double-tap check needs. Start has to come
 * before a request that should load at once, since it lets the first cool-down run out. Results
 * are read from the toasts, the overlay, the SDK's request list and the logged reports.
 */
#include "framework/adverts/AdvertModel.h"

#include "liveops/vip/VipModel.h"
#include "tests/framework/adverts/AdvertFixture.h"

namespace {

// Toasts counts exact matches only, so both texts must stay identical to what the game shows.
const char* kDoubleTap = "请勿使用非正常手段！";
const char* kNoAdvert = "暂时没有可播放的广告,请稍后再操作";

using AdvertFlow = AdvertFixture;

TEST_F(AdvertFlow, TwoTapsInOneSecondShowOneAdvertAndOneToast) {
  Start();
  CacheUnit();
  NextSecond();
  int paid = 0;
  // Starts from an empty handler list, so that paid counts this test's handler alone.
  M().ClearEvent();
  M().Event_AdvertOk.Add([&] { ++paid; });
  size_t loads = engine::AdSdk::Requests().size();
  M().Play(AdvertType::shop);
  M().Play(AdvertType::boss);
  EXPECT_EQ(Toasts(kDoubleTap), 1);
  EXPECT_EQ(M().type, AdvertType::shop) << "the refused tap changes nothing";
  EXPECT_TRUE(AdvertOnScreen());
  // The cached unit serves the request, so no load is started for it.
  EXPECT_EQ(engine::AdSdk::Requests().size(), loads);

  WatchAndClose(20);
  EXPECT_EQ(paid, 1);
  // 20 s is past the 15 s needed, so the report says play=2. Type 4 is shop; had the refused tap
  // taken over, it would be 3 for boss.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"play=2 type=4 click=0 cpm=12"}));
}

TEST_F(AdvertFlow, VipSkipPaysBeforePlayReturnsWithoutLoadingOrShowing) {
  VipModel::Ist().on = true;
  Start();
  NextSecond();
  int paid = 0;
  M().ClearEvent();
  M().Event_AdvertOk.Add([&] { ++paid; });
  M().Play(AdvertType::talent_reset);
  EXPECT_EQ(paid, 1);
  // Paying uses the handlers up, which is why the second half of the test has to add one again.
  EXPECT_TRUE(M().Event_AdvertOk.Empty());
  EXPECT_EQ(M().type, AdvertType::gem) << "the skip does not take the request's type";
  // Long enough for the first cool-down to pass, so a load started by the skip or by a tick would
  // show up in the requests.
  frames.Advance(15);
  EXPECT_TRUE(engine::AdSdk::Requests().empty());
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Reports().empty());

  // A server count of 20 adverts today skips them too.
  VipModel::Ist().on = false;
  // The VIP switch is off by now, so the count alone must cause the skip.
  VipModel::Ist().advnum = 20;
  NextSecond();
  M().Event_AdvertOk.Add([&] { ++paid; });
  M().Play(AdvertType::gem);
  EXPECT_EQ(paid, 2);
}

TEST_F(AdvertFlow, RequestRightAfterInitWaitsForTheGiveUpThenLoads) {
  // Start is left out on purpose: the first cool-down is still running, so Play can only wait.
  M().Init();
  NextSecond();
  int paid = 0;
  M().Event_AdvertOk.Add([&] { ++paid; });
  M().Play(AdvertType::exp);
  EXPECT_TRUE(OverlayShown());
  EXPECT_TRUE(M().isLoadAndPlay);
  ASSERT_TRUE(frames.RunUntil([&] { return !OverlayShown(); }, 100000));
  // The wait is given up after about 30 s of game time; the tolerance leaves room for one tick of
  // a second.
  EXPECT_NEAR(engine::Time::time(), 30, 1.1);
  EXPECT_EQ(Toasts(kNoAdvert), 1);
  EXPECT_EQ(engine::AdSdk::Requests().size(), 1u) << "the give-up starts the first load";
  EXPECT_FALSE(M().isLoadAndPlay);
  // The load completes with nobody waiting: nothing shows and the reward stays unpaid.
  ASSERT_TRUE(frames.RunUntil([] { return RewardVideoCSJ::_isLoaded; }, 2000));
  frames.Advance(1);
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_EQ(paid, 0);
  // Giving up keeps the handler in the list, unlike an advert closed too early, which empties it.
  EXPECT_EQ(M().Event_AdvertOk.Count(), 1u);
}

TEST_F(AdvertFlow, RequestWhileALoadIsInFlightPlaysWhenItCompletesWithTheLatestType) {
  Start();
  NextSecond();
  M().Play(AdvertType::shop);  // nothing cached: a load starts, the overlay waits
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(engine::AdSdk::Requests().size(), 1u);
  EXPECT_GT(M().play_adv_cd, 0);
  frames.Advance(1);
  NextSecond();
  M().Play(AdvertType::boss);
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_EQ(engine::AdSdk::Requests().size(), 1u) << "the second request waits for the same load";
  ASSERT_TRUE(frames.RunUntil([&] { return AdvertOnScreen(); }, 2000));
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(M().play_adv_cd, 0);
  WatchAndClose(15);
  // Type 3 is boss: the later request replaced shop while both waited for the one load.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"play=2 type=3 click=0 cpm=12"}));
  // The end of the advert loads the next one in the background.
  EXPECT_EQ(engine::AdSdk::Requests().size(), 2u);
}

TEST_F(AdvertFlow, IncompleteAdvertEmptiesTheCallbacksSoALaterAdvertDoesNotPayThem) {
  Start();
  CacheUnit();
  NextSecond();
  int earlier = 0;
  M().ClearEvent();
  M().Event_AdvertOk.Add([&] { ++earlier; });
  M().Play(AdvertType::spin_wheel);
  // 5 s is below the 15 s needed, so closing pays nothing and drops the handler.
  WatchAndClose(5);
  EXPECT_EQ(earlier, 0);
  EXPECT_TRUE(M().Event_AdvertOk.Empty());

  // No load is requested here: the end of the first advert has already started one.
  ASSERT_TRUE(frames.RunUntil([] { return RewardVideoCSJ::_isLoaded; }, 2000));
  NextSecond();
  M().Play(AdvertType::spin_wheel);
  WatchAndClose(16);
  EXPECT_EQ(earlier, 0);
  // An incomplete showing is reported with type and cpm 0, whatever was asked for.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"play=1 type=0 click=0 cpm=0", "play=2 type=15 click=0 cpm=12"}));
}

TEST_F(AdvertFlow, AHandlerThatAsksForTheNextAdvertKeepsItsNewHandler) {
  VipModel::Ist().on = true;
  Start();
  NextSecond();
  int second = 0;
  // The VIP skip pays inside Play, so this handler changes the list while that list is being paid
  // out.
  M().Event_AdvertOk.Add([&] {
    M().ClearEvent();
    M().Event_AdvertOk.Add([&] { ++second; });
  });
  M().Play(AdvertType::gem);
  // The new handler must neither run in the same payout nor be wiped by it. Clearing the list
  // after running the handlers would leave 0 here.
  EXPECT_EQ(M().Event_AdvertOk.Count(), 1u);
  NextSecond();
  M().Play(AdvertType::gem);
  EXPECT_EQ(second, 1);
}

TEST_F(AdvertFlow, FailedLoadWithAWaitingRequestGivesUpAndLoadsOnce) {
  Start();
  engine::AdSdk::Fill().loadSucceeds = false;
  NextSecond();
  M().Play(AdvertType::shop);
  EXPECT_TRUE(OverlayShown());
  // The error arrives, the waiting request is dropped with the toast and a new load starts.
  ASSERT_TRUE(frames.RunUntil([&] { return !OverlayShown(); }, 2000));
  EXPECT_EQ(Toasts(kNoAdvert), 1);
  // One request is the failed load, the other the load started when the waiting request was
  // dropped.
  EXPECT_EQ(engine::AdSdk::Requests().size(), 2u);
  // That load fails too, with nobody waiting: no further load until the next request.
  frames.Advance(10);
  EXPECT_EQ(engine::AdSdk::Requests().size(), 2u);
  EXPECT_LE(M().play_adv_cd, 0);
  EXPECT_EQ(Toasts(kNoAdvert), 0) << "the first toast has gone and no second one came";
}

TEST_F(AdvertFlow, DayCountersResetOnTheFirstTickOfANewDay) {
  int32_t today = TimerModel::Today();
  // adv_ts holds the start of a day in seconds, so this makes the counters yesterday's.
  AdvertModel::adv_ts = today - 86400;
  for (int32_t* c : {&AdvertModel::shop_num, &AdvertModel::offline_num, &AdvertModel::mystery_num,
                     &AdvertModel::boss_num, &AdvertModel::vip_boss_num, &AdvertModel::boss_raid_num,
                     &AdvertModel::daily_reward_num, &AdvertModel::dun_mystery_num, &AdvertModel::talent_reset_num})
    *c = 3;
  AdvertModel::play_raid_adv_cd = 1;
  frames.Advance(2);
  EXPECT_EQ(AdvertModel::shop_num, 3) << "no tick before Init";
  EXPECT_EQ(AdvertModel::play_raid_adv_cd, 1);

  M().Init();
  ASSERT_TRUE(frames.RunUntil([] { return AdvertModel::adv_ts == TimerModel::Today(); }, 100));
  for (int32_t c : {AdvertModel::shop_num, AdvertModel::offline_num, AdvertModel::mystery_num, AdvertModel::boss_num,
                    AdvertModel::vip_boss_num, AdvertModel::boss_raid_num, AdvertModel::daily_reward_num,
                    AdvertModel::dun_mystery_num, AdvertModel::talent_reset_num})
    EXPECT_EQ(c, 0);
  EXPECT_EQ(AdvertModel::play_raid_adv_cd, 0);
  frames.Advance(2.5);
  // 2.5 s hold two ticks of a second, so the value goes from 0 to -2.
  EXPECT_EQ(AdvertModel::play_raid_adv_cd, -2) << "keeps falling past 0";

  // Within the day nothing resets; at 00:00 UTC+8 the next tick does, and the raid
  // cool-down is not part of the reset.
  AdvertModel::shop_num = 2;
  AdvertModel::play_raid_adv_cd = 120;
  frames.Advance(1);
  EXPECT_EQ(AdvertModel::shop_num, 2);
  // Adds just the seconds left in the day, which puts the server clock exactly on the next
  // midnight.
  ServerTime::time += (today + 86400) - TimerModel::NowTime();
  frames.Advance(1);
  EXPECT_EQ(AdvertModel::shop_num, 0);
  EXPECT_EQ(AdvertModel::adv_ts, today + 86400);
  // Two ticks since it was set to 120; the change of day left it alone.
  EXPECT_EQ(AdvertModel::play_raid_adv_cd, 118);
}

TEST_F(AdvertFlow, OverlayCountsWhileShownAndShowErrorMsgHidesOnlyAtCountZero) {
  AdLoadAndPlay* o = AdLoadAndPlay::Ist();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->node()->parent(), main->topLayer);
  EXPECT_FALSE(o->node()->activeSelf());
  o->SetActive(true);
  o->txt->text = "旧";
  o->SetActive(true);  // already shown: text and count cleared, the tick not doubled
  EXPECT_EQ(o->txt->text, "");
  frames.Advance(3.5);
  // One tick per second gives 3 after 3.5 s; a tick attached twice by the second SetActive would
  // count about double.
  EXPECT_EQ(o->count, 3);
  // The count is 3 here, so the message appears and the overlay stays. SetActive then sets the
  // count back to 0, and the same call hides it.
  o->ShowErrorMsg("加载失败");
  EXPECT_EQ(o->txt->text, "加载失败");
  EXPECT_TRUE(o->node()->activeSelf());
  o->SetActive(true);
  o->ShowErrorMsg("加载失败");
  EXPECT_FALSE(o->node()->activeSelf());
  frames.Advance(2);
  EXPECT_EQ(o->count, 0) << "hidden: the tick is detached";
}

}  // namespace
