/*
 * Drives the start of the game on the shipped data: building the scene, stepping the first frame,
 * then starting, loading and saving a game through the login window. Time moves only by the frames
 * a test steps, so countdowns and delays are checked at exact moments. Results are read from
 * static state: the model singletons, the window pointers and GameService::requests, which keeps
 * the names of sent requests in order. That list grows as a test runs, so a test clears it or
 * compares with an earlier count before judging one action.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/Modules.h"
#include "framework/core/ServerTime.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "persistence/login/UILogin.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "tests/support/TestSupport.h"

namespace {
// Compares whole names, so Count("Ser") does not include the "SerCfg" requests.
int Count(const std::string& name) {
  return static_cast<int>(std::count(GameService::requests.begin(), GameService::requests.end(), name));
}
}  // namespace

class StartupTest : public ::testing::Test {
 protected:
  // The persistent directory is the fixture's own temporary folder, and GoogleTest builds a new
  // fixture for each test, so a save file written in one test is not found by the next.
  void SetUp() override {
    testsupport::UseShippedData();
    engine::Settings::LoadDefaults();
    engine::Files::SetPersistentDir(save.str());
    GameService::UpPlayer = 1;  // the statistics upload is on, so that it is sent and recorded
  }
  // Builds the scene and runs one frame. The login window opens in that frame, so
  // LoginManager::Ist().login can be used as soon as this returns.
  Main* Boot() {
    Main* m = Main::BuildScene(true);
    frames.Step();
    return m;
  }
  testsupport::TempDir save;
  testsupport::FrameDriver frames;
};

// The handler count of the login event stands for all subscriptions: if InitModules ran its body
// again, the count would rise and a login would be handled twice.
TEST_F(StartupTest, FirstFrameStartsModulesOnceAndOpensTheLoginWindow) {
  Boot();
  EXPECT_TRUE(Modules::isInit);
  ASSERT_NE(LoginManager::Ist().login, nullptr);
  EXPECT_EQ(LoginManager::Ist().login->node()->parent(), Main::Ist()->msgLayer);
  size_t handlers = LoginManager::event_loginSuccess.Count();
  Modules::InitModules();
  EXPECT_EQ(LoginManager::event_loginSuccess.Count(), handlers) << "a second start subscribes nothing twice";
}

// At 1080x2340 a 16:9 picture is 1920 high, so the mask shrinks to 1920 / 2340 = 0.8205 and
// BannerY is 0.8205 * 1280 * 0.1795 * 0.5, about 94.25. At exactly 16:9 the scale is 1 and the
// offset 0.
TEST_F(StartupTest, ScreenFittingScalesTheMaskOnlyAboveSixteenByNine) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{1080, 1920, 1}, {1080, 2340, 1080.0f * 16 / 9 / 2340}};
  for (auto c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    Main* m = Main::BuildScene();
    // Both scales divide by 720, the height too: 1080x1920 gives 1.5 and 2.667.
    EXPECT_FLOAT_EQ(Main::wscale, c.w / 720.0f);
    EXPECT_FLOAT_EQ(Main::hscale, c.h / 720.0f);
    EXPECT_FLOAT_EQ(m->mask->localScale.x, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(m->BannerY, c.scale == 1 ? 0.0f : c.scale * 1280 * (1 - c.scale) * 0.5f);
    engine::Scene::Reset();
  }
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
}

TEST_F(StartupTest, NewGameHoldsItsStartBeforeTheLoginEvent) {
  Boot();
  // Shows that the handler ran. Without it the expectations inside the lambda would pass unseen if
  // the event were never raised.
  bool checked = false;
  LoginManager::event_loginSuccess.Add([&] {
    checked = true;
    EXPECT_EQ(GameModel::GameState, GAME_STATE::in_game);
    EXPECT_EQ(GameModel::Ist().gem, 100);
    EXPECT_EQ(GoodsModel::Ist().GetNum(201), 1);
    ASSERT_EQ(EquipModel::Ist().list.size(), 2u);
    EXPECT_EQ(EquipModel::Ist().list[0]->typeid_, 110001);
    EXPECT_EQ(EquipModel::Ist().list[1]->typeid_, 160001);
  });
  GameService::requests.clear();  // the server list requested when the scene started
  // The event is raised inside this call, so the handler has to be added before it and no frame is
  // stepped before checked is read.
  LoginManager::Ist().NewGame();
  EXPECT_TRUE(checked);
  EXPECT_EQ(GameService::requests.front(), "SerCfg");
  EXPECT_EQ(GameService::requests.back(), "Player_data");
  frames.Step();
  EXPECT_EQ(LoginManager::Ist().login, nullptr) << "the login window goes at login success";
}

// Each file holds only a version code, which is not a playable save. LoadGame must still pick the
// file by server code and keep its raw text in gamefile, then show the alert that the data is
// abnormal and stay out of the game.
TEST_F(StartupTest, LoadGameReadsTheFileOfTheChosenServer) {
  struct Case {
    std::string code, file;
  } cases[] = {{"default", "qorpgvesk.json"}, {"s7", "veskrpg_s7.json"}};
  for (auto& c : cases) {
    GameModel::GameState = GAME_STATE::no_game;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadGame reads it.
    std::ofstream(save.str() + "/" + c.file) << "{\"vercode\":\"" + c.file + "\"}";
    Boot();
    ConfigManager::servercode = c.code;  // the choice on the login screen
    LoginManager::Ist().LoadGame();
    EXPECT_EQ(LoginManager::Ist().gamefile, "{\"vercode\":\"" + c.file + "\"}") << c.file;
    ASSERT_NE(Alert::ist, nullptr);
    EXPECT_EQ(Alert::ist->msg->text, "数据异常，请重新开始游戏!");
    EXPECT_NE(GameModel::GameState, GAME_STATE::in_game);
    engine::Scene::Reset();
  }
}

// The temporary folder is empty here, so loading falls through to a new game with its 100 gems.
TEST_F(StartupTest, LoadGameWithoutASaveStartsANewGame) {
  Boot();
  LoginManager::Ist().LoadGame();
  EXPECT_EQ(GameModel::GameState, GAME_STATE::in_game);
  EXPECT_EQ(GameModel::Ist().gem, 100);
}

// One fixed step of 0.02 s is taken off per frame, so the 180 s countdown runs out after 180 /
// 0.02 = 9000 frames, with a tolerance of 2 for float rounding. The frame time of 0.001 s plays no
// part.
TEST_F(StartupTest, UploadCountdownRunsOnTheFixedStepOnlyInGame) {
  Main* m = Boot();
  engine::Time::SetFixedDeltaTime(0.02f);
  frames.StepDt(0.5f, 100);  // not in game: nothing moves
  EXPECT_FLOAT_EQ(m->udate_time, 180);
  GameModel::GameState = GAME_STATE::in_game;
  GameService::requests.clear();
  int frame = 0;
  // The limit of 20000 frames ends the loop if the upload never comes.
  while (Count("Player_data") == 0 && frame < 20000) {
    frames.StepDt(0.001f);  // the frame time does not matter, only the fixed step
    ++frame;
  }
  EXPECT_NEAR(frame, 9000, 2);
  // Run-outs 2 to 23 by hand: team snapshots at 3, 8, 13, 18 and 23, the save copy at 20.
  std::vector<int> team, copies;
  // The loop above was run-out 1, so the count goes on at 2. Passing 180 uses up a whole countdown
  // in one call.
  for (int run = 2; run <= 23; ++run) {
    int t = Count("UpTeam"), d = Count("UpData");
    m->UpdatePlayer(180);
    if (Count("UpTeam") > t) team.push_back(run);
    if (Count("UpData") > d) copies.push_back(run);
  }
  EXPECT_EQ(team, (std::vector<int>{3, 8, 13, 18, 23}));
  EXPECT_EQ(copies, (std::vector<int>{20}));
  // With autosave off the countdown stands still, even for a step longer than what is left.
  SaveDataModel::autoSave = false;
  m->udate_time = 180;
  m->UpdatePlayer(200);
  EXPECT_FLOAT_EQ(m->udate_time, 180);
}

TEST_F(StartupTest, PauseChecksAfterHalfASecondAndRepeatsTheServerCheckAfterThreeHours) {
  // Frame times of quarter seconds keep every time exact.
  frames.dt = 0.25f;
  Main::BuildScene(true);
  frames.Step();  // t = 0.25
  engine::Scene::Current().SetPaused(true);  // not in game: nothing
  frames.Step(2);  // t = 0.75
  EXPECT_EQ(Count("Ser"), 0);

  GameModel::GameState = GAME_STATE::in_game;
  // The pause comes at t = 0.75 and its check half a second later, at 1.25. The age is then
  // exactly 10,800 s, and the comparison is strict, so no request goes out.
  GameService::loginTime = 1.25f - 10800;  // the check at t = 1.25 sees exactly 10,800 s
  engine::Scene::Current().SetPaused(true);
  frames.Step();
  EXPECT_EQ(Count("Ser"), 0) << "not before 500 ms";
  frames.Step();
  EXPECT_EQ(Count("Ser"), 0) << "exactly 10,800 s is not more";

  // The next check falls at t = 1.75 and sees an age of 10,800.25 s, just over the limit.
  GameService::loginTime = 1.75f - 10800 - 0.25f;
  // Pausing and resuming each schedule a check, so two come due in the same frame.
  engine::Scene::Current().SetPaused(true);
  engine::Scene::Current().SetPaused(false);
  frames.Step(2);
  EXPECT_EQ(Count("Ser"), 1) << "two checks: the first repeats the server check, the second finds it fresh";
}

// Ten frames of half a second make the five seconds: after five of them 2.5 of 5 s have passed,
// hence 50%. The enter button stays hidden until the end, when the server check is sent and the
// player is told that the server list could not be loaded.
TEST_F(StartupTest, LoginScreenLoadsForFiveSecondsWithoutTheClock) {
  Boot();
  UILogin* login = LoginManager::Ist().login;
  frames.StepDt(0.5f, 5);
  EXPECT_EQ(login->loadingTxt->text, "加载中....50%");
  EXPECT_FALSE(login->ingameBtn->activeSelf());
  frames.StepDt(0.5f, 5);
  EXPECT_TRUE(login->show);
  EXPECT_TRUE(login->ingameBtn->activeSelf());
  EXPECT_FALSE(login->loadingTxt->node()->activeSelf());
  EXPECT_EQ(Count("Ser"), 1);
  EXPECT_EQ(MessageModel::msgList.back(), "未能成功加载服务器列表，请保证网络畅通！");
}

TEST_F(StartupTest, LoginScreenWithTheClockKnownEndsAtOnceAndListsEnabledServers) {
  // The ids are out of order on purpose of the check below: the dropdown must keep the order of
  // this list and not sort it.
  GameService::servers = {{9, "s9", "九区", "enable"}, {4, "s4", "四区", "enable"}, {1, "s1", "一区", "enable"}};
  ServerTime::webTime = true;
  Boot();
  frames.Step();  // the login window's first frame
  UILogin* login = LoginManager::Ist().login;
  EXPECT_TRUE(login->show);
  EXPECT_EQ(login->loadingTxt->text, "加载中....100%");
  EXPECT_EQ(login->servers->options, (std::vector<std::string>{"请选择", "九区", "四区", "一区"}));
  EXPECT_EQ(login->servers->captionText(), "请选择");
  int checks = Count("Ser");
  // Option 0 is the "please choose" prompt and no server, so selecting it sends nothing.
  login->OnSelectServer();  // option 0
  EXPECT_EQ(Count("Ser"), checks);
  // The prompt shifts the servers by one: option 2 is the second server, s4.
  login->servers->Choose(2);
  EXPECT_EQ(ConfigManager::servercode, "s4");
  EXPECT_EQ(engine::Preferences::GetString("servername"), "四区");
  EXPECT_EQ(login->serverTxt->text, "四区");
  login->OnSelectServer();
  // Choose sent one check and the direct call another, so selecting the same server again still
  // checks it.
  EXPECT_EQ(Count("Ser"), checks + 2);
}

TEST_F(StartupTest, ANewGameFromTheLoginScreenSavesToTheChosenServersFile) {
  Boot();
  ConfigManager::servercode = "s7";
  LoginManager::Ist().login->OnLoginLocal();
  frames.dt = 0.25f;
  frames.Advance(4);  // the autosave writes every third second
  auto text = SaveDataModel::RealTxtFile("veskrpg_s7.json");
  ASSERT_TRUE(text.has_value());
  // The default server's file must stay absent, or the game would have been saved under the wrong
  // server.
  EXPECT_FALSE(SaveDataModel::RealTxtFile("qorpgvesk.json").has_value());
  GameModel::GameState = GAME_STATE::no_game;
  EXPECT_TRUE(SaveDataModel::ReadGame(*text));
  EXPECT_EQ(GameModel::Ist().gem, 100);
}
