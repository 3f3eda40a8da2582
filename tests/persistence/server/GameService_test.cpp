/*
 * Runs the game client against an in-process server to check how it signs requests, verifies
 * replies, reads the server list and applies the server check. The signature and list parsing
 * tests work on bare calls; the others use a fixture that points the scene's client at the server.
 * Tests of the check first boot the scene, which waits for the list, and then run one check at a
 * time until its link event. Results land in static fields and model singletons, which outlive a
 * single check, so tests set known values before looking for a change. Replies come from stored
 * configuration, crafted bodies or injected faults.
 */
#include "persistence/server/GameService.h"

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/ToUpdate.h"
#include "tests/support/ServerClientTest.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using gameserver::Fault;
using testsupport::TestGameServer;

const std::string kInfo = "/tovakmir/server_info.php";
const std::string kCheck = "/tovakmir/server.php";

// The scene with its game-server client pointed at the in-process server.
class GameServiceTest : public testsupport::ServerClientTest {
 protected:
  // Static fields keep their values from one test to the next. The list must be empty above all,
  // because Boot waits for it to fill and would return at once on a stale one.
  void SetUp() override {
    ServerClientTest::SetUp();
    GameService::servers.clear();
    GameService::UpPlayer = GameService::UpLoad = 0;
    GameService::lv_area.clear();
    linkToken = GameService::Event_LINK_OK.Add([this] { ++links; });
  }
  // The handler captures this fixture, so it is removed before the fixture goes away. A later link
  // event would otherwise call into a dead object.
  void TearDown() override {
    GameService::Event_LINK_OK.Remove(linkToken);
    ServerClientTest::TearDown();
  }
  // The scene's first frame: the client starts and asks for the server list, which arrives.
  void Boot() {
    // An ASSERT in a helper leaves just the helper and not the calling test. After a failed boot
    // the test goes on, and its later failures are consequences of this one.
    Main::BuildScene(false);
    frames.Step();
    ASSERT_TRUE(Until([] { return !GameService::servers.empty(); }));
  }
  // Gives up after the limit and returns false, so a reply that never comes fails the test and
  // does not block it.
  bool Until(const std::function<bool()>& pred) { return frames.RunUntilReal(pred, 15); }
  // One server check, run until its link event.
  void Check() {
    // The counter is read before the check starts, because a check can also end at once, for
    // example with no host configured. Reading it afterwards could miss that event and wait in
    // vain.
    int before = links;
    GameService::Ser();
    ASSERT_TRUE(Until([&] { return links > before; }));
  }

  // Counts the ends of checks, good or failed. It grows through the whole test, so compare
  // differences when several checks are run.
  int links = 0;
  EventToken linkToken = 0;
};

// Compares against fixed digests instead of asking the server for them, so a change made on both
// sides alike is still noticed. The Chinese text checks that multi-byte characters are hashed
// correctly.
TEST(GameServiceFrameTest, SignatureAndAuthenticatorAgainstWorkedValues) {
  TestGameServer server;
  server.PointGameAt();
  EXPECT_EQ(GameService::AppId(), "1234567890");
  EXPECT_EQ(GameService::Sign({"1234567890", "LK000001"}), "eaa3e6fb5e2a24cd1d10566ebb81db2a");
  const std::string right = "4f4cc9086c8402f0e12a2f49c5b09f45";
  EXPECT_TRUE(GameService::Authentic({"LK000001", "5"}, right));
  EXPECT_TRUE(GameService::Authentic({"LK000001", "中文"}, "c741ced73500b38b7171b3e5c7f4434e"));
  for (size_t i = 0; i < right.size(); ++i) {
    std::string wrong = right;
    // Swaps one character for a different one that is still a hex digit, so each wrong value has
    // the right length and form. It proves that all 32 positions are compared.
    wrong[i] = wrong[i] == 'f' ? 'e' : 'f';
    EXPECT_FALSE(GameService::Authentic({"LK000001", "5"}, wrong)) << "character " << i;
  }
  // One character short and one too many: a matching beginning is not enough.
  EXPECT_FALSE(GameService::Authentic({"LK000001", "5"}, right.substr(0, 31)));
  EXPECT_FALSE(GameService::Authentic({"LK000001", "5"}, right + "0"));
  engine::Settings::Set("gameServer.replySalt", "");
  EXPECT_FALSE(GameService::Authentic({"LK000001"}, SaveDataModel::Encrypt("LK000001"))) << "no salt, no trust";
  engine::Settings::Set("gameServer.appId", 123456789);
  EXPECT_EQ(GameService::AppId(), "") << "not ten digits";
}

