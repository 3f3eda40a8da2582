// Server mail, the rankings and the reports, spoken to as the game speaks to them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "server/GameServer.h"
#include "server/Mail.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

// Starts every test with its own server on which player LK1 is already known, because mail to an
// unknown recipient is refused.
class MailEndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override { server.storage().TouchPlayer("default", "LK1", "U1"); }
  // Null fields mean a GET, anything else a form POST. The call polls the client until the answer
  // arrives; after 20 seconds it returns a failed response with status 0.
  engine::HttpResponse Request(const std::string& path, const engine::HttpFields* fields) {
    std::optional<engine::HttpResponse> got;
    auto done = [&](const engine::HttpResponse& r) { got = r; };
    if (fields) engine::Http::PostForm(server.BaseUrl() + "/tovakmir" + path, *fields, done);
    else engine::Http::Get(server.BaseUrl() + "/tovakmir" + path, done);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < end) {
      engine::Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got.value_or(engine::HttpResponse{false, 0, "", "no answer"});
  }
  // A signed mail message as the game sends it.
  engine::HttpResponse Msg(const std::string& path, const std::string& data, const std::string& lskey = "LK1") {
    // A fixed time and nonce make the signature depend on lskey and data alone. The values must be
    // signed in the order lskey, data, ts, nonce.
    const std::string ts = "1700000000", nonce = "0123456789abcdef0123456789abcdef";
    engine::HttpFields f = {{"uskey", "U1"},
                            {"lskey", lskey},
                            {"data", data},
                            {"nonce", nonce},
                            {"ts", ts},
                            {"mkey", server.server().Signature({lskey, data, ts, nonce})},
                            {"aid", TestGameServer::kAppId},
                            {"server", "default"}};
    return Request(path, &f);
  }
  int64_t Send(const std::string& json) {
    std::string error;
    // SendMail returns the new mail's id, or 0 with a reason in error, so 0 can never stand for a
    // stored mail.
    int64_t id = gameserver::SendMail(server.storage(), json, server.server().Now(), error);
    EXPECT_NE(id, 0) << json << ": " << error;
    return id;
  }
  TestGameServer server;
};

TEST_F(MailEndpointsTest, AnOperatorsMailIsFetchedSignedAndClaimedOnce) {
  // Gives LK1 a nickname, so that the first mail can be addressed by name and the second by key;
  // both must reach the same player.
  server.storage().SetNickname("default", "LK1", "U1", "勇者");
  const int64_t first = Send(R"({"to":"勇者","title":"补偿","content":"维护","gold":100,"gem":5,"goods":[17,2,0]})");
  const int64_t second = Send(R"({"to":"LK1","title":"礼物","cred":9})");
  engine::HttpResponse r = Msg("/mail/mail_svr.php", "");
  ASSERT_EQ(r.status, 200);
  ordered_json m = ordered_json::parse(r.body);
  EXPECT_EQ(m["id"], first) << "the oldest first";
  EXPECT_EQ(m["goods"], ordered_json::parse("[17,2,0]"));
  // The signed text joins id, title, content, goods, gold and gem without separators: gold 100 and
  // gem 5 end it as "1005". Changing the order or the form of one part breaks the match.
  EXPECT_EQ(m["tastws"], server.server().Authenticator({"LK1", std::to_string(first) + "补偿维护[17,2,0]1005"}));
  EXPECT_EQ(r.body.find("LK1"), std::string::npos) << "the reply carries no key";
  EXPECT_EQ(Msg("/mail/mail_svr.php", "", "LK2").body, "0") << "another player's mail";

  // Claims: only the first of the owner's claims succeeds.
  EXPECT_EQ(ordered_json::parse(Msg("/mail/mail_recv_svr.php", std::to_string(first), "LK2").body)["res"], 0);
  // The failed try by LK2 just before must leave the mail unclaimed, so the owner still gets res
  // 1. The owner's second try then gets 0.
  ordered_json claim = ordered_json::parse(Msg("/mail/mail_recv_svr.php", std::to_string(first)).body);
  EXPECT_EQ(claim["res"], 1);
  EXPECT_EQ(claim["tastws"], server.server().Authenticator({"LK1", std::to_string(first)}));
  EXPECT_EQ(ordered_json::parse(Msg("/mail/mail_recv_svr.php", std::to_string(first)).body)["res"], 0);
  EXPECT_EQ(Msg("/mail/mail_recv_svr.php", "01").body, "0") << "an id not written as the game writes it";
  // A claimed mail leaves the queue, so the same fetch now returns the next one, and a bare 0 once
  // both are claimed.
  EXPECT_EQ(ordered_json::parse(Msg("/mail/mail_svr.php", "").body)["id"], second);
  EXPECT_EQ(ordered_json::parse(Msg("/mail/mail_recv_svr.php", std::to_string(second)).body)["res"], 1);
  EXPECT_EQ(Msg("/mail/mail_svr.php", "").body, "0");
  // A message whose signature does not match is refused.
  engine::HttpFields forged = {{"lskey", "LK1"}, {"data", ""}, {"mkey", "x"}, {"aid", TestGameServer::kAppId}};
  EXPECT_EQ(Request("/mail/mail_svr.php", &forged).status, 403);
}

