// Team snapshots between two players through the game server (in process), and against crafted
// replies where a reply must be wrong.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "persistence/server/OtherPlayerModel.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using testsupport::TestGameServer;

const std::string kTeamUp = "/tovakmir/team_up.php";
const std::string kTeamNew = "/tovakmir/team_load_new.php";

// Splits the form body at each '&' and keeps what stands before the first '=', in the order sent,
// so a comparison checks the order as well as the names. "uskey=A&lskey=B" gives {"uskey",
// "lskey"}; a pair without '=' is kept whole.
std::vector<std::string> FieldNames(const std::string& body) {
  std::vector<std::string> names;
  std::stringstream ss(body);
  for (std::string pair; std::getline(ss, pair, '&');) names.push_back(pair.substr(0, pair.find('=')));
  return names;
}

class TeamRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseShippedData();
    engine::Settings::LoadDefaults();
    ConfigData::LoadConfig();
    engine::Files::SetPersistentDir(save.str());
    server.PointGameAt();
    ConfigManager::servercode = "default";
    Main::BuildScene(false);
    frames.Step();
    MessageModel::time = 1e9f;  // toasts stay queued where the test can read them
    // Set for each test because the switch is a static that outlives the fixture, and the first
    // test turns it off on the way.
    GameService::UpLoad = 1;
  }
  // Requests still under way are finished first, so that none of their answers arrives after the
  // scene has been reset.
  void TearDown() override {
    Settle();
    engine::Scene::Reset();
  }
  // Steps frames until no request is pending. A failed ASSERT here leaves only this helper; the
  // test that called it runs on.
  void Settle() {
    ASSERT_TRUE(frames.RunUntilReal([] { return engine::Http::Pending() == 0; }, 15));
  }
  // The player of this install: a hero of the level wearing one weapon.
  static void Be(const std::string& uskey, const std::string& lskey, const std::string& nick, int32_t level) {
    // Both players live in one process, so changing player means overwriting these globals. The
    // cache of downloaded players isn't touched here.
    ConfigManager::usKey = uskey;
    ConfigManager::localKey = lskey;
    ConfigManager::nickname = nick;
    HeroModel::Ist().data = std::make_shared<HeroVo>(level);
    EquipModel::Ist().list = {std::make_shared<EquipVo>(110001, EQUIP_POS::use)};
  }
  // Searches the whole queue for the exact text, so it tells that a message was queued at some
  // time, not which step queued it.
  static bool Toasted(const std::string& text) {
    for (const std::string& m : MessageModel::msgList)
      if (m == text) return true;
    return false;
  }

  // Members are destroyed in reverse order: the frame driver and the server go before the
  // directory the game saves into.
  testsupport::TempDir save;
  TestGameServer server;
  testsupport::FrameDriver frames;
};

// One upload by the first player feeds several downloads by the second: by key, by nickname and by
// server with key. The steps build on each other, down to the event count at the end.
TEST_F(TeamRequestsTest, OnePlayerUploadsAndAnotherDownloadsItsCharacter) {
  Be("USKA0001", "LSKA0001", "甲", 30);
  GameService::UpLoad = 0;
  GameService::UpTeam();
  Settle();
  EXPECT_TRUE(server.RequestsTo(kTeamUp).empty()) << "nothing while uploads are off";
  GameService::UpLoad = 1;
  GameService::UpTeam();
  Settle();
  ASSERT_EQ(server.RequestsTo(kTeamUp).size(), 1u);
  const auto up = server.RequestsTo(kTeamUp)[0];
  EXPECT_EQ(FieldNames(up.body), (std::vector<std::string>{"uskey", "lskey", "power", "aid", "data", "server"}));
  EXPECT_EQ(*up.Field("power"), std::to_string(HeroModel::Ist().data->power));
  // The upload form has no nickname field, so the name is written straight into the server's
  // storage, ahead of the lookups by name further down.
  server.storage().SetNickname("default", "LSKA0001", "USKA0001", "甲");

  // Level 5 against the uploaded 30, so a download that wrote into the local hero would show in
  // the level check below.
  Be("USKB0001", "LSKB0001", "乙", 5);
  int updates = 0;
  std::vector<std::string> keys;
  EventToken t1 = OtherPlayerModel::event_updateData.Add([&] { ++updates; });
  EventToken t2 =
      OtherPlayerModel::event_updateVo.Add([&](std::string lk, OtherPlayerModel::Vo) { keys.push_back(lk); });
  OtherPlayerModel::Ist().Load_PlayerDataNew("LSKA0001");
  Settle();
  OtherPlayerModel& cache = OtherPlayerModel::Ist();
  ASSERT_TRUE(cache.opDic.count("LSKA0001"));
  // Held to the end of the test as the mark of the first download; the later inequality check
  // needs it to tell a new record from an updated one.
  auto a = cache.opDic["LSKA0001"];
  EXPECT_EQ(a->nickname, "甲");
  EXPECT_EQ(a->hero->level, 30);
  ASSERT_EQ(a->equip.size(), 1u);
  EXPECT_TRUE(a->equip[0]->other);
  EXPECT_GT(a->hero->equipPro.atk, 0);
  EXPECT_EQ(HeroModel::Ist().data->level, 5) << "the local hero is untouched";
  EXPECT_EQ(keys, (std::vector<std::string>{"LSKA0001"}));

  // By nickname, with ShowInfo subscribed once until the answer; an unknown name shows a toast.
  cache.PlayerInfo("甲");
  // Asked again before the first answer is in: both calls send a request, yet the subscription
  // must not double, and it must be gone after the answers.
  cache.PlayerInfo("甲");
  EXPECT_EQ(OtherPlayerModel::event_update.Count(), 1u);
  Settle();
  EXPECT_EQ(OtherPlayerModel::event_update.Count(), 0u);
  EXPECT_NE(cache.opDic["LSKA0001"], a) << "a later download replaces the record";
  cache.Load_PlayerData("无此人");
  Settle();
  EXPECT_TRUE(Toasted("玩家数据不存在"));

  // Another server's player: the raw text is kept by server and key.
  cache.Load_PlayerDataMerge("default", "LSKA0001");
  cache.Load_PlayerDataMerge("", "LSKA0001");
  Settle();
  EXPECT_TRUE(cache.playerDic.count("default:LSKA0001"));
  EXPECT_EQ(cache.opDic["LSKA0001"]->server, "default");
  // One for the first download, two for the PlayerInfo calls and two for the pair of merge calls
  // make 5. The unknown nickname adds none.
  EXPECT_EQ(updates, 5) << "four records (PlayerInfo asked twice) and one raw text";
  // The handlers capture this test's locals by reference while the events are static, so they have
  // to be removed before the test returns.
  OtherPlayerModel::event_updateData.Remove(t1);
  OtherPlayerModel::event_updateVo.Remove(t2);
}