TEST(ServerListParseTest, EnabledEntriesWithUsableCodesHighestIdFirst) {
  // Two outcomes are kept apart. A null entry, a status other than exactly "enable" or an unusable
  // code such as "../up" or "" drops that entry and keeps the rest; a missing name, a quoted id or
  // a non-object entry makes the whole list fail.
  struct Case {
    const char* json;
    std::vector<int32_t> ids;  // empty with fault: ReplyFault
    bool fault = false;
  } cases[] = {
      {"null", {}},
      {"[]", {}},
      {R"([{"id":1,"code":"a","name":"A","status":"disable"}])", {}},
      {R"([{"id":3,"code":"s3","name":"C","status":"enable"},{"id":7,"code":"s7","name":"G","status":"enable"},
          {"id":5,"code":"s5","name":"E","status":"enable"}])",
       {7, 5, 3}},
      {R"([null,{"id":2,"code":"x_-9","name":"B","status":"enable"},{"id":4,"code":"../up","name":"D","status":"enable"},
          {"id":6,"code":"","name":"F","status":"enable"},{"id":8,"code":"s8","name":"H","status":"Enable"}])",
       {2}},
      {R"([{"id":1,"code":"a","status":"enable"}])", {}, true},
      {R"([{"id":"1","code":"a","name":"A","status":"enable"}])", {}, true},
      {R"([7])", {}, true},
      {R"({"id":1})", {}, true},
  };
  for (const Case& c : cases) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(c.json, v, error)) << c.json;
    if (c.fault) {
      // The fault has to leave the parser as an exception, so that no partly read list can be
      // returned.
      EXPECT_THROW(SaveDataModel::ParseServersList(&v), ReplyFault) << c.json;
      continue;
    }
    std::vector<int32_t> ids;
    for (const ServerVo& s : SaveDataModel::ParseServersList(&v)) ids.push_back(s.id);
    EXPECT_EQ(ids, c.ids) << c.json;
  }
  // A missing list counts as an empty one and a missing entry as no value. Neither is a fault.
  EXPECT_TRUE(SaveDataModel::ParseServersList(nullptr).empty());
  EXPECT_FALSE(SaveDataModel::ParseServerVo(nullptr).has_value());
}

TEST_F(GameServiceTest, ServerListIsAskedForOnceAtStartAndFillsTheLoginChoice) {
  // The ids go in as 3, 7, 5 so that the order of the answer must come from sorting. Server 9 is
  // disabled and 11 has an unusable code, so both have to be absent from the list.
  for (ServerVo s :
       {ServerVo(3, "s3", "三区", "enable"), ServerVo(7, "s7", "七区", "enable"), ServerVo(5, "s5", "五区", "enable"),
        ServerVo(9, "s9", "九区", "disable"), ServerVo(11, "../x", "坏区", "enable")})
    server.storage().PutServer({s.id, s.code, s.name, s.status, 1});
  for (auto [k, v] :
       {std::pair{"notice", "公告"}, {"remoteacv", "4"}, {"opengift", "1"}, {"openmail", "2"}, {"tran", "1"}})
    server.storage().SetConfig(k, v);
  // Cleared first so that the values checked below must have come with the reply.
  GameModel::Ist().opengift = GameModel::Ist().openmail = 0;

  Main::BuildScene(true);
  frames.Step();
  ASSERT_TRUE(Until([] { return !GameService::servers.empty(); }));
  std::vector<std::string> codes;
  for (const ServerVo& s : GameService::servers) codes.push_back(s.code);
  // The "default" server is not added by this test. It is in the storage already and comes last
  // because the order runs from the highest id down.
  EXPECT_EQ(codes, (std::vector<std::string>{"s7", "s5", "s3", "default"}));
  EXPECT_EQ(GameService::Notice, "公告");
  EXPECT_EQ(SaveDataModel::Ist().remoteacv, 4);
  EXPECT_EQ(GameModel::Ist().opengift, 1);
  EXPECT_EQ(GameModel::Ist().openmail, 2);
  EXPECT_EQ(GameService::tranOpen, 1);
  auto sent = server.RequestsTo(kInfo);
  ASSERT_EQ(sent.size(), 1u);
  // The exact body fixes the order of the fields along with their values, and the single entry
  // shows that starting the scene asks just once.
  EXPECT_EQ(sent[0].body, "uskey=U0000001&ver=10042&aid=1234567890");

  // The login screen ends its loading and lists them in that order.
  frames.Advance(5.2);
  ASSERT_NE(GameService::Ist(), nullptr);
  auto* choice = testsupport::FindUi("msgLayer/UILogin/*servers");
  ASSERT_NE(choice, nullptr);
  // The first option is a prompt and not a server, so the server at index i of the list stands at
  // option i + 1.
  EXPECT_EQ(choice->GetComponent<engine::Dropdown>()->options,
            (std::vector<std::string>{"请选择", "七区", "五区", "三区", "雾岚一区"}));
}

