/*
 * Checks the layer between the advert flow and the SDK: the load request, the age limit of a
 * cached unit, the length of a showing, the report, the callback threads and the privacy switches.
 * A load caches a unit, Play shows it, and the SDK's callbacks are queued from another thread
 * until a frame runs them. The close then turns play_time from the starting second into the
 * seconds shown, which decide the report and, 100 ms later, the reward. The load and showing state
 * is static, so one step leaves its mark on the next: a showing uses up the unit, and a further
 * Play needs a new server second.
 */
#include "framework/adverts/RewardVideoCSJ.h"

#include <thread>

#include "persistence/server/GameService.h"
#include "tests/framework/adverts/AdvertFixture.h"

namespace {

using RewardVideo = AdvertFixture;

TEST_F(RewardVideo, InitStartsTheSdkWithTheAppIdAndLoadsWithTheRequestConstants) {
  M().Init();
  EXPECT_TRUE(engine::AdSdk::Initialized());
  EXPECT_EQ(engine::AdSdk::AppId(), "app-1");
  EXPECT_TRUE(engine::AdSdk::Requests().empty()) << "Init loads nothing";
  // A direct LoadAdvert goes out at once, even though the cool-down after Init still holds back a
  // load asked for by Play.
  M().LoadAdvert();
  ASSERT_EQ(engine::AdSdk::Requests().size(), 1u);
  const engine::RewardAdRequest& r = engine::AdSdk::Requests()[0];
  EXPECT_EQ(r.placementId, "pos-1");
  EXPECT_EQ(r.imageWidth, 1080);
  EXPECT_EQ(r.imageHeight, 1920);
  EXPECT_EQ(r.rewardName, "金币");
  EXPECT_EQ(r.rewardAmount, 3);
  EXPECT_EQ(r.userId, "user123");
  EXPECT_EQ(r.mediaExtra, "media_extra");
  EXPECT_TRUE(r.expressRender);
  EXPECT_TRUE(r.option.muted);
}

TEST_F(RewardVideo, ShippedSettingsHoldTheIdsAndLeaveTheDevelopmentHostOff) {
  // SetUp stored test ids in the settings; they are cleared so that only the shipped defaults are
  // judged.
  engine::Settings::Clear();
  ASSERT_TRUE(engine::Settings::LoadDefaults());
  EXPECT_FALSE(engine::Settings::String("adverts.appId").empty());
  EXPECT_FALSE(engine::Settings::String("adverts.placementId").empty());
  // The key must be present as well as off; a missing key would not do.
  EXPECT_TRUE(engine::Settings::Has("adverts.devHost"));
  EXPECT_FALSE(RewardVideoCSJ::DevHost());
}

// A unit cached exactly 3000 s ago is still fresh; one second more and it is dropped.
TEST_F(RewardVideo, CachedUnitIsFreshFor3000Seconds) {
  Start();
  CacheUnit();
  // Caching takes time, so only the rest of the age is added: a unit already 1 s old gets 2999 s
  // more.
  ServerTime::time += static_cast<int32_t>(3000 - (TimerModel::NowTime() - B().loadTime));
  size_t loads = engine::AdSdk::Requests().size();
  M().Play(AdvertType::gem);
  EXPECT_TRUE(AdvertOnScreen());
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(engine::AdSdk::Requests().size(), loads);
}

TEST_F(RewardVideo, CachedUnit3001SecondsOldIsDroppedAndTheRequestLoadsAnew) {
  Start();
  CacheUnit();
  ServerTime::time += static_cast<int32_t>(3001 - (TimerModel::NowTime() - B().loadTime));
  size_t loads = engine::AdSdk::Requests().size();
  M().Play(AdvertType::gem);
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_TRUE(OverlayShown());
  EXPECT_FALSE(RewardVideoCSJ::_isLoaded);
  // The stale unit is thrown away and its replacement requested within the same Play call.
  EXPECT_EQ(engine::AdSdk::Requests().size(), loads + 1);
  ASSERT_TRUE(frames.RunUntil([&] { return AdvertOnScreen(); }, 2000)) << "played once the new unit is cached";
}

TEST_F(RewardVideo, ThreeLoadRequestsWhileAUnitIsCachedAreRefusedAndTheFourthLoads) {
  Start();
  CacheUnit();
  size_t loads = engine::AdSdk::Requests().size();
  for (int i = 1; i <= 3; ++i) {
    // The overlay is put up by hand in every round to show that a refused load takes it down
    // again.
    AdLoadAndPlay::Ist()->SetActive(true);
    M().LoadAdvert();
    EXPECT_FALSE(OverlayShown()) << i;
    EXPECT_EQ(B().errorCount, i);
    EXPECT_EQ(engine::AdSdk::Requests().size(), loads) << i;
    EXPECT_TRUE(RewardVideoCSJ::_isLoaded);
  }
  M().LoadAdvert();
  EXPECT_EQ(engine::AdSdk::Requests().size(), loads + 1);
  // The load that goes through also resets the refusal count, so a later series starts from 0.
  EXPECT_EQ(B().errorCount, 0);
}

// The showing lasts from the second it starts to the second of the close, on the server clock.
TEST_F(RewardVideo, ClosedAfter14SecondsPaysNothingAndAfter15SecondsPays) {
  Start();
  int paid = 0;
  // 14 and 15 sit on either side of the limit, which is inclusive: 15 s already pays.
  for (int64_t seconds : {14, 15}) {
    // In the second round the load started by the first close is awaited, not doubled.
    CacheUnit();
    NextSecond();
    M().ClearEvent();
    M().Event_AdvertOk.Add([&] { ++paid; });
    M().Play(AdvertType::shop);
    WatchAndClose(seconds, seconds == 15);
    // While the advert shows, this field holds its starting second; after the close it holds the
    // length.
    EXPECT_EQ(RewardVideoCSJ::play_time, seconds);
    EXPECT_FALSE(RewardVideoCSJ::isCompleted);
  }
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"play=1 type=0 click=0 cpm=0", "play=2 type=4 click=1 cpm=12"}));
}

