// The configuration, the player record, the statistics upload and naming against the game
// server (in process), and against crafted replies where a reply must be wrong.
#include "persistence/server/PlayerRequests.h"

#include <gtest/gtest.h>

#include "combat/fight/GamePlayModel.h"
#include "engine/Files.h"
#include "engine/JsonText.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/gifts/GboxModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "persistence/server/InviteModel.h"
#include "persistence/server/Register.h"
#include "tests/support/ServerClientTest.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using gameserver::Fault;
using testsupport::TestGameServer;

// Exercises the client side of the exchange with the game server: a test stores rows or prepares a
// reply, calls GameService, lets the traffic finish with Settle, then reads the models, the
// pop-ups and the requests the server recorded. Crafted replies and injected faults supply answers
// that the server would not give by itself. Much turns on the "tastws" authenticator, since
// guarded values may reach a model only when it matches. The models and ConfigManager hold
// process-wide state, so loops over cases reset the fields they check before each request.
const std::string kCfg = "/tovakmir/server_config.php";
const std::string kPlayer = "/tovakmir/player.php";
const std::string kData = "/tovakmir/player_data.php";
const std::string kReg = "/tovakmir/reg.php";

// Adds a running scene to the server fixture and counts in regs how often the naming request
// reports its end, whatever the outcome.
class PlayerRequestsTest : public testsupport::ServerClientTest {
 protected:
  void SetUp() override {
    ServerClientTest::SetUp();
    StartScene();
    regToken = GameService::Event_Reg_OK.Add([this] { ++regs; });
  }
  // The listener captures this and the event is static, so it must be removed before the fixture
  // is destroyed; a later raise would otherwise call into a dead object.
  void TearDown() override {
    GameService::Event_Reg_OK.Remove(regToken);
    ServerClientTest::TearDown();
  }
  // Looks for an exact match anywhere in the message list. Tests clear the list first, otherwise a
  // message from an earlier step would count.
  static bool Toasted(const std::string& text) {
    for (const std::string& m : MessageModel::msgList)
      if (m == text) return true;
    return false;
  }
  // Empty when no alert was ever created. Visibility is not looked at, so the text of an alert
  // that has since been hidden is still returned.
  static std::string AlertText() { return Alert::ist ? Alert::ist->msg->text : std::string(); }
  // The authenticator of the configuration's "gb" and "vr" texts, as the server computes it.
  std::string CfgAuth(const std::string& gb, const std::string& vr) {
    return server.server().Authenticator({engine::UnescapeJsonText(gb), engine::UnescapeJsonText(vr)});
  }

  int regs = 0;
  EventToken regToken = 0;
};

// SignedText starts from a parsed value and UnescapeJsonText from the raw text; both must arrive
// at the same characters, or an honest reply would fail its check. The result is input for the
// authenticator and need not be JSON any more: an escaped quote becomes a bare one.
TEST(SignedTextTest, EscapesTurnBackIntoTheirCharactersWhoeverWroteThem) {
  struct Case {
    const char* json;
    const char* text;
  } cases[] = {
      {R"([{"name":"\u4e2d\u6587","n":-3}])", R"([{"name":"中文","n":-3}])"},
      {R"(["\"q\" \\ \/ \n"])", "[\"\"q\" \\ / \n\"]"},
      {R"(["\ud83d\ude00"])", "[\"😀\"]"},
      {"7", "7"},
  };
  for (const Case& c : cases) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(c.json, v, error)) << c.json;
    EXPECT_EQ(SignedText(v), c.text) << c.json;
    EXPECT_EQ(engine::UnescapeJsonText(c.json), c.text) << c.json;
  }
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. Each half of a surrogate pair
  // standing alone becomes one, the "x" after it survives, and an escape with only two hex digits
  // stays as written.
  EXPECT_EQ(engine::UnescapeJsonText(R"("\ud83d" "\ude00x" "\u12")"), "\"\xEF\xBF\xBD\" \"\xEF\xBF\xBDx\" \"\\u12\"")
      << "lone surrogates and a short escape";
  JsonValue fraction;
  std::string error;
  ASSERT_TRUE(ParseJson("[1.5]", fraction, error));
  // The fraction parses without trouble; it is SignedText that refuses it, by throwing instead of
  // choosing a spelling.
  EXPECT_THROW(SignedText(fraction), ReplyFault);
}

