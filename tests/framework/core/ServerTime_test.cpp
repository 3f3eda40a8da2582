/*
 * Checks how the game clock gets its time: it counts from launch, polls a time endpoint while no
 * game runs, and is set by the first valid answer or by a newer saved stamp. The fixture puts the
 * clock component into the scene and drives frames, while a local server or a refusing port plays
 * the other end. The state lives in static fields of ServerTime (time, localTime, webTime, ft),
 * which the tests read and sometimes write directly. Simulated time paces the polling, but
 * requests take real time, so the network tests wait for a condition instead of a fixed number of
 * frames.
 */
#include "framework/core/ServerTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "tests/support/StandInServer.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using gameserver::Fault;
using testsupport::TestGameServer;

// The clock placed in the scene, pointed at the game server's time endpoint, recording its events.
class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short limit lets requests that are held by the server time out quickly; tests that need an
    // answer to arrive late raise it to 5000.
    engine::Settings::Set("http.timeoutMs", 400);
    ConfigManager::usKey = "device-key-1";
    engine::Node::Create("ServerTime")->AddComponent<ServerTime>();
    ServerTime::Event_ServerError.Add([this] { ++errors; });
    ServerTime::Event_ServerTime.Add([this](int32_t t) { taken.push_back(t); });
    // Ten frames make one simulated second, which is the basis for the step counts in the tests
    // below.
    frames.dt = 0.1f;
  }
  void PointAt(const std::string& base) { engine::Settings::Set("timeHost", base); }
  // Runs frames (with a little real time after each) until the predicate holds.
  bool Run(const std::function<bool()>& pred, double wall = 10) {
    return frames.RunUntilReal([&] { return pred(); }, wall);
  }

  testsupport::FrameDriver frames;
  int errors = 0;
  std::vector<int32_t> taken;
};

TEST(ServerTimeClockTest, NowTimeCountsFromLaunchThenFromTheAnswerRoundingHalvesToEven) {
  struct Case {
    double step;
    int32_t now;
  } before[] = {{0.5, 0}, {1.0, 2}, {1.0, 2}, {0.9, 3}};  // real 0.5, 1.5, 2.5, 3.4 s
  for (const Case& c : before) {
    engine::Scene::Current().Step(0, c.step);
    EXPECT_EQ(ServerTime::NowTime(), c.now) << engine::Time::realtimeSinceStartup();
  }
  // The answer 1,700,000,000 taken at a real time of 3.4 s.
  ServerTime::time = 1700000000;
  ServerTime::localTime = engine::Time::realtimeSinceStartup();
  EXPECT_EQ(TimerModel::NowTime(), 1700000000);
  engine::Scene::Current().Step(0, 10);
  EXPECT_EQ(TimerModel::NowTime(), 1700000010);
}

TEST(ServerTimeClockTest, SavedStampMovesTheClockOnlyForward) {
  // The first stamp below is older and is ignored, the second is 500 s newer and is taken over;
  // the clock then runs on from it, 3 s giving 1700000503.
  ServerTime::time = 1700000000;
  ServerTime::ApplySavedTime(1600000000);
  EXPECT_EQ(ServerTime::NowTime(), 1700000000);
  ServerTime::ApplySavedTime(1700000500);
  EXPECT_EQ(ServerTime::NowTime(), 1700000500);
  engine::Scene::Current().Step(0, 3);
  EXPECT_EQ(ServerTime::NowTime(), 1700000503);
  ServerTime::ApplySavedTime(INT64_MAX);  // a damaged save cannot overflow the clock
  EXPECT_EQ(ServerTime::NowTime(), INT32_MAX);
}

// With steps of 0.25, ft goes from 1 to 0 in four calls and to -0.25 in the fifth, which sends. It
// then starts again at 1; carrying the -0.25 over would put the second request at frame 9 instead
// of 10.
TEST_F(ClockFixture, PollsAboutOnceASecondFromOneSecondAfterLaunchWhileNoGameRuns) {
  testsupport::RefusingPort closed;
  PointAt(closed.BaseUrl());
  std::vector<int> sentAt;
  for (int frame = 1; frame <= 12; ++frame) {
    // UpdateClock is called directly and no scene frame runs in between, so a higher pending count
    // marks a request sent by this very call.
    size_t before = engine::Http::Pending();
    ServerTime::UpdateClock(0.25f);
    if (engine::Http::Pending() > before) sentAt.push_back(frame);
  }
  EXPECT_EQ(sentAt, (std::vector<int>{5, 10}));  // ft must fall below 0, not reach it
  // In this state the countdown itself is frozen: 20 calls worth 5 s neither send a request nor
  // change ft.
  GameModel::GameState = GAME_STATE::reading;
  float ft = ServerTime::ft;
  size_t pending = engine::Http::Pending();
  for (int i = 0; i < 20; ++i) ServerTime::UpdateClock(0.25f);
  EXPECT_EQ(engine::Http::Pending(), pending);
  EXPECT_EQ(ServerTime::ft, ft);
}