TEST_F(RewardVideo, VideoCompleteAndVerifyDoNotOutweighAnEarlyClose) {
  // Makes the video end well before the 15 s limit, so that completion and a short showing happen
  // in the same advert.
  engine::AdSdk::Fill().videoSeconds = 5;
  Start();
  CacheUnit();
  NextSecond();
  int paid = 0;
  M().Event_AdvertOk.Add([&] { ++paid; });
  M().Play(AdvertType::gem);
  WatchAndClose(10);  // the video ended at 5 s: complete and verified, but shown under 15 s
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"play=1 type=0 click=0 cpm=0"}));
}

TEST_F(RewardVideo, EcpmReportValueIsShownToTestersAndSent) {
  struct Case {
    std::optional<std::string> ecpm;
    bool readFails;
    const char* report;
  };
  // The report is the whole part of the eCPM text without its last two digits: "12345.67" gives
  // 12345 and then 123. "99.5" has nothing left after the cut and falls back to "1". A missing
  // value gives "2", and a failed read gives "1" even though a text is set.
  const Case cases[] = {
      {"12345.67", false, "123"}, {"99.5", false, "1"},    {"100", false, "1"},
      {std::nullopt, false, "2"}, {"12345.67", true, "1"},
  };
  // Only a gm of 1 shows the value as an SDK toast; the last part of the test repeats the flow
  // with 2.
  GameService::gm = 1;
  Start();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    engine::AdSdk::Fill().ecpm = c.ecpm;
    engine::AdSdk::Fill().ecpmFails = c.readFails;
    CacheUnit();
    NextSecond();
    M().Play(AdvertType::gem);
    WatchAndClose(15);
    expected.push_back(std::string("play=2 type=1 click=0 cpm=") + c.report);
    // Exactly one toast per advert; the assert also keeps back() from being called on an empty
    // list.
    ASSERT_EQ(engine::AdSdk::Toasts().size(), expected.size());
    EXPECT_EQ(engine::AdSdk::Toasts().back(), c.report);
  }
  EXPECT_EQ(Reports(), expected);
  EXPECT_EQ(engine::AdSdk::Toasts().size(), std::size(cases));

  GameService::gm = 2;
  CacheUnit();
  NextSecond();
  M().Play(AdvertType::gem);
  WatchAndClose(3);
  EXPECT_EQ(engine::AdSdk::Toasts().size(), std::size(cases)) << "no toast unless gm is 1";
}