// Follows one configuration from storage through the server's reply into four models, and checks
// from inside the version event which parts have been applied at that moment.
TEST_F(PlayerRequestsTest, ConfigurationFromTheServersRowsReachesTheModels) {
  auto& db = server.storage();
  for (auto [k, v] : {std::pair{"openxw", "1"},
                      {"opence", "2"},
                      {"openhd", "3"},
                      {"openwlc", "1"},
                      {"xwperiod", R"(["2026-01-01 00:00:00"])"},
                      {"hdperiod", R"(["2026-12-01 00:00:00","2026-12-31 23:59:59"])"},
                      {"remoteconsume", "4"}})
    db.SetConfig(k, v);
  // Names that a writer may escape one way or another: Chinese, a quote, a backslash, a tab.
  db.PutVdShop({11, 2, "钻石\"礼包\"\\\t", 1, "[1,500,0,12,3,0]", 68});
  // Stored after row 11 but expected first in the shop, so the order does not come from the order
  // of insertion.
  db.PutVdShop({10, 1, "代金券", 2, "[99,30,0]", 6});
  db.PutFestival({5, 1, "春节", 2, R"(["2026-02-01","2026-02-08"])", {{1, 1, "福袋", "每日限购", 1, 0, 2, 6, 1}}});
  // A festival stored without a period must arrive with an empty period list, not be dropped.
  db.PutFestival({6, 2, "元宵", 1, std::nullopt, {}});
  int versions = 0;
  EventToken t = GameService::Event_Version_Update.Add([&] {
    ++versions;
    EXPECT_EQ(SaveDataModel::Ist().remoteconsume, 4);
    // Raised where the key stands: after the periods before it, before the shop after it.
    EXPECT_EQ(ActivityModel::task_period.size(), 2u);
    EXPECT_TRUE(VipModel::Ist().vdShopList.empty());
  });
  GameService::SerCfg();
  Settle();
  // The listener holds versions by reference, so it may not outlive this test.
  GameService::Event_Version_Update.Remove(t);
  EXPECT_EQ(versions, 1);
  EXPECT_EQ(SaveDataModel::Ist().localconsume, 4) << "a newer version starts a new consumption list";
  EXPECT_EQ(ActivityModel::xinwu_activity, 1);
  EXPECT_EQ(ActivityModel::consume_activity, 2);
  EXPECT_EQ(ActivityModel::task_activity, 3);
  EXPECT_EQ(ActivityModel::wlc_activity, 1);
  EXPECT_EQ(ActivityModel::task_period, (std::vector<std::string>{"2026-12-01 00:00:00", "2026-12-31 23:59:59"}));
  const auto& shop = VipModel::Ist().vdShopList;
  ASSERT_EQ(shop.size(), 2u);
  EXPECT_EQ(shop[0]->id, 10);
  EXPECT_EQ(shop[1]->name, "钻石\"礼包\"\\\t");
  // The stored text "[1,500,0,12,3,0]" arrives as one flat list: two groups of three numbers, not
  // nested arrays.
  EXPECT_EQ(shop[1]->goods, (std::vector<int32_t>{1, 500, 0, 12, 3, 0}));
  EXPECT_EQ(shop[1]->price, 68);
  const auto& acts = GboxModel::Ist().activityList;
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0]->period, (std::vector<std::string>{"2026-02-01", "2026-02-08"}));
  ASSERT_EQ(acts[0]->gifts.size(), 1u);
  EXPECT_EQ(acts[0]->gifts[0]->desc, "每日限购");
  EXPECT_EQ(acts[0]->gifts[0]->price, 6);
  EXPECT_TRUE(acts[1]->period.empty());
  auto sent = server.RequestsTo(kCfg);
  ASSERT_EQ(sent.size(), 1u);
  const std::string ts = sent[0].fields["ts"];
  // Comparing the whole body fixes the order of the fields and rules out extra ones. The timestamp
  // depends on the clock, so it is taken from the request itself.
  EXPECT_EQ(sent[0].body, "ts=" + ts + "&k1=U0000001&k2=LK000001&ver=10042&aid=1234567890&server=default");
}

