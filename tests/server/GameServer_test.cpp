/*
 * Tests the game server over real HTTP, and its storage and settings loading on their own. Most
 * tests start a TestGameServer, send requests through the game's own HTTP client and compare the
 * status, the body and the stored rows. That client has to be polled, so a helper turns each
 * request into a blocking call. Storage rows, faults, the clock offset and extra endpoints are
 * changed on the running server between requests, and later expectations build on those changes.
 * The storage tests reopen database files in a temporary directory, and the settings test reloads
 * the shared defaults between its cases.
 */
#include "server/GameServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "engine/Settings.h"
#include "server/ServerSettings.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using gameserver::Fault;
using nlohmann::ordered_json;
using testsupport::TestGameServer;

const std::string kInfo = "/tovakmir/server_info.php";
const std::string kCheck = "/tovakmir/server.php";

// Runs the game's HTTP client until the request ends.
engine::HttpResponse Await(const std::function<void(engine::HttpCallback)>& start) {
  // Empty means the request is still running; the callback fills it while the loop below polls the
  // client.
  std::optional<engine::HttpResponse> got;
  start([&](const engine::HttpResponse& r) { got = r; });
  // The deadline uses the steady clock, so a change of the system time cannot cut the wait short
  // or stretch it.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!got && std::chrono::steady_clock::now() < end) {
    engine::Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A request without an answer after 20 seconds becomes a failed response with status 0, so the
  // test fails on its own expectations instead of blocking for good.
  return got.value_or(engine::HttpResponse{false, 0, "", "no answer"});
}

// GoogleTest builds a new fixture for each TEST_F, so every test has its own TestGameServer, and a
// fault or endpoint set in one test does not reach the next.
class ServerTest : public ::testing::Test {
 protected:
  engine::HttpResponse Post(const std::string& path, const engine::HttpFields& fields) {
    return Await([&](engine::HttpCallback cb) { engine::Http::PostForm(server.BaseUrl() + path, fields, cb); });
  }
  engine::HttpResponse Get(const std::string& target) {
    return Await([&](engine::HttpCallback cb) { engine::Http::Get(server.BaseUrl() + target, cb); });
  }
  // Parsing into ordered_json keeps the members in the order of the text; the plain json type
  // would sort them, and the key order checks would prove nothing.
  static std::vector<std::string> Keys(const std::string& body) {
    std::vector<std::string> keys;
    ordered_json j = ordered_json::parse(body);
    for (auto& [k, v] : j.items()) keys.push_back(k);
    return keys;
  }
  TestGameServer server;
  // A form with the application id the server expects. The fields stand in no signature, so tests
  // can send it unchanged to the unsigned endpoints.
  engine::HttpFields withAid{{"uskey", "U1"}, {"ver", "10042"}, {"aid", TestGameServer::kAppId}};
};

TEST(ServerFrameTest, SignatureAndAuthenticatorAreMd5OfTheValuesAndTheirSalt) {
  TestGameServer server;
  // The digests are written out rather than computed, so a change to a salt, to the order of the
  // values or to the way they are joined shows up here. Tests that call Signature or Authenticator
  // for their expected value would not notice it.
  EXPECT_EQ(server.server().Signature({"1234567890", "LK000001"}), "eaa3e6fb5e2a24cd1d10566ebb81db2a");
  EXPECT_EQ(server.server().Authenticator({"LK000001", "5"}), "4f4cc9086c8402f0e12a2f49c5b09f45");
  EXPECT_EQ(server.server().Authenticator({"LK000001", "中文"}), "c741ced73500b38b7171b3e5c7f4434e");
}