TEST_F(RewardVideo, CpmReportOfOddTexts) {
  // An empty text and ".5" have no whole part, so both fall back to "1".
  EXPECT_EQ(RewardVideoCSJ::CpmReport(std::string()), "1");
  EXPECT_EQ(RewardVideoCSJ::CpmReport(std::string(".5")), "1");
  EXPECT_EQ(RewardVideoCSJ::CpmReport(std::string("123.4.5")), "1");
  // Digits are cut off, not rounded: 250.9 gives 2, and 98765 gives 987 instead of 988.
  EXPECT_EQ(RewardVideoCSJ::CpmReport(std::string("250.9")), "2");
  EXPECT_EQ(RewardVideoCSJ::CpmReport(std::string("98765")), "987");
}

// The SDK calls a shown advert's callbacks from its own thread; nothing moves until the
// frame loop runs them.
TEST_F(RewardVideo, CallbacksFromTheSdkThreadRunOnTheNextFrame) {
  Start();
  CacheUnit();
  NextSecond();
  int paid = 0;
  M().Event_AdvertOk.Add([&] { ++paid; });
  M().Play(AdvertType::dun_magic);
  ASSERT_TRUE(frames.RunUntil([] { return TimerModel::NowTime() - RewardVideoCSJ::play_time >= 20; }, 100000));
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/barBtn"));
  ASSERT_TRUE(testsupport::ClickUi(std::string(kWindow) + "/closeBtn"));
  // Blocks until the SDK thread has delivered its callbacks; without it the checks below could run
  // before anything was queued and prove nothing.
  engine::AdSdk::WaitCallbacks();
  EXPECT_NE(engine::AdSdk::LastCallbackThread(), std::this_thread::get_id());
  EXPECT_EQ(RewardVideoCSJ::isClickAd, 0) << "not before the frame";
  EXPECT_TRUE(Reports().empty());
  // One frame runs the whole queue in order, the click before the close, so the report already
  // carries click=1.
  frames.Step(1);
  EXPECT_EQ(RewardVideoCSJ::isClickAd, 1);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"play=2 type=11 click=1 cpm=12"}));
  EXPECT_EQ(paid, 0) << "the reward waits for the 100 ms delay";
  // 0.2 s covers the 100 ms delay between the close and the reward.
  frames.Advance(0.2);
  EXPECT_EQ(paid, 1);
}

TEST_F(RewardVideo, CallbacksMadeOnAnotherThreadWhileFramesRunArePostedInOrder) {
  Start();
  NextSecond();
  M().Play(AdvertType::gem);  // waits for a load
  // The load ends in a later second: a replay of the request in the same second would be
  // refused as a double tap, however fast the other thread delivers.
  NextSecond();
  // Listeners made by hand on the same owner let the test choose the calling thread and the exact
  // order of the calls.
  auto loads = std::make_shared<RewardVideoCSJ::RewardVideoAdListener>(&B());
  auto shown = std::make_shared<RewardVideoCSJ::RewardAdInteractionListener>(&B());
  std::thread sdk([&] {
    // All clicks are queued before the load completes. Starting the showing sets the click flag
    // back to 0, so a click run after it would leave 1 in the final check.
    for (int i = 0; i < 200; ++i) shown->OnAdVideoBarClick();
    loads->OnRewardVideoAdCached();
  });
  // Frames run while the other thread is still posting, so the queue is filled and emptied at the
  // same time.
  for (int i = 0; i < 20; ++i) frames.Step(1);
  // Must come before the checks and before the listeners go out of scope, as the thread uses them
  // by reference.
  sdk.join();
  // A busy machine may deliver the last callbacks only now: give the flow its frames.
  frames.RunUntil([] { return RewardVideoCSJ::play_time > 0; }, 100);
  // The load completed on the frame and the waiting request asked the SDK to show the unit,
  // after every click: a showing starts unclicked.
  EXPECT_FALSE(M().isLoadAndPlay);
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(RewardVideoCSJ::_isLoaded);
  EXPECT_GT(RewardVideoCSJ::play_time, 1700000000) << "the showing started";
  EXPECT_EQ(RewardVideoCSJ::isClickAd, 0);
}