TEST_F(PlayerRequestsTest, ConfigurationGuardRefusesAChangedCharacterAWrongCodeOrAMissingValue) {
  const std::string gb = R"([{"id":1,"name":"\u793c\u5305","type":1,"goods":[1,10,0],"price":6}])";
  // Covers the shop text and version 3 only; switches such as openwlc lie outside it.
  const std::string auth = CfgAuth(gb, "3");
  // The authenticator is taken over the text with its escapes turned back: an unescaped copy of
  // the same rows passes.
  const std::string plain = R"([{"id":1,"name":"礼包","type":1,"goods":[1,10,0],"price":6}])";
  // The first two replies differ only in how the name is escaped, and both pass. After them come
  // version 4 under a code made for 3, price 7 instead of 6, a code whose 32nd character is
  // swapped ('0' becomes '1', anything else '0', so it always differs), an empty code, and no
  // version at all.
  struct Case {
    std::string reply;
    bool taken;
  } cases[] = {
      {R"({"gb":)" + gb + R"(,"vr":3,"tastws":")" + auth + "\"}", true},
      {R"({"gb":)" + plain + R"(,"vr":3,"tastws":")" + auth + "\"}", true},
      {R"({"gb":)" + plain + R"(,"vr":4,"tastws":")" + auth + "\"}", false},
      {R"({"gb":[{"id":1,"name":"礼包","type":1,"goods":[1,10,0],"price":7}],"vr":3,"tastws":")" + auth + "\"}", false},
      {R"({"gb":)" + gb + R"(,"vr":3,"tastws":")" + auth.substr(0, 31) + (auth[31] == '0' ? "1" : "0") + "\"}", false},
      {R"({"gb":)" + gb + R"(,"vr":3,"tastws":""})", false},
      {R"({"gb":)" + gb + R"(,"tastws":")" + auth + R"(","openwlc":1})", false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a refused reply must leave 0 entries and cannot pass on the row of
    // an accepted one.
    VipModel::Ist().vdShopList.clear();
    ActivityModel::wlc_activity = 0;
    server.Answer(kCfg, c.reply);
    GameService::SerCfg();
    Settle();
    EXPECT_EQ(VipModel::Ist().vdShopList.size(), c.taken ? 1u : 0u) << c.reply;
  }
  // The switch is reset to 0 in each round, so this 1 comes from the last case, whose guarded part
  // was refused for its missing version.
  EXPECT_EQ(ActivityModel::wlc_activity, 1) << "switches outside the guard apply";
}

// Here the rows are valid and only the code is spoilt, so the empty shop is due to the
// authenticator, while "openhd" still arrives as task_activity.
TEST_F(PlayerRequestsTest, ConfigurationUnderAWrongAuthenticatorAppliesOnlyTheSwitches) {
  server.storage().PutVdShop({1, 1, "礼包", 1, "[1,10,0]", 6});
  server.storage().SetConfig("openhd", "1");
  server.SetFault(Fault::WrongAuthenticator);
  GameService::SerCfg();
  Settle();
  EXPECT_TRUE(VipModel::Ist().vdShopList.empty());
  EXPECT_EQ(ActivityModel::task_activity, 1);
}