TEST_F(ServerTest, SignedEndpointRefusesAWrongMissingOrForeignSignatureAndAWrongAid) {
  gameserver::EndpointRules rules;
  rules.needsAid = true;
  // The signature takes the values in this order, whatever order the form has: the requests below
  // send lskey before aid and still match.
  rules.signedFields = {"aid", "lskey"};
  server.server().AddEndpoint(
      "/tovakmir/signed.php",
      [](const gameserver::Request&) {
        return gameserver::Reply::Json({{"res", 1}});
      },
      rules);
  std::string good = server.server().Signature({TestGameServer::kAppId, "LK000001"});
  std::string oneOff = good;
  // Picks a character that surely differs from the present one, so the signature keeps its length
  // and is wrong in exactly one place.
  oneOff[7] = oneOff[7] == 'a' ? 'b' : 'a';
  // Each refused case breaks one thing: one character, the missing field, a digest made by
  // Authenticator over the same values, and an application id that is not the server's. The last
  // one carries a signature that fits its own values, so its 403 comes from the id alone.
  struct Case {
    std::string aid, mkey;
    int status;
  } cases[] = {
      {TestGameServer::kAppId, good, 200},
      {TestGameServer::kAppId, oneOff, 403},
      {TestGameServer::kAppId, "", 403},
      {TestGameServer::kAppId, server.server().Authenticator({TestGameServer::kAppId, "LK000001"}), 403},
      {"1234567891", server.server().Signature({"1234567891", "LK000001"}), 403},
  };
  for (const Case& c : cases) {
    engine::HttpFields f{{"lskey", "LK000001"}, {"aid", c.aid}};
    // An empty mkey leaves the field out of the form altogether, which is the missing signature
    // case.
    if (!c.mkey.empty()) f.push_back({"mkey", c.mkey});
    auto r = Post("/tovakmir/signed.php", f);
    EXPECT_EQ(r.status, c.status) << c.aid << " " << c.mkey;
    if (c.status == 200) {
      EXPECT_EQ(r.body, "{\"res\":1}");
    }
  }
}

TEST_F(ServerTest, ServerListRepliesItsKeysInOrderWithTheDefaultServerEnabled) {
  auto r = Post(kInfo, withAid);
  ASSERT_EQ(r.status, 200) << r.error;
  EXPECT_EQ(Keys(r.body),
            (std::vector<std::string>{"tran", "msg", "server", "openvd", "opengift", "openmail", "remoteacv"}));
  EXPECT_EQ(ordered_json::parse(r.body)["server"].dump(),
            R"([{"id":1,"code":"default","name":"雾岚一区","status":"enable"}])");

  // Rows written while the server runs must appear in the next reply without a restart. The new
  // server has id 7 and follows the default one with id 1, so it is found at index 1.
  server.storage().PutServer({7, "s7", "七区", "disable", 1});
  server.storage().SetConfig("notice", "维护公告");
  auto j = ordered_json::parse(Post(kInfo, withAid).body);
  EXPECT_EQ(j["server"].size(), 2u);
  EXPECT_EQ(j["server"][1]["status"], "disable");
  EXPECT_EQ(j["msg"], "维护公告");

  // The same request without aid is refused before any list is built, and a GET is refused by its
  // method even though the path exists.
  EXPECT_EQ(Post(kInfo, {{"uskey", "U1"}, {"ver", "10042"}}).status, 403) << "no application id";
  EXPECT_EQ(Get(kInfo).status, 405);
}

TEST_F(ServerTest, ServerCheckRepliesTheChosenServersStateVersionsWorldLevelAndSwitches) {
  server.storage().PutServer({2, "s2", "二区", "disable", 1});
  server.storage().SetConfig("lv_area", "[[-200,-1,150],[0,200,100]]");
  // Asserts status 200 for every code, so a disabled or unknown server is reported inside the body
  // and not through the HTTP status.
  auto check = [&](const std::string& code) {
    auto r = Post(
        kCheck,
        {{"ts", "1"}, {"k1", "U"}, {"k2", "L"}, {"ver", "10042"}, {"aid", TestGameServer::kAppId}, {"server", code}});
    EXPECT_EQ(r.status, 200) << r.error;
    return r.body;
  };
  std::string body = check("default");
  EXPECT_EQ(Keys(body), (std::vector<std::string>{"fver", "version", "server", "sver", "gm", "wlv", "vd", "it", "tip",
                                                  "lv_area", "pd", "sd"}));
  auto j = ordered_json::parse(body);
  EXPECT_EQ(j["version"], 10042);
  EXPECT_EQ(j["fver"], 0);
  EXPECT_EQ(j["server"], 1);
  EXPECT_EQ(j["lv_area"].dump(), "[[-200,-1,150],[0,200,100]]");
  EXPECT_EQ(j["pd"], 1);
  EXPECT_EQ(j["sd"], 1);
  EXPECT_EQ(ordered_json::parse(check("s2"))["server"], 0) << "a disabled server";
  // An unknown code gives the same 0 as a disabled server, so the reply does not tell the two
  // apart.
  EXPECT_EQ(ordered_json::parse(check("nosuch"))["server"], 0);
  // The area list is stored as text and checked when the reply is built: a text among the numbers
  // turns the value into an empty array, and the rest of the reply still arrives.
  server.storage().SetConfig("lv_area", "[[1,\"x\",3]]");
  EXPECT_EQ(ordered_json::parse(check("default"))["lv_area"].dump(), "[]");
}