TEST_F(MailEndpointsTest, OnlyMailWithinBoundsIsSentOrServed) {
  // The cases sit at the edges: a gem amount of 100000000 and a goods count of 1000000 pass, while
  // gold of 100000001 fails. Goods need three whole numbers with neither item nor count 0, amounts
  // must be numbers and not texts, and both recipient and server must exist.
  struct Case {
    const char* json;
    bool ok;
  } cases[] = {
      {R"({"to":"LK1","gem":100000000,"goods":[5,1000000,0]})", true},
      {R"({"to":"LK1","gem":-1})", false},
      {R"({"to":"LK1","gold":100000001})", false},
      {R"({"to":"LK1","gold":"5"})", false},
      {R"({"to":"LK1","goods":[5,0,0]})", false},
      {R"({"to":"LK1","goods":[0,1,0]})", false},
      {R"({"to":"LK1","goods":[5,1]})", false},
      {R"({"to":"LK1","goods":[5,1.5,0]})", false},
      {R"({"to":"nobody","gem":1})", false},
      {R"({"to":"LK1","server":"nowhere","gem":1})", false},
      {"[]", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(gameserver::SendMail(server.storage(), c.json, 0, error) != 0, c.ok) << c.json << ": " << error;
  }
  // A row an operator wrote beyond the bounds is refused, never served, and the next one is.
  gameserver::MailRow bad;
  // AddMail writes the row directly and so goes past the checks in SendMail, which would have
  // refused the negative gem.
  bad.server = "default";
  bad.lskey = "LK1";
  bad.gem = -50;
  const int64_t badId = server.storage().AddMail(bad);
  const int64_t good = Send(R"({"to":"LK1","gem":3})");
  std::vector<gameserver::MailRow> before = server.storage().Mails("default", "LK1");
  // The one accepted case, the bad row and the good mail, in that order; the indexes used below
  // rely on it.
  ASSERT_EQ(before.size(), 3u);
  // The first (in bounds) mail is claimed out of the way.
  ASSERT_TRUE(server.storage().ClaimMail("default", "LK1", before[0].id, 1));
  // A single fetch has to pass over the bad row and return the good mail, so one bad row cannot
  // block the queue.
  EXPECT_EQ(ordered_json::parse(Msg("/mail/mail_svr.php", "").body)["id"], good);
  // The refused row stays in the table, marked by a negative claimedAt, which sets it apart from a
  // mail the player claimed.
  EXPECT_LT(server.storage().Mails("default", "LK1")[1].claimedAt, 0) << badId;
}

TEST_F(MailEndpointsTest, RankingsOfAKnownServerOnly) {
  gameserver::PlayerRow p;
  p.server = "default";
  p.lskey = "LK1";
  p.uskey = "U1";
  p.nickname = "甲";
  // The statistics are stored as texts; the rankings must turn them into numbers, so bp "340"
  // comes back as p 340 and rein "2" as r 2.
  p.stats = R"({"lv":"12","bp":"340","rein":"2"})";
  p.statsAt = server.server().Now();
  ASSERT_TRUE(server.storage().PutPlayer(p));
  engine::HttpResponse r = Request("/loadjson/ranking_list_default.json", nullptr);
  ASSERT_EQ(r.status, 200);
  ordered_json j = ordered_json::parse(r.body);
  EXPECT_EQ(j["list"], ordered_json::parse(R"([{"i":1,"p":340,"n":"甲","r":2,"m":0}])"));
  // The level ranking has the same entry with the level added as v.
  EXPECT_EQ(j["lv"], ordered_json::parse(R"([{"i":1,"v":12,"p":340,"n":"甲","r":2,"m":0}])"));
  // An unknown code, an encoded path step and an empty code are all refused. The name without a
  // code fails too, but only until a server with the code test exists, as the lines below show.
  for (const char* path : {"/loadjson/ranking_list_nowhere.json", "/loadjson/ranking_list_..%2Fx.json",
                           "/loadjson/ranking_list_.json", "/loadjson/ranking_list.json"})
    EXPECT_EQ(Request(path, nullptr).status, 404) << path;
  server.storage().PutServer({9, "test", "测试", "enable", 1});
  EXPECT_EQ(Request("/loadjson/ranking_list.json", nullptr).status, 200);
}

TEST(MailStorageTest, TheSchemaStepsReachTheLatest) {
  testsupport::TempDir dir;
  gameserver::Storage db;
  std::string error;
  ASSERT_TRUE(db.Open(dir.str() + "/db.sqlite", error)) << error;
  EXPECT_EQ(db.SchemaVersion(), gameserver::Storage::LatestSchema());
  // A player without a row has no pending mail, which is an empty result and not an error. The
  // query also needs the mail table, so it shows that the schema steps created it.
  EXPECT_TRUE(db.PendingMail("default", "nobody") == std::nullopt);
}

}  // namespace