TEST_F(PlayerRequestsTest, ConfigurationRowsOutOfRangeChangeNothingGuarded) {
  for (const char* gb : {R"([{"id":1,"name":"a","type":1,"goods":[1,10,0],"price":-6}])",
                         R"([{"id":1,"name":"a","type":1,"goods":[1,-10,0],"price":6}])",
                         R"([{"id":1,"name":"a","type":1,"goods":[1,10],"price":6}])",
                         R"([{"id":1,"type":1,"goods":[1,10,0],"price":6}])"}) {
    VipModel::Ist().vdShopList.clear();
    // Each reply carries a correct authenticator, which leaves only the checks on the rows to
    // refuse it: a negative price, a negative amount, goods with two numbers instead of three, and
    // a row without a name.
    server.Answer(kCfg, std::string(R"({"gb":)") + gb + R"(,"vr":1,"tastws":")" + CfgAuth(gb, "1") + "\"}");
    GameService::SerCfg();
    Settle();
    EXPECT_TRUE(VipModel::Ist().vdShopList.empty()) << gb;
  }
}

// The first half reads a stored record through the real server; the second feeds crafted replies
// to the same handler.
TEST_F(PlayerRequestsTest, PlayerRecordSetsTheCardOnlyWhenAuthentic) {
  server.storage().PutPlayer({"default", "LK000001", "U0000001", "", 1, 25, 0, 0, "{}", 0});
  GameService::Player();
  Settle();
  EXPECT_TRUE(VipModel::Ist().on);
  EXPECT_EQ(VipModel::Ist().day, 25);
  EXPECT_EQ(VipModel::Ist().advnum, 0) << "counted on another day";
  auto sent = server.RequestsTo(kPlayer);
  ASSERT_EQ(sent.size(), 1u);
  // The signature covers the app id and then the local key, in that order; the user key and the
  // server code travel outside it.
  EXPECT_EQ(sent[0].body, "uskey=U0000001&lskey=LK000001&aid=1234567890&mkey=" +
                              server.server().Signature({"1234567890", "LK000001"}) + "&server=default");

  // Crafted replies: no "day" is authenticated with 0; a wrong code, another "res" or values
  // out of range change nothing; "error" and an empty reply say that the player is unknown.
  const std::string noDay = server.server().Authenticator({"LK000001", "1", "0", "7"});
  // The authenticator is taken over key, "on", "day" and "advnum". noDay therefore fits a reply
  // that omits the day, but adding "day":1 changes the text from 1, 0, 7 to 1, 1, 7 and breaks the
  // match. The reply with day -5 is signed correctly, so only the range check stands in its way.
  struct Case {
    std::string reply;
    bool taken;
    bool toast;
  } cases[] = {
      {R"({"res":1,"on":1,"advnum":7,"tastws":")" + noDay + "\"}", true, false},
      {R"({"res":1,"on":1,"day":1,"advnum":7,"tastws":")" + noDay + "\"}", false, false},
      {R"({"res":2,"on":1,"advnum":7,"tastws":")" + noDay + "\"}", false, false},
      {R"({"res":1,"on":1,"day":-5,"advnum":7,"tastws":")" +
           server.server().Authenticator({"LK000001", "1", "-5", "7"}) + "\"}",
       false, false},
      {"error", false, true},
      {"  ", false, true},
  };
  for (const Case& c : cases) {
    // Day 3 and count 0 both differ from the 0 and 7 of an accepted reply, so a record that was
    // taken and one that was refused cannot look alike.
    VipModel::Ist().UpdateData(0, 3, 0);
    MessageModel::msgList.clear();
    server.Answer(kPlayer, c.reply);
    GameService::Player();
    Settle();
    EXPECT_EQ(VipModel::Ist().advnum, c.taken ? 7 : 0) << c.reply;
    EXPECT_EQ(VipModel::Ist().day, c.taken ? 0 : 3) << c.reply;
    EXPECT_EQ(Toasted("玩家数据不存在"), c.toast) << c.reply;
  }
}