TEST_F(ServerTest, TimeEndpointAnswersTheMachineClockPlusTheOffset) {
  auto now = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  auto r = Post("/timestamp.php", {{"uskey", "U1"}});
  ASSERT_EQ(r.status, 200) << r.error;
  // The body is a bare decimal number of seconds. Two seconds of tolerance cover the request
  // itself and a second boundary crossed between the two clock readings.
  EXPECT_NEAR(std::stoll(r.body), now(), 2);
  // The offset applies to the running server from the next request on; 3600 moves the answer one
  // hour ahead. That request has no fields at all and is answered too.
  server.server().SetTimeOffset(3600);
  EXPECT_NEAR(std::stoll(Post("/timestamp.php", {}).body), now() + 3600, 2);
}

TEST_F(ServerTest, LogServiceStoresEachRecordAndRefusesOthers) {
  // The message tests the query decoding: the plus becomes a space and %e4%b8%ad the three UTF-8
  // bytes of one character, giving "a b中".
  auto r = Get("/logstores/vexlog/track?APIVersion=0.6.0&Type=51&Value=3&Message=a+b%e4%b8%ad&Uskey=U1");
  ASSERT_EQ(r.status, 200) << r.error;
  auto rows = server.storage().Tracks();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, 51);
  EXPECT_EQ(rows[0].logstore, "vexlog");
  // The stored fields are sorted by name, unlike the query, and leave out APIVersion. Values stay
  // texts, so Type is "51" here while the row's own type is the number 51.
  EXPECT_EQ(rows[0].fields, R"({"Message":"a b中","Type":"51","Uskey":"U1","Value":"3"})");
  // The three refusals have separate causes: a wrong API version gives 400, an unknown log store
  // 404 and a POST 405. The row count after them shows that none was stored.
  EXPECT_EQ(Get("/logstores/vexlog/track?APIVersion=0.5.0&Type=51").status, 400);
  EXPECT_EQ(Get("/logstores/other/track?APIVersion=0.6.0&Type=51").status, 404);
  EXPECT_EQ(Post("/logstores/vexlog/track?APIVersion=0.6.0", {{"Type", "1"}}).status, 405);
  EXPECT_EQ(server.storage().Tracks().size(), 1u);
}

TEST_F(ServerTest, ItsLogNamesMethodPathAndStatusOnly) {
  // The marked values travel once in a form and once in a query string. Comparing whole log lines
  // then proves that neither fields nor query reach the log.
  Post(kCheck, {{"k1", "SECRETUSKEY"}, {"k2", "SECRETLSKEY"}, {"aid", TestGameServer::kAppId}, {"server", "s-secret"}});
  Get("/logstores/vexlog/track?APIVersion=0.6.0&Uskey=SECRETUSKEY");
  auto lines = server.LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "POST /tovakmir/server.php 200");
  EXPECT_EQ(lines[1], "GET /logstores/vexlog/track 200");
}

// Many clients connecting at once are all taken at once: none waits for its connection request
// to be sent again (a second or more later) because the queue of connections not yet accepted
// was full.
TEST_F(ServerTest, ABurstOfConnectionsIsAcceptedWithoutRetries) {
  constexpr int kBurst = 300;
  std::vector<int> fds;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server.server().port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kBurst; ++i) {
    // Non-blocking sockets let connect return at once, so all 300 connection requests are under
    // way together instead of one after the other.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fds.push_back(fd);
  }
  int connected = 0;
  // The limit of 800 ms lies below the one second after which a dropped connection request is sent
  // again, so a connection that needed a retry comes too late to count.
  while (connected < kBurst && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(800)) {
    // Every pass looks at all sockets again, so the count restarts from zero; otherwise a socket
    // already connected would be counted once per pass.
    connected = 0;
    for (int fd : fds) {
      pollfd p{fd, POLLOUT, 0};
      int err = 0;
      socklen_t len = sizeof err;
      if (::poll(&p, 1, 0) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) ++connected;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int fd : fds) ::close(fd);
  EXPECT_EQ(connected, kBurst);
}

