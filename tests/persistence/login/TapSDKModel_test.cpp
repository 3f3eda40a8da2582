/*
 * Runs the store login against a simulated store whose answers are chosen through StoreSdk::Fill.
 * A test sets the wanted outcome, starts the login directly or through the scene, and lets Settle
 * run frames until it has finished. Results are read from the model, the log, the session file and
 * the quit request. The model, the store counters and the timers are shared by the whole process,
 * so the fixture resets what it can and the tests compare counters with earlier values.
 */
#include "persistence/login/TapSDKModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/StoreSdk.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/support/TestSupport.h"

namespace {

// Gives each test its own save directory, which is why a login cached by one test is not found by
// the next.
class TapSDKModelTest : public ::testing::Test {
 protected:
  // Restores the default store answers and empties the login model, because both outlive a single
  // test. Files must point at the temporary directory before any login, since the cached session
  // is looked up there.
  void SetUp() override {
    testsupport::UseShippedData();
    engine::Settings::LoadDefaults();
    engine::Files::SetPersistentDir(save.str());
    engine::StoreSdk::Fill() = engine::StoreFill();
    GameModel::GameState = GAME_STATE::no_game;
    TapSDKModel& m = TapSDKModel::Ist();
    m.name.clear();
    m.openId.clear();
    m.loggedIn = false;
  }
  void TearDown() override { engine::Scene::Reset(); }
  // Frames until the login and the profile are done (or failed).
  void Settle() { frames.StepDt(0.1f, 20); }
  // The session file is the sign of a cached login; it appears after a successful interactive
  // login and not after a cancelled one.
  bool Cached() const { return std::filesystem::exists(save.path / "store_session.json"); }

  testsupport::TempDir save;
  testsupport::FrameDriver frames;
};

TEST_F(TapSDKModelTest, WithoutACachedLoginTheInteractiveLoginRunsAndIsCachedForTheNextStart) {
  testsupport::LogCapture log;
  // The count of interactive logins runs on across tests, so only its growth is meaningful.
  int before = engine::StoreSdk::InteractiveLogins();
  TapSDKModel::Ist().Login();
  Settle();
  EXPECT_TRUE(log.Has("当前未登录"));
  EXPECT_EQ(engine::StoreSdk::InteractiveLogins(), before + 1);
  EXPECT_TRUE(TapSDKModel::Ist().loggedIn);
  EXPECT_EQ(TapSDKModel::Ist().name, engine::StoreSdk::Fill().playerName);
  EXPECT_EQ(TapSDKModel::Ist().openId.size(), 24u);
  EXPECT_TRUE(log.Has("openid:" + TapSDKModel::Ist().openId));
  ASSERT_TRUE(Cached());

  // The next start finds the cached login: no interactive login, the same player.
  std::string openId = TapSDKModel::Ist().openId;
  testsupport::LogCapture next;
  // The model still holds the first login's values, so the unchanged login count and the log
  // message are what prove that the cache was used.
  TapSDKModel::Ist().Login();
  Settle();
  EXPECT_TRUE(next.Has("已登录"));
  EXPECT_FALSE(next.Has("当前未登录"));
  EXPECT_EQ(engine::StoreSdk::InteractiveLogins(), before + 1);
  EXPECT_EQ(TapSDKModel::Ist().openId, openId);
  EXPECT_EQ(engine::StoreSdk::ClientId(), engine::Settings::String("store.clientId"));
}

// A failed profile is not a failed login: loggedIn still becomes true while both texts stay empty.
TEST_F(TapSDKModelTest, AFailedProfileLeavesNameAndOpenIdEmptyAndTheGameGoesOn) {
  engine::StoreSdk::Fill().profileFails = true;
  TapSDKModel::Ist().Login();
  Settle();
  EXPECT_TRUE(TapSDKModel::Ist().loggedIn);
  EXPECT_EQ(TapSDKModel::Ist().name, "");
  EXPECT_EQ(TapSDKModel::Ist().openId, "");
}

TEST_F(TapSDKModelTest, AFailedInteractiveLoginQuitsAfterSavingTheRunningGame) {
  testsupport::LogCapture log;
  engine::StoreSdk::Fill().loginResult = "cancel";
  // The scene starts the login at once; a new game is under way when it fails.
  Main::BuildScene(true);
  frames.Step();
  // The game must be running before the login fails, because the save on quitting depends on it.
  // The missing file checked below shows that starting a game writes no save by itself.
  LoginManager::Ist().NewGame();
  ASSERT_EQ(GameModel::GameState, GAME_STATE::in_game);
  EXPECT_FALSE(std::filesystem::exists(save.path / "qorpgvesk.json"));
  Settle();
  EXPECT_TRUE(log.Has("encounter exception:2 message:login cancelled")) << log.All();
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The save is written by a separate writer, so the test waits for it before looking for the
  // file.
  EXPECT_TRUE(SaveDataModel::WaitForSaves()) << "the save handed to the writer, which the exit waits for";
  EXPECT_TRUE(std::filesystem::exists(save.path / "qorpgvesk.json")) << "saved before quitting";
  EXPECT_FALSE(TapSDKModel::Ist().loggedIn);
  EXPECT_FALSE(Cached());
}

TEST_F(TapSDKModelTest, AStoreErrorAtLoginQuitsWithItsCodeAndMessage) {
  testsupport::LogCapture log;
  engine::StoreSdk::Fill().loginResult = "error";
  TapSDKModel::Ist().Login();
  Settle();
  EXPECT_TRUE(log.Has("encounter exception:500 message:store service unavailable")) << log.All();
  EXPECT_TRUE(engine::Application::QuitRequested());
  EXPECT_FALSE(std::filesystem::exists(save.path / "qorpgvesk.json")) << "no game, nothing to save";
}

TEST_F(TapSDKModelTest, AnalyticsStartsOnceAfter360SecondsHoweverLongTheGameRuns) {
  size_t before = engine::StoreSdk::AnalyticsInits().size();
  // The shared timer may hold time from earlier tests. Starting it at 0 makes the first firing
  // fall exactly on the 360th one-second update.
  TimerModel::Ist().Timer(360000)->time = 0;
  TapSDKModel::Ist().Init();
  for (int s = 0; s < 359; ++s) TimerModel::Ist().Update(1.0f);
  EXPECT_EQ(engine::StoreSdk::AnalyticsInits().size(), before);
  TimerModel::Ist().Update(1.0f);
  ASSERT_EQ(engine::StoreSdk::AnalyticsInits().size(), before + 1);
  TapSDKModel::Ist().Init();  // a second start subscribes nothing twice
  // 1080 updates of 10 seconds make 10800 seconds, or 30 periods of the timer. The count must
  // still be one higher than at the start.
  for (int s = 0; s < 3 * 360; ++s) TimerModel::Ist().Update(10.0f);  // three hours
  ASSERT_EQ(engine::StoreSdk::AnalyticsInits().size(), before + 1);
  const engine::StoreAnalyticsConfig& c = engine::StoreSdk::AnalyticsInits().back();
  EXPECT_EQ(c.clientId, engine::Settings::String("store.clientId"));
  EXPECT_EQ(c.channel, engine::Settings::String("store.channel"));
  EXPECT_EQ(c.gameVersion, "10042");
  EXPECT_TRUE(c.isCN);
}

}  // namespace