// Covers the switch, the counters that start again after an upload, and the exact field list,
// which the server receives as plain form text.
TEST_F(PlayerRequestsTest, StatisticsUploadIsOffWhileTheSwitchIsAndCarriesAttacksSinceTheLast) {
  GameService::UpPlayer = 0;
  GameService::Player_data();
  Settle();
  EXPECT_TRUE(server.RequestsTo(kData).empty());
  EXPECT_TRUE(server.storage().Tracks().empty()) << "nor its tracking record";

  GameService::UpPlayer = 1;
  ConfigManager::pKey = "JX-ABCDE-FGHIJ";
  ConfigManager::nickname = "雾岚 勇者";
  // 2 to the power of 40 is 1,099,511,627,776, far beyond 32 bits, so a narrowing on the way into
  // the request would show.
  GameModel::Ist().AddGem(int64_t{1} << 40);
  // The first upload must carry these 12 attacks and the second 0: sending takes the count and
  // starts it again.
  GamePlayModel::hero_atk_num = 12;
  GameService::Player_data();
  Settle();  // two uploads in flight at once may arrive in either order
  GameService::Player_data();
  Settle();
  auto sent = server.RequestsTo(kData);
  ASSERT_EQ(sent.size(), 2u);
  auto tracks = server.storage().Tracks();
  ASSERT_EQ(tracks.size(), 2u) << "one tracking record per upload";
  EXPECT_EQ(tracks[0].type, 99);
  EXPECT_EQ(sent[0].fields["atks"], "12");
  EXPECT_EQ(sent[1].fields["atks"], "0");
  EXPECT_EQ(sent[0].fields["ikey"], sent[1].fields["ikey"]);
  EXPECT_EQ(sent[0].fields["ikey"], InviteModel::Ist().iKey());
  EXPECT_EQ(sent[0].fields["gem"], std::to_string(GameModel::Ist().gem)) << "64-bit";
  EXPECT_EQ(sent[0].fields["nickname"], "雾岚 勇者");
  std::vector<std::string> names;
  std::string body = sent[0].body;
  // Splits the body by hand to keep order and duplicates, which a lookup by name would hide. For
  // "a=1&b=2" the first pass takes "a" and moves to 4; the second takes "b", finds no further '&'
  // and jumps to the end, which stops the loop.
  for (size_t at = 0; at < body.size();) {
    size_t eq = body.find('=', at), amp = body.find('&', at);
    names.push_back(body.substr(at, eq - at));
    at = amp == std::string::npos ? body.size() : amp + 1;
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "uskey", "lskey",  "pkey",  "ver",     "lv",     "bp",   "gem",   "gold", "voucher",  "ora",
                "red",   "tlv",    "b0",    "b1",      "b2",     "b3",   "b4",    "c1",   "c2",       "c3",
                "c4",    "ontime", "ts",    "ikey",    "aid",    "adv",  "bgold", "bgem", "nickname", "atks",
                "bp0",   "d0",     "d1",    "d2",      "d3",     "d4",   "as1",   "as2",  "as3",      "as4",
                "gong",  "hgong",  "stone", "mineral", "timber", "pelt", "blv",   "rein", "reinElv",  "server"}));
  auto stored = server.storage().FindPlayer("default", "LK000001");
  ASSERT_TRUE(stored);
  // The stored statistics are JSON text, and the second upload, with 0 attacks, has replaced the
  // first.
  EXPECT_NE(stored->stats.find("\"atks\":\"0\""), std::string::npos) << "the latest upload is kept";

  // The invite key holds for the process; a new process (here: a reset) draws another.
  InviteModel::Ist().SetIKey("QWERT");
  EXPECT_EQ(InviteModel::Ist().iKey(), "QWERT");
}