TEST_F(ServerTest, FaultModesAsTheGamesTransportSeesThem) {
  // The limits are set around the faults below: a delay of 250 ms fits into the 400 ms time-out,
  // while a reply of 64 KiB exceeds the 32 KiB allowed.
  engine::Settings::Set("http.timeoutMs", 400);
  engine::Settings::Set("http.maxReplyBytes", 32 * 1024);

  server.SetFault(Fault::Garbage);
  auto r = Post(kInfo, withAid);
  EXPECT_TRUE(r.ok());
  // With exceptions turned off, parse returns a discarded value for bad text. The transport
  // reports success for this fault, so only the parse reveals it.
  EXPECT_TRUE(ordered_json::parse(r.body, nullptr, false).is_discarded());

  server.SetFault(Fault::Error);
  EXPECT_EQ(Post(kInfo, withAid).status, 503);

  server.SetFault(Fault::Reset);
  r = Post(kInfo, withAid);
  EXPECT_FALSE(r.transportOk);

  server.SetFault(Fault::Oversize);
  server.server().SetOversizeBytes(64 * 1024);
  r = Post(kInfo, withAid);
  EXPECT_FALSE(r.transportOk);
  EXPECT_EQ(r.error, "reply too large");

  server.SetFault(Fault::Slow);
  server.SetDelayMs(250);
  // Taken after the fault and delay are set, so the measured time covers just the request, which
  // must last at least the delay and still succeed.
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Post(kInfo, withAid).ok());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));

  server.SetFault(Fault::Hang);
  r = Post(kInfo, withAid);
  EXPECT_FALSE(r.transportOk) << "the client's time-out ends a hanging request";
  server.ReleaseHanging();
}

TEST_F(ServerTest, WrongAuthenticatorChangesOneCharacterAndReplayRepeatsTheLastReply) {
  // The endpoint returns a correct authenticator under tastws; the fault has to alter it on the
  // way out, since the handler knows nothing of faults.
  server.server().AddEndpoint("/tovakmir/auth.php", [this](const gameserver::Request&) {
    return gameserver::Reply::Json({{"on", 1}, {"tastws", server.server().Authenticator({"LK", "1"})}});
  });
  std::string right = server.server().Authenticator({"LK", "1"});
  server.SetFault(Fault::WrongAuthenticator);
  std::string wrong = ordered_json::parse(Post("/tovakmir/auth.php", {}).body)["tastws"];
  // Has to stop the test on a mismatch, because the loop below reads both texts with the same
  // index.
  ASSERT_EQ(wrong.size(), right.size());
  int differ = 0;
  for (size_t i = 0; i < right.size(); ++i) differ += wrong[i] != right[i];
  EXPECT_EQ(differ, 1);

  server.SetFault(Fault::None);
  std::string first = Post(kInfo, withAid).body;
  // Changes what a fresh reply would say, so an equal body under Replay can only be the earlier
  // one. The last request, with the fault off, shows that the change had taken effect.
  server.storage().SetConfig("notice", "新公告");
  server.SetFault(Fault::Replay);
  EXPECT_EQ(Post(kInfo, withAid).body, first);
  server.SetFault(Fault::None);
  EXPECT_NE(Post(kInfo, withAid).body, first);
}