TEST_F(GameServiceTest, ServerCheckStoresItsKeysSwitchesUploadsAndRaisesTheLinkEvent) {
  Boot();
  // Values are stored as text, but the client refuses a quoted number, so the server has to send
  // real numbers. In "lv_area" the row [11,12] has fewer than three integers and is dropped, while
  // the row with four is kept whole.
  for (auto [k, v] : {std::pair{"wlv", "50"},
                      {"lv_area", "[[-10,10,120],[11,12],[13,40,90,7]]"},
                      {"gm", "1"},
                      {"tip", "停服维护"},
                      {"sver", "3"},
                      {"vd", "1"},
                      {"it", "1"}})
    server.storage().SetConfig(k, v);
  // The check carries a timestamp, and the test expects the server's clock in it. Waiting here
  // makes sure that this clock is known before the check is sent.
  ASSERT_TRUE(Until([] { return ServerTime::webTime; }));
  // Taken before the check, since the frames run while waiting move the time on. loginTime has to
  // be the moment of sending, not that of the reply.
  float sentAt = static_cast<float>(engine::Time::time());
  Check();
  EXPECT_EQ(links, 1);
  EXPECT_FLOAT_EQ(GameService::loginTime, sentAt);
  EXPECT_EQ(GameService::ServState, 1);
  EXPECT_EQ(GameService::wlv, 50);
  EXPECT_EQ(GameService::lv_area, (std::vector<std::vector<int32_t>>{{-10, 10, 120}, {13, 40, 90, 7}}));
  EXPECT_EQ(GameService::gm, 1);
  EXPECT_EQ(GameService::StopTip, "停服维护");
  EXPECT_EQ(GameService::sver, 3);
  EXPECT_EQ(GameService::OpenVd, 1);
  EXPECT_EQ(GameService::intest, 1);
  EXPECT_EQ(GameService::UpPlayer, 1);
  EXPECT_EQ(GameService::UpLoad, 1);
  auto sent = server.RequestsTo(kCheck);
  ASSERT_EQ(sent.size(), 1u);
  const std::string ts = sent[0].fields["ts"];
  // The timestamp differs from run to run, so it is read back from the request and put into the
  // expected body. Its value is checked separately, within 3 of the server's clock.
  EXPECT_EQ(sent[0].body, "ts=" + ts + "&k1=U0000001&k2=LK000001&ver=10042&aid=1234567890&server=default");
  EXPECT_NEAR(std::stoll(ts), server.server().Now(), 3) << "the server clock, known by then";

  // A reply without "pd" leaves the statistics switch; "pd": 0 turns it off; "sd" likewise.
  server.Answer(kCheck, R"({"sd":0})");
  Check();
  EXPECT_EQ(GameService::UpPlayer, 1);
  EXPECT_EQ(GameService::UpLoad, 0);
  server.Answer(kCheck, R"({"pd":0,"sd":2})");
  Check();
  EXPECT_EQ(GameService::UpPlayer, 0);
  EXPECT_EQ(GameService::UpLoad, 2);
}