TEST_F(PlayerRequestsTest, NamesUpTo20Utf16UnitsAreSentLongerOrEmptyOnesRefused) {
  // The limit counts UTF-16 units, neither bytes nor visible characters. Twenty "雾" are 60 bytes
  // in UTF-8 but 20 units and pass; ten emoji are two units each, 20 in all, and pass as well; one
  // "a" in front makes 21 and is refused.
  struct Case {
    std::string name;
    bool sent;
    const char* alert;
  } cases[] = {
      {std::string(20, 'a'), true, ""},
      {std::string(21, 'a'), false, "不能超过20字符"},
      {[] {
         std::string s;
         for (int i = 0; i < 20; ++i) s += "雾";
         return s;
       }(),
       true, ""},
      {[] {
         std::string s;
         for (int i = 0; i < 10; ++i) s += "😀";
         return s;
       }(),
       true, ""},
      {[] {
         std::string s = "a";
         for (int i = 0; i < 10; ++i) s += "😀";
         return s;
       }(),
       false, "不能超过20字符"},
      {"", false, "请输入名字"},
  };
  ConfigManager::localKey = "LK000009";
  for (const Case& c : cases) {
    if (Alert::ist) Alert::ist->node()->SetActive(false);
    size_t before = server.RequestsTo(kReg).size();
    // The return value says only that a request went out; whether the server takes the name is
    // known after Settle.
    EXPECT_EQ(GameService::Reg(c.name), c.sent) << c.name;
    Settle();
    EXPECT_EQ(server.RequestsTo(kReg).size(), before + (c.sent ? 1 : 0)) << c.name;
    if (c.sent) {
      EXPECT_EQ(ConfigManager::nickname, c.name) << "the server accepts it";
    } else {
      EXPECT_EQ(AlertText(), c.alert) << c.name;
    }
  }
  // The last name that was sent, the ten emoji; the two cases after it never reached the server.
  // This signature covers key and timestamp, so the ts that was sent must be the one that was
  // signed.
  auto sent = server.RequestsTo(kReg).back();
  const std::string ts = sent.fields["ts"];
  EXPECT_EQ(sent.fields["mkey"], server.server().Signature({"LK000009", ts}));
}

TEST_F(PlayerRequestsTest, ARenameCostsFiveHundredGemsOrAllAFirstNamingNothing) {
  // The price is 500 or whatever is there, if less: 800 leaves 300, 120 leaves 0 and not -380, and
  // 500 lands exactly on 0. With no earlier name, the 800 stay untouched.
  struct Case {
    std::string before;
    int64_t gems, left;
  } cases[] = {{"", 800, 800}, {"老名字", 800, 300}, {"老名字", 120, 0}, {"老名字", 500, 0}};
  GameModel::GameState = GAME_STATE::in_game;
  int n = 0;
  for (const Case& c : cases) {
    // A new key and a new name in each round make every case a separate player, so none is refused
    // because an earlier case took the name. n is raised only when the name is built, which gives
    // both the same number.
    ConfigManager::localKey = "LKR" + std::to_string(n);
    ConfigManager::nickname = c.before;
    GameModel& w = GameModel::Ist();
    w.gem = c.gems;
    // Without the switch the upload that follows a rename would not be sent, and the count below
    // would not grow.
    GameService::UpPlayer = 1;
    size_t uploads = server.RequestsTo(kData).size();
    const std::string name = "新名字" + std::to_string(n++);
    MessageModel::msgList.clear();
    ASSERT_TRUE(GameService::Reg(name));
    Settle();
    EXPECT_EQ(w.gem, c.left) << c.before << " " << c.gems;
    EXPECT_EQ(ConfigManager::nickname, name);
    EXPECT_EQ(HeroModel::Ist().data->name, name);
    EXPECT_TRUE(Toasted("修改名字成功"));
    EXPECT_EQ(server.RequestsTo(kData).size(), uploads + 1) << "the statistics follow a rename";
    std::string written;
    // Writes the name with the JSON writer's own quoting and escaping, so the search in the save
    // text does not depend on how Chinese characters are spelled there.
    JsonWriter::AppendString(written, name);
    EXPECT_NE(SaveDataModel::last_sd.find("\"name\":" + written), std::string::npos) << "saved at once";
  }
  EXPECT_EQ(regs, 4);
}

