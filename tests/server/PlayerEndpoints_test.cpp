// The server's configuration, player record, statistics and naming endpoints, spoken to as the
// game speaks to them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "engine/JsonText.h"
#include "server/GameServer.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

// Every test gets its own server and storage, so names and records left by one cannot clash with
// those of another.
class PlayerEndpointsTest : public ::testing::Test {
 protected:
  // Sends a form and polls the client until the callback has filled got. After 20 seconds without
  // an answer the result is a failed response with status 0.
  engine::HttpResponse Post(const std::string& path, const engine::HttpFields& fields) {
    std::optional<engine::HttpResponse> got;
    engine::Http::PostForm(server.BaseUrl() + "/tovakmir" + path, fields,
                           [&](const engine::HttpResponse& r) { got = r; });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < end) {
      engine::Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got.value_or(engine::HttpResponse{false, 0, "", "no answer"});
  }
  // A naming request as the game signs it.
  ordered_json Reg(const std::string& lskey, const std::string& name, const std::string& server_ = "default") {
    // The time is fixed because the reply's authenticator covers it, and the test has to compute
    // the same value.
    const std::string ts = "1700000000";
    auto r = Post("/reg.php", {{"uskey", "U-" + lskey},
                               {"lskey", lskey},
                               {"name", name},
                               {"ts", ts},
                               {"mkey", server.server().Signature({lskey, ts})},
                               {"aid", TestGameServer::kAppId},
                               {"server", server_}});
    // A refused name also comes with status 200; the reason stands in the body as res and msg.
    EXPECT_EQ(r.status, 200) << r.body;
    // Bad JSON gives a discarded value instead of an exception, and the caller's is_object check
    // then stops the test.
    return ordered_json::parse(r.body, nullptr, false);
  }
  TestGameServer server;
};

TEST_F(PlayerEndpointsTest, NamesAreUniquePerServerAndCheckedAsTheGameCountsThem) {
  server.storage().PutServer({2, "s2", "二区", "enable", 1});
  // The limit of 20 counts UTF-16 units. Twenty Chinese characters are 60 bytes but 20 units and
  // pass. The letter and ten emoji are only 11 characters, but each emoji takes two units, so they
  // make 21 and are refused.
  std::string twenty, emoji11 = "a";
  for (int i = 0; i < 20; ++i) twenty += "雾";
  for (int i = 0; i < 10; ++i) emoji11 += "😀";
  // The cases run in order and build on each other: B is refused the name while A holds it and
  // gets it once A has taken another. The text with the bytes C0 AF is not valid UTF-8, and a null
  // msg means that no message is expected.
  struct Case {
    std::string lskey, name, server;
    int res;
    const char* msg;
  } cases[] = {
      {"A", "勇者", "default", 1, nullptr},
      {"B", "勇者", "default", 0, "名字已被使用"},
      {"B", "勇者", "s2", 1, nullptr},  // another server
      {"A", "勇者", "default", 1, nullptr},  // the holder again
      {"A", "新勇者", "default", 1, nullptr},  // a rename frees the old name
      {"B", "勇者", "default", 1, nullptr},
      {"C", twenty, "default", 1, nullptr},
      {"D", twenty + "a", "default", 0, "不能超过20字符"},
      {"D", emoji11, "default", 0, "不能超过20字符"},
      {"D", "", "default", 0, "请输入名字"},
      {"D", "a\nb", "default", 0, "名字含有非法字符"},
      {"D", std::string("a\xC0\xAF", 3), "default", 0, "名字含有非法字符"},
      {"D", "x", "nowhere", 0, "服务器不存在"},
  };
  for (const Case& c : cases) {
    ordered_json r = Reg(c.lskey, c.name, c.server);
    ASSERT_TRUE(r.is_object()) << c.name;
    EXPECT_EQ(r.value("res", -1), c.res) << c.lskey << " " << c.name << " " << c.server;
    // Only a success carries an authenticator, over key, name and time; for a refusal the expected
    // text is empty, which also matches a missing field.
    const std::string expected =
        c.res == 1 ? server.server().Authenticator({c.lskey, c.name, "1700000000"}) : std::string();
    EXPECT_EQ(r.value("msg", ""), c.msg ? c.msg : "") << c.name;
    EXPECT_EQ(r.value("tastws", ""), expected) << c.name;
  }
  EXPECT_EQ(server.storage().FindPlayer("default", "A")->nickname, "新勇者");
  EXPECT_EQ(server.storage().FindPlayer("default", "B")->nickname, "勇者");
  EXPECT_EQ(server.storage().FindPlayer("s2", "B")->nickname, "勇者");
  // D was refused every time, and a refused name must not leave a player row behind.
  EXPECT_FALSE(server.storage().FindPlayer("default", "D"));

  // Unsigned or wrongly signed: refused by the frame, nothing stored.
  auto r =
      Post("/reg.php", {{"lskey", "E"}, {"name", "无签"}, {"ts", "1"}, {"mkey", "0"}, {"aid", TestGameServer::kAppId}});
  EXPECT_EQ(r.status, 403);
  EXPECT_FALSE(server.storage().FindPlayer("default", "E"));
}