// The client reports version 10042. A higher "version" offers the update with a way to decline,
// and a higher "fver" takes the decline button away; an equal number prompts for neither.
TEST_F(GameServiceTest, VersionPromptOnlyForNewerVersionsForcedWithoutItsNoButton) {
  Boot();
  struct Case {
    const char* reply;
    bool shown, noButton;
  } cases[] = {
      {R"({"version":10042,"fver":0})", false, false},
      {R"({"fver":10042})", false, false},
      {R"({"version":10043,"fver":0})", true, true},
      {R"({"version":10042,"fver":10043})", true, false},
      {R"({"fver":10050})", true, false},
  };
  for (const Case& c : cases) {
    // The prompt object stays around once created, so it is hidden before each case. Otherwise a
    // case that must not prompt would find the previous one still showing.
    if (ToUpdate::ist) ToUpdate::ist->node()->SetActive(false);
    server.Answer(kCheck, c.reply);
    Check();
    frames.Step();
    bool shown = ToUpdate::ist && ToUpdate::ist->node()->activeInHierarchy();
    ASSERT_EQ(shown, c.shown) << c.reply;
    // Without a prompt the object may not exist at all, so the checks that read its parts are
    // skipped.
    if (!shown) continue;
    EXPECT_EQ(ToUpdate::ist->node()->parent(), Main::Ist()->topLayer);
    EXPECT_EQ(ToUpdate::ist->msg->text, "有新版本更新，是否现在更新？");
    EXPECT_EQ(ToUpdate::ist->yesLabel->text, "更新");
    EXPECT_EQ(ToUpdate::ist->noLabel->text, "暂不更新");
    EXPECT_EQ(ToUpdate::ist->noBtn->node()->activeSelf(), c.noButton) << c.reply;
  }
  // "暂不更新" hides it; "更新" keeps it.
  server.Answer(kCheck, R"({"version":10043})");
  Check();
  ToUpdate* prompt = ToUpdate::ist;
  EXPECT_TRUE(prompt->yesBtn->Click());
  EXPECT_TRUE(prompt->node()->activeSelf());
  EXPECT_TRUE(prompt->noBtn->Click());
  EXPECT_FALSE(prompt->node()->activeSelf());
}

// Keys are applied in the order in which the reply lists them, and the first one of a wrong type
// stops the rest. Where a key stands in the crafted replies is therefore part of each case.
TEST_F(GameServiceTest, ATypeFaultEndsTheHandlingThereKeepingWhatCameBefore) {
  Boot();
  GameService::lv_area = {{0, 1, 100}};
  GameService::gm = 0;
  GameService::wlv = 0;
  // "sver" comes before the quoted "gm" and is kept. "wlv" comes after it and stays 0, and the
  // version prompt, which would otherwise be due at 10050, is never reached.
  server.Answer(kCheck, R"({"sver":5,"gm":"1","wlv":9,"version":10050})");
  Check();
  EXPECT_EQ(GameService::sver, 5);
  EXPECT_EQ(GameService::gm, 0);
  EXPECT_EQ(GameService::wlv, 0);
  EXPECT_EQ(ToUpdate::ist, nullptr) << "the prompt comes after the keys";

  // 2147483648 is 2^31, one above the largest 32-bit signed value. "pd" stands behind it, so
  // UpPlayer staying 0 shows that the handling stopped there.
  server.Answer(kCheck, R"({"wlv":2147483648,"pd":1})");
  Check();
  EXPECT_EQ(GameService::UpPlayer, 0) << "out of the 32-bit range";

  // A world level that is not an array is an empty table, and the handling goes on.
  server.Answer(kCheck, R"({"lv_area":"none","pd":1})");
  Check();
  EXPECT_TRUE(GameService::lv_area.empty());
  EXPECT_EQ(GameService::UpPlayer, 1);
  // Unlike a value that is no array, a quoted number inside a row is a fault. The valid first row
  // is not kept, and "sd" is not reached.
  server.Answer(kCheck, R"({"lv_area":[[1,2,3],[4,"5",6]],"sd":1})");
  Check();
  EXPECT_TRUE(GameService::lv_area.empty());
  EXPECT_EQ(GameService::UpLoad, 0);

  // The server list: the keys before a faulty entry count, the list and the keys after it not.
  GameService::servers = {ServerVo(1, "default", "一区", "enable")};
  GameService::Notice.clear();
  // The entry has no name, so the list fails as a whole. "msg" before it has already set the
  // notice; "remoteacv" after it is not read.
  server.Answer(kInfo, R"({"msg":"旧","server":[{"id":2,"code":"s2","status":"enable"}],"remoteacv":9})");
  SaveDataModel::Ist().remoteacv = 0;
  GameService::Server_info();
  // Boot already sent one such request, so the second is the one awaited. Nothing pending means
  // that its reply has been dealt with too.
  ASSERT_TRUE(Until([&] { return server.RequestsTo(kInfo).size() == 2 && engine::Http::Pending() == 0; }));
  EXPECT_EQ(GameService::Notice, "旧");
  EXPECT_EQ(GameService::servers.size(), 1u);
  EXPECT_EQ(SaveDataModel::Ist().remoteacv, 0);
}