TEST_F(RewardVideo, ShowFailureEndsNothingAndTheNextRequestLoadsAgain) {
  Start();
  CacheUnit();
  NextSecond();
  int paid = 0;
  M().Event_AdvertOk.Add([&] { ++paid; });
  engine::AdSdk::Fill().showFails = true;
  M().Play(AdvertType::gem);
  engine::AdSdk::WaitCallbacks();
  frames.Advance(1);
  EXPECT_FALSE(AdvertOnScreen());
  // A failed show still uses up the cached unit, which is why the next Play has to load.
  EXPECT_FALSE(RewardVideoCSJ::_isLoaded);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(paid, 0);
  // Counted only after the failure, so the extra request below belongs to the second Play alone.
  size_t loads = engine::AdSdk::Requests().size();
  engine::AdSdk::Fill().showFails = false;
  NextSecond();
  M().Play(AdvertType::gem);
  EXPECT_EQ(engine::AdSdk::Requests().size(), loads + 1);
  ASSERT_TRUE(frames.RunUntil([&] { return AdvertOnScreen(); }, 2000));
  WatchAndClose(15);
  EXPECT_EQ(paid, 1) << "the handler waited in the list";
}

// On a development host nothing is loaded and an advert counts as watched 100 ms after the
// request, once the first load cool-down has run out.
TEST_F(RewardVideo, DevelopmentHostPaysEveryRequestAfter100Ms) {
  // Set before Start, so that Init already runs with the development host on.
  engine::Settings::Set("adverts.devHost", true);
  Start();
  int paid = 0;
  for (int i = 0; i < 2; ++i) {
    ServerTime::time += 20;
    frames.Advance(11);  // past the cool-down of the previous advert's background load
    // Added anew in each round, because paying empties the list.
    M().Event_AdvertOk.Add([&] { ++paid; });
    M().Play(AdvertType::gem);
    EXPECT_FALSE(OverlayShown());
    // Still the old count right after Play: even here the reward comes through the delay and not
    // from the call itself.
    EXPECT_EQ(paid, i);
    frames.Advance(0.15);
    EXPECT_EQ(paid, i + 1);
  }
  EXPECT_TRUE(engine::AdSdk::Requests().empty());
  EXPECT_FALSE(engine::AdSdk::Showing());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(RewardVideo, PrivacyConfigStartsFixedAndThenFlipsEverySwitch) {
  B().SetPrivacyConfig();
  ASSERT_TRUE(engine::AdSdk::PrivacyConfig());
  // Takes a copy, so each later call has to be read again before its values can be compared.
  engine::AdPrivacyConfig c = *engine::AdSdk::PrivacyConfig();
  EXPECT_FALSE(c.limitPersonalAds);
  EXPECT_FALSE(c.canUseLocation);
  EXPECT_EQ(c.longitude, 0.5);
  EXPECT_EQ(c.latitude, 0.5);
  EXPECT_FALSE(c.notAdult);
  EXPECT_FALSE(c.limitProgrammaticAds);
  EXPECT_FALSE(c.canUsePhoneState);
  EXPECT_TRUE(c.canUseWifiState);
  EXPECT_TRUE(c.canUseWriteExternal);
  // Every switch is inverted against the previous configuration, so a third call returns to the
  // starting values.
  B().SetPrivacyConfig();
  c = *engine::AdSdk::PrivacyConfig();
  EXPECT_TRUE(c.limitPersonalAds && c.canUseLocation && c.notAdult && c.limitProgrammaticAds && c.canUsePhoneState);
  EXPECT_FALSE(c.canUseWifiState || c.canUseWriteExternal);
  EXPECT_EQ(c.longitude, 0.5) << "the previous one did not allow location";
  B().SetPrivacyConfig();
  c = *engine::AdSdk::PrivacyConfig();
  EXPECT_FALSE(c.canUseLocation);
  // The coordinates lag one call behind the location switch: they become 0 here because the second
  // configuration allowed location, although this one does not.
  EXPECT_EQ(c.latitude, 0);
}

}  // namespace