TEST_F(ClockFixture, FirstAnswerSetsTheClockOnceAndPollingStops) {
  TestGameServer server;
  server.SetClock(1700000000);
  PointAt(server.BaseUrl());
  ASSERT_TRUE(Run([&] { return ServerTime::webTime; }));
  EXPECT_GE(ServerTime::time, 1700000000);
  // Exact equality works because Run stops as soon as webTime is set, before another frame moves
  // the real time on.
  EXPECT_EQ(ServerTime::localTime, engine::Time::realtimeSinceStartup());
  EXPECT_EQ(taken, (std::vector<int32_t>{ServerTime::time}));
  EXPECT_EQ(errors, 0);
  for (auto& r : server.Requests()) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/timestamp.php");
    EXPECT_EQ(r.fields["uskey"], "device-key-1");
  }
  // Polls sent before the answer came may still be open; they have to finish before the request
  // count is taken as the baseline.
  ASSERT_TRUE(Run([&] { return engine::Http::Pending() == 0; }));
  int sent = server.RequestCount();
  int32_t now = ServerTime::NowTime();
  frames.Step(50);  // 5 s
  EXPECT_EQ(engine::Http::Pending(), 0u);
  EXPECT_EQ(server.RequestCount(), sent);
  EXPECT_EQ(ServerTime::NowTime(), now + 5);
  // 1699977600 is the UTC+8 midnight before 1700000000, so the calendar follows the answered time.
  EXPECT_EQ(TimerModel::Today(), 1699977600);
}

TEST_F(ClockFixture, TheRequestCarriesTheDeviceKeyOfThePreferenceStore) {
  testsupport::TempDir save;
  // The directory has to be set before the reload, so that the store reads and writes in the
  // temporary folder.
  engine::Files::SetPersistentDir(save.str());
  engine::Preferences::Reload();
  engine::Preferences::SetString("usKey", "STORED42");
  engine::Preferences::Reload();  // read back from the file, as in the next run
  ConfigManager::usKey.clear();  // nothing has asked for the key yet
  TestGameServer server;
  PointAt(server.BaseUrl());
  ASSERT_TRUE(Run([&] { return ServerTime::webTime; }));
  ASSERT_GE(server.RequestCount(), 1);
  for (auto& r : server.Requests()) EXPECT_EQ(r.fields["uskey"], "STORED42");
}