TEST_F(GameServiceTest, TransportFailuresAndUnreadableRepliesChangeNothingButStillEndTheCheck) {
  Boot();
  Check();
  ASSERT_EQ(GameService::UpPlayer, 1);
  // A value that the earlier replies never set, so any write by one of the failed checks would
  // show.
  GameService::UpLoad = 7;
  // A short timeout lets the hanging request end well inside the wait of Check, and the small
  // reply limit is there for the oversized one.
  engine::Settings::Set("http.timeoutMs", 500);
  engine::Settings::Set("http.maxReplyBytes", 4096);
  int before = links;
  for (Fault f : {Fault::Error, Fault::Reset, Fault::Garbage, Fault::Oversize, Fault::Hang}) {
    server.SetFault(f);
    Check();
  }
  server.SetFault(Fault::None);
  server.ReleaseHanging();
  // The last two bodies would turn the statistics switch off if their readable part were used: one
  // is cut short, the other has text after its end. UpPlayer still being 1 shows that a reply
  // counts whole or not at all.
  for (const char* body : {"", "  ", "[1,2]", "\"text\"", "{\"pd\":0", "{\"pd\":0}{}"}) {
    server.Answer(kCheck, body);
    Check();
  }
  // Five faults and six unreadable bodies make eleven checks, and each raised the link event
  // exactly once.
  EXPECT_EQ(links, before + 11);
  EXPECT_EQ(GameService::UpPlayer, 1);
  EXPECT_EQ(GameService::UpLoad, 7);

  // No server configured: the check fails at once, and still ends.
  engine::Settings::Set("gameServer.host", "");
  Check();
  EXPECT_EQ(links, before + 12);
}

TEST_F(GameServiceTest, AGuardedReplyTakesEffectOnlyWithTheRightAuthenticator) {
  // An operation of the frame: signed request, guarded reply.
  gameserver::EndpointRules rules;
  rules.needsAid = true;
  // The server verifies the signature over these fields in this order. The client has to sign the
  // app id first and the local key second, as done further down.
  rules.signedFields = {"aid", "lskey"};
  server.server().AddEndpoint(
      "/tovakmir/guarded.php",
      [this](const gameserver::Request& r) {
        nlohmann::ordered_json j = {{"res", 1}, {"on", 3}};
        // The authenticator is over the text "3", the same number as in "on". The client rebuilds
        // that text with to_string, so the two must be formatted alike.
        j["tastws"] = server.server().Authenticator({r.fields.at("lskey"), "3"});
        return gameserver::Reply::Json(j);
      },
      rules);
  int32_t guarded = 0;
  auto send = [&](const std::string& mkey) {
    bool done = false;
    // The path is given without /tovakmir; the client puts that in front, which is how the request
    // reaches the endpoint registered above.
    GameService::Send(
        "Guarded", "/guarded.php", {{"lskey", ConfigManager::localKey}, {"aid", GameService::AppId()}, {"mkey", mkey}},
        [&](const JsonValue& reply) {
          int32_t on = 0;
          std::string tastws;
          // Both values are collected first and checked after the loop, so the order of the keys
          // in the reply does not matter. A missing key leaves 0 or an empty text, which then goes
          // through the same check.
          for (const JsonMember& m : reply.members) {
            if (m.key == "on") on = GameService::Int(m);
            if (m.key == "tastws") tastws = GameService::Text(m);
          }
          if (GameService::Authentic({ConfigManager::localKey, std::to_string(on)}, tastws)) guarded = on;
        },
        [&] { done = true; });
    ASSERT_TRUE(Until([&] { return done; }));
  };
  std::string mkey = GameService::Sign({GameService::AppId(), ConfigManager::localKey});
  // The two refused attempts come first because guarded keeps its value. After a success, a later
  // refusal could not be told from an accepted reply.
  server.SetFault(Fault::WrongAuthenticator);
  send(mkey);
  EXPECT_EQ(guarded, 0);
  server.SetFault(Fault::None);
  // The end callback must run for a refused request as well, or the wait inside send would fail.
  send(mkey + "x");  // refused by the server's signature check
  EXPECT_EQ(guarded, 0);
  send(mkey);
  EXPECT_EQ(guarded, 3);
}

}  // namespace
