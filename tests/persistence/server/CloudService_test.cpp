/*
 * Runs the transfer of a save between devices and the upload of the local save against an
 * in-process game server. A download goes in steps: the password is sent, the answer names a path,
 * the copy is fetched and checked, and then the local file is replaced, the game loaded and the
 * server told. The tests break this chain at different points and look at the folder, the recorded
 * requests, the alert and the game state. Requests advance only while frames are run, so each test
 * starts an action and then steps frames until it has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "persistence/login/Transfer.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "tests/persistence/save/SaveCheck.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

const std::string kUp = "/tovakmir/player_up.php";
const std::string kLoad = "/tovakmir/load_data.php";
const std::string kDone = "/tovakmir/load_cp.php";
const std::string kCopy = "/tovakmir/copies/c1.json";
const std::string kBom = "\xEF\xBB\xBF";
// Could not pass as a good save, so tests that find these exact bytes know that the file was not
// rewritten.
const std::string kOldSave = kBom + "{\"vercode\":\"the old local save\"}";

// Reads in binary mode so that line ends are not converted. A missing file gives an empty string,
// which differs from the old save and fails a comparison with it.
std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The names of a form body's fields, in order.
std::vector<std::string> FieldNames(const std::string& body) {
  // "uskey=a&aid=b" gives uskey and aid; a part without "=" is taken whole.
  std::vector<std::string> names;
  std::stringstream ss(body);
  for (std::string pair; std::getline(ss, pair, '&');) names.push_back(pair.substr(0, pair.find('=')));
  return names;
}

// The login screen's moment: no game yet, the client pointed at the in-process server, an old
// save of the default server in the folder.
class CloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    engine::Settings::LoadDefaults();
    ConfigData::LoadConfig();
    engine::Files::SetPersistentDir(dir.str());
    server.PointGameAt();
    ConfigManager::usKey = "USK00001";
    ConfigManager::localKey = "LSK00001";
    ConfigManager::servercode = "default";
    Main::BuildScene(false);
    frames.Step();
    good = ReadBytes(std::filesystem::path(IDLERPG_TEST_DIR) / "fixtures/saves/midgame.json");
    // The good save has to load by itself, or the refusals below would prove nothing about the
    // damage done to it.
    ASSERT_TRUE(SaveDataModel::Loads(good));
  }
  // Held requests are let go and run to their end while the scene and the server still exist, so
  // no late answer reaches objects that are gone.
  void TearDown() override {
    server.ReleaseHanging();
    Run([] { return engine::Http::Pending() == 0; });
    engine::Scene::Reset();
  }
  bool Run(const std::function<bool()>& pred) { return frames.RunUntilReal(pred, 15); }
  void WriteLocal(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.path / name, std::ios::binary) << bytes;
  }
  // Leaves out two files that are no saves, and sorts the rest because a directory is listed in no
  // fixed order.
  std::vector<std::string> Folder() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().filename() != "prefs.json" && e.path().filename() != "store_session.json")
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Answers the password request with the path `vs`, but serves the copy at the fixed address
  // whatever `vs` says. The handler keeps its own copy of the text because it runs after this call
  // has returned.
  void Offer(const std::string& copy, const std::string& vs = "copies/c1.json") {
    server.Answer(kLoad, ordered_json{{"res", 1}, {"vs", vs}}.dump());
    gameserver::EndpointRules get;
    get.method = "GET";
    server.server().AddEndpoint(
        kCopy, [copy](const gameserver::Request&) { return gameserver::Reply::Text(copy); }, get);
  }
  // One transfer, run until it has ended and every request with it.
  void RunTransfer(const std::string& password) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(GameService::Load_data(password));
    ASSERT_TRUE(Run([] { return !GameService::Transferring() && engine::Http::Pending() == 0; }));
  }
  void ExpectGoodCopyLoads(const std::string& code, const std::string& file);
  // Gives an empty string when no alert is on the screen, so the text of a closed one does not
  // count.
  std::string AlertText() const {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() ? Alert::ist->msg->text : "";
  }

  // Declared first and so destroyed last, after the server and the frame driver.
  testsupport::TempDir dir;
  TestGameServer server;
  testsupport::FrameDriver frames;
  std::string good;
};

TEST_F(CloudTest, ACopyThatIsNoGoodSaveLeavesTheLocalSaveByteIdentical) {
  // Cuts off whatever stands before the JSON, such as a byte order mark, so that the positions
  // used below count from the brace.
  std::string body = good.substr(good.find('{'));
  std::string damaged = body;
  // Turns 28800 into 98800; the length stays the same.
  damaged[damaged.find("28800")] = '9';  // the gold changed, the code left
  std::string wrongCode = body;
  // Position 12 is the first character of the code. The choice of letter guarantees a change.
  wrongCode[12] = wrongCode[12] == 'a' ? 'b' : 'a';
  struct Case {
    const char* what;
    std::string copy;
  } cases[] = {
      {"damaged", damaged},
      {"wrongly sealed", wrongCode},
      {"HTML", "<html><body>502 Bad Gateway</body></html>"},
      {"empty", ""},
      {"cut short", body.substr(0, body.size() / 2)},
      {"sealed, but no JSON", savecheck::Reseal(body.substr(0, body.size() - 1) + ",}")},
  };
  // Written once for the whole loop; no case may touch it, nor leave a file beside it that extends
  // its name.
  WriteLocal("qorpgvesk.json", kOldSave);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Offer(c.copy);
    RunTransfer("pw");
    EXPECT_TRUE(ReadBytes(dir.path / "qorpgvesk.json") == kOldSave);
    for (const std::string& name : Folder()) EXPECT_FALSE(name.rfind("qorpgvesk.json.", 0) == 0) << name;
    EXPECT_EQ(GameModel::GameState, GAME_STATE::no_game);
    // The server must not hear that a transfer was completed when the copy was refused.
    EXPECT_TRUE(server.RequestsTo(kDone).empty());
    EXPECT_EQ(AlertText(), "数据异常，请重新开始游戏!");
  }
}

// A good copy of the server `code` arrives; it must land in `file`.
void CloudTest::ExpectGoodCopyLoads(const std::string& code, const std::string& file) {
  ConfigManager::servercode = code;
  WriteLocal(file, kOldSave);
  Offer(kBom + good.substr(good.find('{')));
  // Starts before the window opens and the password is used, so that the last check covers the
  // whole transfer.
  testsupport::LogCapture log;
  Transfer::Show();
  RunTransfer("TrPass77secret");
  EXPECT_TRUE(ReadBytes(dir.path / file) == kBom + good.substr(good.find('{')));
  // The old content is kept aside, not lost.
  bool kept = false;
  // The ending after ".kept-" varies, so the file is found by its beginning and recognized by its
  // content.
  for (const std::string& name : Folder())
    if (name.rfind(file + ".kept-", 0) == 0) kept = kept || ReadBytes(dir.path / name) == kOldSave;
  EXPECT_TRUE(kept);
  ASSERT_EQ(server.RequestsTo(kDone).size(), 1u);
  EXPECT_EQ(FieldNames(server.RequestsTo(kDone)[0].body),
            (std::vector<std::string>{"uskey", "trankey", "aid", "server"}));
  EXPECT_EQ(*server.RequestsTo(kLoad)[0].Field("trankey"), "TrPass77secret");
  EXPECT_EQ(FieldNames(server.RequestsTo(kLoad)[0].body),
            (std::vector<std::string>{"uskey", "trankey", "aid", "server"}));
  EXPECT_EQ(*server.RequestsTo(kLoad)[0].Field("server"), code);
  EXPECT_EQ(GameModel::GameState, GAME_STATE::in_game);
  // The gold of the good save, which shows that the game runs on the new copy.
  EXPECT_EQ(GameModel::Ist().gold, 28800);
  EXPECT_FALSE(Transfer::Ist->node()->activeSelf());
  EXPECT_FALSE(log.Has("TrPass77secret"));
}

TEST_F(CloudTest, AGoodCopyReplacesTheDefaultSaveKeepingTheOldOneAndLoads) {
  ExpectGoodCopyLoads("default", "qorpgvesk.json");
}

// The default server has a file name of its own; for another one the code is part of the name, so
// s2 gives veskrpg_s2.json.
TEST_F(CloudTest, AGoodCopyOfAnotherServerGoesToThatServersFile) { ExpectGoodCopyLoads("s2", "veskrpg_s2.json"); }

TEST_F(CloudTest, AHostileCopyPathIsNotFetched) {
  // Covers an empty path, absolute and parent paths, doubled and backward slashes, query,
  // fragment, user and scheme parts, a control character and a space.
  for (const char* vs : {"", "/copies/c1.json", "copies//c1.json", "../copies/c1.json", "copies/../../etc",
                         "copies\\c1", "c1.json?x=1", "c1.json#x", "user@evil/c1.json", "http://evil.example/c1.json",
                         "https:c1.json", "copies/c1\x01.json", "copies/c1 .json"}) {
    SCOPED_TRACE(vs);
    EXPECT_FALSE(GameService::SafeCopyPath(vs));
    // The content offered is good, so only the path can be what keeps the game from loading.
    Offer(good, vs);
    RunTransfer("pw");
    // Looks at the requests of the earlier paths too, as the server keeps them.
    for (const gameserver::Request& r : server.Requests()) EXPECT_NE(r.method, "GET") << r.target;
    EXPECT_EQ(GameModel::GameState, GAME_STATE::no_game);
  }
  // Made of allowed letters only, so its length of 257 is the reason for the refusal.
  EXPECT_FALSE(GameService::SafeCopyPath(std::string(257, 'a')));
  EXPECT_TRUE(GameService::SafeCopyPath("copies/0f3a_b-c.json"));
  EXPECT_TRUE(GameService::SafeCopyPath("a~b/c.json"));
}

TEST_F(CloudTest, OnlyOneTransferRunsAtATimeAndARefusalShowsTheServersMessage) {
  // Carries a usable path along with the refusal, so the test shows that the result code alone
  // prevents the fetch.
  server.Answer(kLoad, R"({"res":0,"msg":"转移密码错误或已失效","vs":"copies/c1.json"})");
  // Holds the first request open, so the second call is certain to meet a running transfer. The
  // fault is taken back after the release, or later requests would hang as well.
  server.SetFault(gameserver::Fault::Hang);
  ASSERT_TRUE(GameService::Load_data("pw"));
  EXPECT_FALSE(GameService::Load_data("pw"));
  EXPECT_TRUE(GameService::Transferring());
  server.ReleaseHanging();
  server.SetFault(gameserver::Fault::None);
  ASSERT_TRUE(Run([] { return !GameService::Transferring(); }));
  EXPECT_EQ(server.RequestsTo(kLoad).size(), 1u);
  EXPECT_TRUE(server.RequestsTo(kCopy).empty()) << "res 0 fetches nothing";
  EXPECT_EQ(AlertText(), "转移密码错误或已失效");
  // A copy that arrives once a game has started is not written under it.
  Offer(good);
  WriteLocal("qorpgvesk.json", kOldSave);
  server.SetFault(gameserver::Fault::Hang);
  ASSERT_TRUE(GameService::Load_data("pw"));
  // Set while the answer is still held back, so the copy can only arrive after the game has
  // started.
  GameModel::GameState = GAME_STATE::in_game;
  server.ReleaseHanging();
  server.SetFault(gameserver::Fault::None);
  ASSERT_TRUE(Run([] { return !GameService::Transferring() && engine::Http::Pending() == 0; }));
  EXPECT_TRUE(ReadBytes(dir.path / "qorpgvesk.json") == kOldSave);
  EXPECT_TRUE(server.RequestsTo(kDone).empty());
  GameModel::GameState = GAME_STATE::no_game;
  // With the file gone, its absence after the failed fetch shows that nothing was written.
  std::filesystem::remove(dir.path / "qorpgvesk.json");
  // A failed fetch ends the transfer too, and the next one may start.
  server.Answer(kLoad, R"({"res":1,"vs":"copies/missing.json"})");
  RunTransfer("pw");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "qorpgvesk.json"));
  // Left running on purpose for this check; TearDown runs it to its end.
  EXPECT_TRUE(GameService::Load_data("pw"));
}

TEST_F(CloudTest, TheWindowTrimsThePasswordRefusesAnEmptyOneAndHoldsItsButtonWhileATransferRuns) {
  Transfer::Show();
  Transfer* w = Transfer::Ist;
  ASSERT_TRUE(w);
  EXPECT_NE(w->QQtxt->text.find("获取转移密码\n点击复制号码"), std::string::npos);
  // Spaces and a tab only: nothing is left after trimming, so the user is asked for a password and
  // no request goes out.
  w->input->SetText(" \t  ");
  w->OnClick_Load();
  EXPECT_EQ(AlertText(), "请输入转移密码");
  EXPECT_TRUE(server.RequestsTo(kLoad).empty());
  server.SetFault(gameserver::Fault::Hang);
  // Only the ends are trimmed; the server receives "Pw 7" with its inner space.
  w->input->SetText("  Pw 7  ");
  w->OnClick_Load();
  // The button follows the transfer when a frame runs, so one step is needed here and another
  // after the end.
  frames.Step();
  EXPECT_FALSE(w->loadBtn->interactable);
  server.ReleaseHanging();
  server.SetFault(gameserver::Fault::None);
  ASSERT_TRUE(Run([] { return !GameService::Transferring() && engine::Http::Pending() == 0; }));
  frames.Step();
  EXPECT_TRUE(w->loadBtn->interactable);
  ASSERT_EQ(server.RequestsTo(kLoad).size(), 1u);
  EXPECT_EQ(*server.RequestsTo(kLoad)[0].Field("trankey"), "Pw 7");
  w->closeBtn->onClick.Invoke();
  EXPECT_FALSE(w->node()->activeSelf());
}

TEST_F(CloudTest, UploadSendsTheLastSaveOrElseTheServersFileAndOnlyWhileSwitchedOn) {
  auto uploads = [&] { return server.RequestsTo(kUp); };
  // Waits for at least n uploads and for open requests to finish. With 0 it only waits out what is
  // under way, so a wrongly sent upload would have arrived before the check.
  auto settle = [&](size_t n) {
    ASSERT_TRUE(Run([&] { return uploads().size() >= n && engine::Http::Pending() == 0; }));
  };
  // No save written in this run and no file: nothing goes.
  GameService::UpLoad = 1;
  GameService::UpData();
  GameService::TranUpData();
  settle(0);
  EXPECT_TRUE(uploads().empty());

  // The server's file: its text goes, and its "lkey" becomes the local key.
  WriteLocal("qorpgvesk.json", good);
  GameService::UpLoad = 0;
  GameService::UpData();
  settle(0);
  EXPECT_TRUE(uploads().empty()) << "switched off";
  // The upload for a transfer goes out although the switch is still off, and is marked with tran
  // 1; the regular one carries 0.
  GameService::TranUpData();
  settle(1);
  ASSERT_EQ(uploads().size(), 1u);
  gameserver::Request r = uploads()[0];
  EXPECT_EQ(FieldNames(r.body), (std::vector<std::string>{"uskey", "lskey", "aid", "tran", "data", "server"}));
  EXPECT_EQ(*r.Field("tran"), "1");
  // The text is sent from its first brace on, without anything that precedes it in the file.
  EXPECT_TRUE(*r.Field("data") == good.substr(good.find('{')));
  // The key set in SetUp has been replaced by the one found in the file, and the request already
  // carries the new one.
  EXPECT_NE(ConfigManager::localKey, "LSK00001");
  EXPECT_EQ(*r.Field("lskey"), ConfigManager::localKey);
  EXPECT_NE(good.find("\"lkey\":\"" + ConfigManager::localKey + "\""), std::string::npos);

  // The last save text of the run wins over the file.
  SaveDataModel::last_sd = "{\"vercode\":\"0000000000000000\"}";
  GameService::UpLoad = 1;
  GameService::UpData();
  // The server still holds the first upload, so the second one brings the count to 2.
  settle(2);
  ASSERT_EQ(uploads().size(), 2u);
  EXPECT_EQ(*uploads()[1].Field("data"), SaveDataModel::last_sd);
  EXPECT_EQ(*uploads()[1].Field("tran"), "0");
  EXPECT_EQ(*uploads()[1].Field("server"), "default");
}

}  // namespace