// The random misbehaviour: every fault kind turns up, the counts add up to the requests, the
// server keeps serving between faults, and the same seed draws the same faults in the same order.
TEST_F(ServerTest, RandomMisbehaviourDrawsEveryFaultRepeatablyFromItsSeed) {
  engine::Settings::Set("http.timeoutMs", 300);
  auto run = [&](uint64_t seed, double rate = 0.5) {
    // Setting the chaos again restarts the draws and clears the counts; without that the second
    // run with seed 42 could not repeat the first one's outcomes and counts.
    server.server().SetChaos(rate, seed, 50, 20);
    std::string outcomes;
    for (int i = 0; i < 120; ++i) {
      auto r = Post(kCheck, withAid);
      bool json = r.ok() && ordered_json::parse(r.body, nullptr, false).is_object();
      // One letter per request: x for a failed transport, e for a status other than 200, j for a
      // JSON object and g for anything else. A fault that still delivers an object, such as a
      // replay, also reads j, so the kinds are taken from ChaosCounts.
      outcomes += !r.transportOk ? 'x' : r.status != 200 ? 'e' : json ? 'j' : 'g';
    }
    return outcomes;
  };
  ASSERT_TRUE(Post(kCheck, withAid).ok());  // a reply for the replay fault to repeat
  std::string first = run(42);
  auto counts = server.server().ChaosCounts();
  int faults = 0;
  for (auto [f, n] : counts) faults += n;
  EXPECT_EQ(counts.size(), 8u) << "every kind of fault is drawn";
  // At rate 0.5 about 60 of the 120 requests should draw a fault; the wide bounds of 30 and 90
  // catch a rate that is ignored without depending on the exact draws.
  EXPECT_GT(faults, 30);
  EXPECT_LT(faults, 90);
  EXPECT_NE(first.find('j'), std::string::npos);
  EXPECT_NE(first.find('x'), std::string::npos);
  EXPECT_NE(first.find('g'), std::string::npos);
  EXPECT_NE(first.find('e'), std::string::npos);
  EXPECT_EQ(run(42), first);
  EXPECT_EQ(server.server().ChaosCounts(), counts);

  EXPECT_EQ(run(42, 0).find_first_not_of('j'), std::string::npos) << "rate 0 turns it off";
  // Rate 1 makes every request draw a fault except the first 3, which the last argument spares.
  // The fourth is therefore certain to be counted.
  server.server().SetChaos(1, 42, 50, 20, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Post(kCheck, withAid).ok()) << "the first requests are spared";
  EXPECT_EQ(server.server().ChaosCounts().size(), 0u);
  Post(kCheck, withAid);
  EXPECT_EQ(server.server().ChaosCounts().size(), 1u);
  auto lines = server.LogLines();
  // The log holds the lines of all runs above, so a hang drawn in any of them is enough.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find(" chaos hang") != std::string::npos; }),
            lines.end())
      << "the log names a drawn fault";
}

TEST(ServerStorageTest, SchemaIsCreatedOnceAndDataSurvivesReopening) {
  testsupport::TempDir dir;
  std::string file = dir.str() + "/server.sqlite3", error;
  {
    // The inner scope closes this connection before the same file is opened again, so the second
    // part reads what reached the disk.
    gameserver::Storage db;
    ASSERT_TRUE(db.Open(file, error)) << error;
    EXPECT_EQ(db.SchemaVersion(), gameserver::Storage::LatestSchema());
    ASSERT_EQ(db.Servers().size(), 1u);
    EXPECT_EQ(db.Servers()[0].code, "default");
    EXPECT_TRUE(db.PutServer({3, "s3", "三区", "enable", 1}));
    EXPECT_TRUE(db.SetConfig("wlv", "120"));
  }
  gameserver::Storage db;
  ASSERT_TRUE(db.Open(file, error)) << error;
  EXPECT_EQ(db.SchemaVersion(), gameserver::Storage::LatestSchema());
  // The default server and s3. A third row, or a lost one, would mean that opening an existing
  // file had filled it afresh.
  ASSERT_EQ(db.Servers().size(), 2u);
  EXPECT_EQ(db.FindServer("s3")->name, "三区");
  EXPECT_EQ(db.ConfigInt("wlv"), 120);
  EXPECT_EQ(db.ConfigInt("tip", -1), -1) << "an empty text is no number";
}