// Two kinds of failure are provoked in turn, a refused connection and an unreadable reply, each
// several times. The polling goes on through both, but each kind may leave one line in the log.
TEST_F(ClockFixture, APollThatKeepsFailingLogsEachKindOfFailureOnce) {
  std::vector<std::string> lines;
  auto old = engine::Log::SetSink([&](engine::LogLevel level, const std::string& m) {
    if (level != engine::LogLevel::Debug) lines.push_back(m);
  });
  testsupport::RefusingPort closed;
  PointAt(closed.BaseUrl());
  bool failedOften = Run([&] { return errors >= 5; });
  TestGameServer server;
  server.SetFault(Fault::Garbage);
  PointAt(server.BaseUrl());
  // Waiting until nothing is pending makes sure that the last garbage reply has been handled
  // before the lines are counted.
  bool garbageOften = Run([&] { return server.RequestCount() >= 4 && engine::Http::Pending() == 0; });
  // The sink writes to a local vector, and a failing ASSERT returns at once, so the old sink goes
  // back before the first assertion.
  engine::Log::SetSink(old);
  ASSERT_TRUE(failedOften && garbageOften);
  auto count = [&](const std::string& part) {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("/timestamp.php failed"), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(count("GetTime: the reply is not a time"), 1) << ::testing::PrintToString(lines);
}

TEST_F(ClockFixture, LateAnswersWhileFramesRunTheFirstWinsAndLaterOnesChangeNothing) {
  TestGameServer server;
  server.SetFault(Fault::Slow);
  server.SetDelayMs(300);
  // The limit has to be well above the server's delay of 300 ms, or held requests could end as
  // errors instead of late answers.
  engine::Settings::Set("http.timeoutMs", 5000);
  PointAt(server.BaseUrl());
  // Frames go on while requests are held by the server, one more about every second.
  ASSERT_TRUE(Run([&] { return server.InFlight() >= 3; }));
  EXPECT_FALSE(ServerTime::webTime);
  int64_t framesBefore = engine::Time::frameCount();
  ASSERT_TRUE(Run([&] { return ServerTime::webTime; }));
  EXPECT_GT(engine::Time::frameCount(), framesBefore);
  ASSERT_EQ(taken.size(), 1u);
  int32_t first = taken[0];
  EXPECT_GE(first, 1700000000);
  EXPECT_EQ(ServerTime::time, first);
  // Every request still held is answered with a different time; none of them counts, and no
  // request is sent any more.
  ASSERT_TRUE(Run([&] { return server.InFlight() == 0 && engine::Http::Pending() == 0; }));
  // Three simulated seconds would be enough for further polls if the answer had not stopped them.
  frames.Step(30);
  EXPECT_EQ(engine::Http::Pending(), 0u);
  EXPECT_EQ(ServerTime::time, first);
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_EQ(errors, 0);
}

// A request is under way when a save moves the clock to 1800000000. The answer that arrives
// afterwards must not replace that time, set webTime or raise the time event.
TEST_F(ClockFixture, AnswerAfterALoadedSaveMovedTheClockIsIgnored) {
  TestGameServer server;
  server.SetFault(Fault::Hang);
  PointAt(server.BaseUrl());
  // The request has to outlive the steps up to ReleaseHanging, so that a real answer arrives and
  // not a time-out.
  engine::Settings::Set("http.timeoutMs", 5000);
  ASSERT_TRUE(Run([&] { return server.InFlight() >= 1; }));
  GameModel::GameState = GAME_STATE::reading;  // the save is being read
  ServerTime::ApplySavedTime(1800000000);
  EXPECT_EQ(ServerTime::NowTime(), 1800000000);
  int32_t moved = ServerTime::time;
  GameModel::GameState = GAME_STATE::in_game;
  server.ReleaseHanging();
  ASSERT_TRUE(Run([&] { return engine::Http::Pending() == 0; }));
  EXPECT_EQ(ServerTime::time, moved);
  EXPECT_FALSE(ServerTime::webTime);
  EXPECT_TRUE(taken.empty());
}

TEST_F(ClockFixture, NoAnswerKeepsCountingFromLaunchReportsErrorsAndKeepsPolling) {
  TestGameServer server;
  server.SetFault(Fault::Hang);
  PointAt(server.BaseUrl());
  // Frames keep running while the server holds requests, and each time-out is reported.
  ASSERT_TRUE(Run([&] { return errors >= 3; }));
  EXPECT_GT(server.InFlight(), 0);
  // Three requests have timed out, and polling did not wait for them, so at least a fourth has
  // been sent.
  EXPECT_GE(server.RequestCount(), 4);
  EXPECT_FALSE(ServerTime::webTime);
  EXPECT_EQ(ServerTime::time, 0);
  // Neither time nor localTime was set, so the clock is still the rounded real time since launch.
  EXPECT_EQ(ServerTime::NowTime(), static_cast<int32_t>(std::nearbyint(engine::Time::realtimeSinceStartup())));
  server.ReleaseHanging();
}

TEST_F(ClockFixture, RefusedConnectionsAndErrorStatusesRaiseTheErrorEventAndPollingGoesOn) {
  testsupport::RefusingPort closed;
  PointAt(closed.BaseUrl());
  ASSERT_TRUE(Run([&] { return errors >= 3; }));
  EXPECT_FALSE(ServerTime::webTime);

  TestGameServer server;
  server.SetFault(Fault::Error);
  PointAt(server.BaseUrl());
  // Errors from the refused port are already counted, so the error status is measured from this
  // baseline.
  int before = errors;
  ASSERT_TRUE(Run([&] { return server.RequestCount() >= 2 && errors >= before + 2; }));
  EXPECT_FALSE(ServerTime::webTime);
  EXPECT_TRUE(taken.empty());
}

TEST_F(ClockFixture, GarbageAnswersHaveNoEffectUntilARealAnswerComes) {
  TestGameServer server;
  PointAt(server.BaseUrl());
  server.SetFault(Fault::Garbage);
  ASSERT_TRUE(Run([&] { return server.RequestCount() >= 3 && engine::Http::Pending() == 0; }));
  EXPECT_FALSE(ServerTime::webTime);
  EXPECT_EQ(ServerTime::time, 0);
  // A reply that arrives but cannot be read is not a server error: the event stays silent and
  // polling simply goes on.
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(taken.empty());
  server.SetFault(Fault::None);
  ASSERT_TRUE(Run([&] { return ServerTime::webTime; }));
  EXPECT_EQ(taken.size(), 1u);
}

TEST_F(ClockFixture, BodiesThatAreNotAPositive32BitDecimalAreRejected) {
  testsupport::StandInServer server;
  // Each poll gets the next body. 4294967296 is 2 to the power of 32 and would become 0 if cut to
  // 32 bits; " 17 7" has a space between its digits.
  std::vector<std::string> bodies = {"", "abc", "12abc", "1.5", "-5", "0", "4294967296", "0x10", " 17 7"};
  // Atomic because the route handler may run on another thread than the test that reads the
  // counter.
  std::atomic<size_t> next{0};
  server.Route("/timestamp.php", [&](const testsupport::StandInRequest&) {
    size_t i = next.fetch_add(1);
    // Once the list is used up the server sends a good time, whose leading space, plus sign and
    // line end have to be accepted.
    return testsupport::StandInReply{200, i < bodies.size() ? bodies[i] : " +1700000123\r\n"};
  });
  PointAt(server.BaseUrl());
  ASSERT_TRUE(Run([&] { return ServerTime::webTime; }, 30));
  // Nine bad bodies and one good one take ten requests; a bad body taken as a time would have
  // ended the run sooner.
  EXPECT_GE(next.load(), bodies.size() + 1);
  EXPECT_EQ(ServerTime::time, 1700000123);
}

}  // namespace