TEST_F(TeamRequestsTest, StopeSnapshotsComeBackSignedByTheServerWithTheirServer) {
  Be("USKA0001", "LSKA0001", "甲", 30);
  GameService::UpStope();
  Settle();
  auto row = server.storage().Snapshot(gameserver::SnapshotKind::Stope, "default", "LSKA0001");
  ASSERT_TRUE(row);
  Be("USKB0001", "LSKB0001", "乙", 5);
  // The request carries just the row id, so the player key and the server name checked below can't
  // come from the caller.
  OtherPlayerModel::Ist().Load_StopePlayerData(std::to_string(row->id));
  Settle();
  OtherPlayerModel& cache = OtherPlayerModel::Ist();
  ASSERT_TRUE(cache.opDic.count("LSKA0001"));
  EXPECT_EQ(cache.opDic["LSKA0001"]->server, "default");
  ASSERT_TRUE(cache.playerDic.count("default:LSKA0001"));
  // A text that opens with {"vercode":" has 12 characters before the code itself, so substr(12,
  // 16) cuts out the 16 characters of the code. They must be the server's, not those of the
  // uploading player.
  EXPECT_EQ(cache.playerDic["default:LSKA0001"].substr(12, 16), TestGameServer::kPkCode);
  // This test stored a single snapshot, so the next id belongs to no row.
  OtherPlayerModel::Ist().Load_StopePlayerData(std::to_string(row->id + 1));
  Settle();
  EXPECT_TRUE(Toasted("玩家数据不存在"));
}

TEST_F(TeamRequestsTest, ChangedOrHostileRepliesLeaveTheCacheAlone) {
  Be("USKA0001", "LSKA0001", "甲", 30);
  std::string text = SaveDataModel::SaveTeam();
  // Changed after SaveTeam has built the text, so the content no longer fits its check code. The
  // download below asks for the changed key too, which leaves the check code as the reason for the
  // refusal.
  text[text.find("LSKA0001")] = 'X';
  server.Answer(kTeamNew, text);
  OtherPlayerModel::Ist().Load_PlayerDataNew("XSKA0001");
  Settle();
  EXPECT_TRUE(Toasted("数据错误！"));
  // A second kind of bad reply: well-formed JSON with a new code, but with hardly any content and
  // a level of 99999.
  server.Answer(kTeamNew, "{\"vercode\":\"" + SaveDataModel::RandCode() + "\",\"hero\":{\"lv\":99999,\"exp\":0}}");
  OtherPlayerModel::Ist().Load_PlayerDataNew("XSKA0001");
  server.Answer("/tovakmir/social/stope_up.php", "{\"res\":0,\"msg\":\"上传失败\"}");
  GameService::UpStope();
  Settle();
  EXPECT_TRUE(OtherPlayerModel::Ist().opDic.empty());
  EXPECT_TRUE(Toasted("上传失败"));
  // The merge keeps no raw text of a snapshot that does not verify.
  server.Answer(kTeamNew, text);
  OtherPlayerModel::Ist().Load_PlayerDataMerge("s2", "XSKA0001");
  Settle();
  EXPECT_TRUE(OtherPlayerModel::Ist().playerDic.empty());
  EXPECT_TRUE(OtherPlayerModel::Ist().opDic.empty());
}

}  // namespace