// Runs through four ways a rename can fail: the name is taken, the code is wrong, the code is
// absent, and the request itself fails. None may touch the gems or the name.
TEST_F(PlayerRequestsTest, ARefusedOrUnauthenticReplyChargesNothingAndLetsTheWindowSendAgain) {
  // Another player holds the name on this server.
  server.storage().SetNickname("default", "OTHER", "U9", "抢手");
  ConfigManager::nickname = "老名字";
  GameModel::Ist().gem = 800;
  MessageModel::msgList.clear();
  ASSERT_TRUE(GameService::Reg("抢手"));
  Settle();
  EXPECT_EQ(GameModel::Ist().gem, 800);
  EXPECT_EQ(ConfigManager::nickname, "老名字");
  EXPECT_TRUE(Toasted("名字已被使用"));

  // A reply the server did not sign: no charge and no rename; a transport failure raises the
  // event as well.
  int before = regs;
  server.SetFault(Fault::WrongAuthenticator);
  ASSERT_TRUE(GameService::Reg("新名字"));
  Settle();
  // Claims success but carries no authenticator at all, which must count for as little as a wrong
  // one.
  server.Answer(kReg, R"({"res":1})");
  server.SetFault(Fault::None);
  ASSERT_TRUE(GameService::Reg("新名字"));
  Settle();
  server.SetFault(Fault::Error);
  ASSERT_TRUE(GameService::Reg("新名字"));
  Settle();
  EXPECT_EQ(GameModel::Ist().gem, 800);
  EXPECT_EQ(ConfigManager::nickname, "老名字");
  // One event for each of the three failures after the refused name. The window relies on it to
  // become usable again, so a failure without the event would leave it locked.
  EXPECT_EQ(regs, before + 3);
}

TEST_F(PlayerRequestsTest, RegisterWindowSendsOnceAtATimeAndClosesWhenNamed) {
  Register::Show();
  ASSERT_NE(Register::Ist, nullptr);
  Register& win = *Register::Ist;
  EXPECT_EQ(win.node()->parent(), Main::Ist()->winLayer);
  int named = 0;
  EventToken t = Register::Event_Reg_Name.Add([&] { ++named; });
  // The server keeps the reply back, which holds the window in its sending state long enough for a
  // second press.
  server.SetFault(Fault::Hang);
  win.input->SetText("雾岚");
  EXPECT_TRUE(win.okBtn->Click());
  EXPECT_TRUE(win.sending);
  // The button still accepts the press; it is the window that ignores it while sending is set, as
  // the single request below shows.
  EXPECT_TRUE(win.okBtn->Click());
  server.ReleaseHanging();
  server.SetFault(Fault::None);
  Settle();
  EXPECT_EQ(server.RequestsTo(kReg).size(), 1u) << "the second press waited for the first";
  EXPECT_FALSE(win.sending);
  EXPECT_FALSE(win.node()->activeSelf());
  EXPECT_EQ(named, 1);
  // The listener refers to the local counter, so it goes before the second half shows the window
  // again.
  Register::Event_Reg_Name.Remove(t);

  // A refused name leaves it open; an empty one is refused before sending.
  ConfigManager::nickname.clear();
  server.storage().SetNickname("default", "OTHER", "U9", "抢手");
  Register::Show();
  win.input->SetText("抢手");
  win.okBtn->Click();
  Settle();
  EXPECT_TRUE(win.node()->activeSelf());
  EXPECT_FALSE(win.sending);
  // No Settle follows, because an empty name is turned down on the spot: the alert is there and
  // sending is still false as soon as the click returns.
  win.input->SetText("");
  win.okBtn->Click();
  EXPECT_FALSE(win.sending);
  EXPECT_EQ(AlertText(), "请输入名字");
  EXPECT_TRUE(win.closeBtn->Click());
  EXPECT_FALSE(win.node()->activeSelf());
}

}  // namespace