// Every write used to commit through the rollback journal, several syncs each: under the load
// benchmark's 200 clients the answers took up to 7 s (p99 6.5 s). A write-ahead log syncs once.
TEST(ServerStorageTest, WritesGoThroughAWriteAheadLogThatClosingFoldsIntoTheFile) {
  testsupport::TempDir dir;
  // SQLite keeps the write-ahead log beside the database under the same name with -wal added.
  const std::string file = dir.str() + "/server.sqlite3", log = file + "-wal";
  std::string error;
  {
    gameserver::Storage db;
    ASSERT_TRUE(db.Open(file, error)) << error;
    ASSERT_TRUE(db.PutServer({3, "s3", "三区", "enable", 1}));
    EXPECT_TRUE(std::filesystem::exists(log)) << "the write went to the log";
    // Both connections stay open together, and each must see what the other committed: the row
    // from db here, and the config value from other below.
    gameserver::Storage other;
    ASSERT_TRUE(other.Open(file, error)) << error;
    ASSERT_TRUE(other.FindServer("s3")) << "a committed write is seen by another connection";
    EXPECT_TRUE(other.SetConfig("wlv", "120"));
    EXPECT_EQ(db.ConfigInt("wlv"), 120);
  }
  // SQLite moves the log's content into the database and deletes the log when the last connection
  // closes, which is the end of the scope above.
  EXPECT_FALSE(std::filesystem::exists(log)) << "closed, the file alone holds the database";
  gameserver::Storage db;
  ASSERT_TRUE(db.Open(file, error)) << error;
  EXPECT_EQ(db.FindServer("s3")->name, "三区");
  EXPECT_EQ(db.ConfigInt("wlv"), 120);
}

TEST(ServerSettingsTest, TheShippedSettingsConfigureTheServerAndBadValuesAreNamedNotShown) {
  testsupport::UseShippedData();
  engine::Settings::LoadDefaults();
  gameserver::ServerConfig c;
  std::string error;
  ASSERT_TRUE(gameserver::ConfigFromSettings(c, error)) << error;
  // The setting is a number but the config holds text, as the id is compared and signed as text.
  EXPECT_EQ(c.appId, std::to_string(engine::Settings::Int("gameServer.appId")));
  EXPECT_EQ(c.requestSalt, engine::Settings::String("gameServer.requestSalt"));
  EXPECT_EQ(c.port, 8470);
  EXPECT_EQ(c.timeOffset, 0);
  EXPECT_EQ(c.chaosRate, 0) << "the random misbehaviour is off unless set";

  engine::Settings::Set("server.chaos.rate", 0.25);
  engine::Settings::Set("server.chaos.seed", 7);
  engine::Settings::Set("server.chaos.hangMs", 900);
  ASSERT_TRUE(gameserver::ConfigFromSettings(c, error)) << error;
  EXPECT_EQ(c.chaosRate, 0.25);
  EXPECT_EQ(c.chaosSeed, 7u);
  EXPECT_EQ(c.chaosHangMs, 900);
  for (auto [key, bad] : std::vector<std::pair<std::string, double>>{{"server.chaos.rate", 1.5},
                                                                     {"server.chaos.rate", -0.1},
                                                                     {"server.chaos.seed", -1},
                                                                     {"server.chaos.hangMs", 1e9},
                                                                     {"server.chaos.slowMs", 0}}) {
    gameserver::ServerConfig fresh;
    // Clears the previous bad value. Otherwise a rate of -0.1 would still be set when the seed is
    // tried, and the refusal would say nothing about the seed.
    engine::Settings::LoadDefaults();
    engine::Settings::Set(key, bad);
    EXPECT_FALSE(gameserver::ConfigFromSettings(fresh, error)) << key << "=" << bad;
  }
  engine::Settings::LoadDefaults();

  // The error text may end up in a log, so it must not contain the refused salt.
  engine::Settings::Set("gameServer.replySalt", "short-Secret");
  EXPECT_FALSE(gameserver::ConfigFromSettings(c, error));
  EXPECT_EQ(error.find("short-Secret"), std::string::npos);
  // Replaces the short salt, so that it cannot be the cause of the refusal expected for the
  // application id.
  engine::Settings::Set("gameServer.replySalt", "Hn5cY2uJf9TbE4sD");
  engine::Settings::Set("gameServer.appId", 123);
  EXPECT_FALSE(gameserver::ConfigFromSettings(c, error));
}

}  // namespace