TEST_F(PlayerEndpointsTest, PlayerRecordReportsTheCardAndOnlyTodaysAdverts) {
  // The day number changes at midnight in UTC+8, not UTC: at 16:00 UTC, 57600 + 28800 seconds make
  // 86400, which already counts as the next day.
  const int64_t today = (server.server().Now() + 8 * 3600) / 86400;
  auto ask = [&](const std::string& lskey) {
    return Post("/player.php", {{"uskey", "U1"},
                                {"lskey", lskey},
                                {"aid", TestGameServer::kAppId},
                                {"mkey", server.server().Signature({TestGameServer::kAppId, lskey})},
                                {"server", "default"}});
  };
  // Both rows hold 21 adverts, but K1's were counted today and K2's the day before, so only the
  // stored day makes the replies differ.
  server.storage().PutPlayer({"default", "K1", "U1", "", 1, 30, today, 21, "{}", 0});
  server.storage().PutPlayer({"default", "K2", "U1", "", 0, 0, today - 1, 21, "{}", 0});
  ordered_json r = ordered_json::parse(ask("K1").body);
  // Comparing the whole text fixes the order of the members too. The authenticator covers the key
  // and then on, day and advnum as they appear in the reply.
  EXPECT_EQ(r.dump(), R"({"res":1,"on":1,"day":30,"advnum":21,"tastws":")" +
                          server.server().Authenticator({"K1", "1", "30", "21"}) + "\"}");
  EXPECT_EQ(ordered_json::parse(ask("K2").body)["advnum"], 0) << "yesterday's count";
  // A player first seen here is recorded without a card.
  EXPECT_EQ(ordered_json::parse(ask("K3").body)["on"], 0);
  // Asking is enough to create the row, unlike a refused naming request.
  EXPECT_TRUE(server.storage().FindPlayer("default", "K3"));
  // The signature is correct for an empty key, so this refusal comes from the endpoint itself and
  // is the plain text error, not JSON.
  EXPECT_EQ(ask("").body, "error");
}

TEST_F(PlayerEndpointsTest, StatisticsKeepTheLatestUploadAndRefuseOversizedOnes) {
  // Later lines change lv as fields[2] and the server as the last entry, so the order of this list
  // matters.
  engine::HttpFields fields{
      {"uskey", "U1"}, {"lskey", "K1"}, {"lv", "20"}, {"aid", TestGameServer::kAppId}, {"server", "default"}};
  EXPECT_EQ(Post("/player_data.php", fields).body, R"({"res":1})");
  fields[2].second = "21";
  EXPECT_EQ(Post("/player_data.php", fields).body, R"({"res":1})");
  // The second upload replaces the first, and only the statistics are kept: the keys, the
  // application id and the server are not part of the stored text.
  EXPECT_EQ(server.storage().FindPlayer("default", "K1")->stats, R"({"lv":"21"})");
  fields[2].second = std::string(300, '9');
  EXPECT_EQ(Post("/player_data.php", fields).body, R"({"res":0})");
  // The value of 300 digits is refused as a whole, and the earlier upload stays as it was.
  EXPECT_EQ(server.storage().FindPlayer("default", "K1")->stats, R"({"lv":"21"})");
  fields.pop_back();
  fields.push_back({"server", "nowhere"});
  EXPECT_EQ(Post("/player_data.php", fields).body, R"({"res":0})");
}

TEST_F(PlayerEndpointsTest, ConfigurationComesFromTheRowsInOrderWithItsAuthenticator) {
  auto& db = server.storage();
  db.SetConfig("openwlc", "1");
  db.SetConfig("hdperiod", R"(["2026-12-01","2026-12-31"])");
  db.SetConfig("xwperiod", "not json");
  db.SetConfig("vr", "9");
  // The second number sets the place in the shop: id 3 has 2 and id 4 has 1, so id 4 is listed
  // first. The goods of id 4 contain a text and come back as an empty array, while the item itself
  // stays in the list.
  db.PutVdShop({3, 2, "礼\"包", 1, "[1,500,0]", 68});
  db.PutVdShop({4, 1, "券", 2, "[1,\"x\"]", 6});
  // The festival has no period, which the reply must show as null instead of leaving the member
  // out.
  db.PutFestival({7, 1, "春节", 2, std::nullopt, {{1, 1, "福袋", "每日", 1, 0, 2, 6, 1}}});
  auto r = Post("/server_config.php", {{"ts", "1"},
                                       {"k1", "U"},
                                       {"k2", "K"},
                                       {"ver", "10042"},
                                       {"aid", TestGameServer::kAppId},
                                       {"server", "default"}});
  ASSERT_EQ(r.status, 200);
  ordered_json j = ordered_json::parse(r.body);
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"openxw", "opence", "openhd", "openwlc", "xwperiod", "hdperiod",
                                            "remoteconsume", "gb", "vr", "activity", "tastws", "time"}));
  EXPECT_EQ(j["xwperiod"], ordered_json::array()) << "a stored period that is no array of texts";
  // Compares the serialized text, because the authenticator is made over text and an added space
  // or another member order would change it.
  EXPECT_EQ(j["gb"].dump(), R"([{"id":4,"name":"券","type":2,"goods":[],"price":6},)"
                            R"({"id":3,"name":"礼\"包","type":1,"goods":[1,500,0],"price":68}])");
  EXPECT_EQ(j["activity"][0]["period"], nullptr);
  EXPECT_EQ(j["activity"][0]["gifts"][0]["desc"], "每日");
  // Over the text with its escapes turned back, as the game rebuilds it.
  const std::string gb = R"([{"id":4,"name":"券","type":2,"goods":[],"price":6},)"
                         R"({"id":3,"name":"礼"包","type":1,"goods":[1,500,0],"price":68}])";
  // The shop text is followed by vr as the text "9"; the other settings in the reply do not enter
  // the authenticator.
  EXPECT_EQ(j["tastws"], server.server().Authenticator({gb, "9"}));
}

}  // namespace
