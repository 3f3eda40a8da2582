// The server's card codes, credit, team rewards and its stand-in of the store's gift-code
// service, spoken to as the game speaks to them; and the operator's issues.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Digest.h"
#include "engine/Http.h"
#include "server/Codes.h"
#include "server/GameServer.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

// The helpers sign requests through the server object itself, so a test can send a valid request
// or spoil one part of it. Refusals come in two kinds: a "res" code inside a 200 answer, or an
// HTTP error status.
class CodeEndpointsTest : public ::testing::Test {
 protected:
  // got belongs to the caller and is filled by its callback during Poll. After 20 seconds without
  // an answer a failed response with status 0 is returned.
  engine::HttpResponse Wait(std::optional<engine::HttpResponse>& got) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < end) {
      engine::Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got.value_or(engine::HttpResponse{false, 0, "", "no answer"});
  }
  engine::HttpResponse Post(const std::string& path, const engine::HttpFields& fields) {
    std::optional<engine::HttpResponse> got;
    engine::Http::PostForm(server.BaseUrl() + "/tovakmir" + path, fields,
                           [&](const engine::HttpResponse& r) { got = r; });
    return Wait(got);
  }
  // The signature covers the player key and then the code, in that order. Status 200 is expected
  // even for a code that is refused, because the reason is told in "res".
  ordered_json Card(const std::string& lk, const std::string& code, const std::string& srv = "default") {
    auto r = Post("/card.php", {{"lk", lk}, {"k", code}, {"mkey", Sign({lk, code})}, {"server", srv}});
    EXPECT_EQ(r.status, 200) << r.body;
    return ordered_json::parse(r.body, nullptr, false);
  }
  // n is passed as text so that tests can send amounts that aren't numbers. The signature here is
  // made over the shop id.
  ordered_json Spend(const std::string& lk, const std::string& n, const std::string& type, const std::string& shop) {
    auto r = Post("/credit/credit_new.php",
                  {{"lk", lk}, {"n", n}, {"t", type}, {"shopid", shop}, {"mkey", Sign({shop})}, {"server", "default"}});
    EXPECT_EQ(r.status, 200) << r.body;
    return ordered_json::parse(r.body, nullptr, false);
  }
  // A gift-code request; `sign` empty: signed as the game signs it.
  engine::HttpResponse Gift(const std::string& character, const std::string& code, int64_t t,
                            std::string clientId = TestGameServer::kStoreClientId, std::string sign = "") {
    // The hash runs over timestamp, nonce and store client id, joined without separators. It uses
    // the store's id even when clientId names another, so such a request carries an id its sign
    // was not made for.
    if (sign.empty()) sign = engine::Digest::Sha1Hex(std::to_string(t) + "AB3CD" + TestGameServer::kStoreClientId);
    ordered_json j = {{"character_id", character}, {"timestamp", t},       {"gift_code", code},
                      {"client_id", clientId},     {"nonce_str", "AB3CD"}, {"sign", sign}};
    std::optional<engine::HttpResponse> got;
    engine::Http::PostJson(server.BaseUrl() + "/api/v1.0/cdk/game/submit-simple", j.dump(),
                           [&](const engine::HttpResponse& r) { got = r; });
    return Wait(got);
  }
  std::string Sign(std::vector<std::string> v) { return server.server().Signature(v); }
  std::string Auth(std::vector<std::string> v) { return server.server().Authenticator(v); }
  TestGameServer server;
};

// Follows two codes through redemption, refusal and the cap on days. LKA uses up C30 first; C3650
// has to survive the refused attempts because the cap check redeems it later.
TEST_F(CodeEndpointsTest, ACardCodeIsRedeemedOnceAndItsDaysAddUpToTheCap) {
  auto& db = server.storage();
  std::string error;
  ASSERT_EQ(gameserver::IssueCardCode(db, 30, "C30", 0, error), "C30") << error;
  ASSERT_EQ(gameserver::IssueCardCode(db, 3650, "C3650", 0, error), "C3650") << error;
  ordered_json r = Card("LKA", "C30");
  // The 30 days of the code become the player's total, and the authenticator covers key, state and
  // days, so each of the three has to agree with the reply.
  EXPECT_EQ(r, (ordered_json{{"res", 1}, {"on", 1}, {"day", 30}, {"tastws", Auth({"LKA", "1", "30"})}}));
  // The refusals are told apart: 4 for a code already used, 3 for an unknown one, 2 for an empty
  // one and 0 for a request with no player key or an unknown server.
  EXPECT_EQ(Card("LKB", "C30")["res"], 4);
  EXPECT_EQ(Card("LKB", "NONE")["res"], 3);
  EXPECT_EQ(Card("LKB", "")["res"], 2);
  EXPECT_EQ(Card("", "C3650")["res"], 0);
  EXPECT_EQ(Card("LKB", "C3650", "nowhere")["res"], 0);
  gameserver::PlayerRow near = *db.TouchPlayer("default", "LKB", "U-B");
  // Ten days below the cap, so adding 3650 would overshoot; the reply must show the cap itself.
  // The row is a copy and takes effect only through PutPlayer.
  near.cardDays = gameserver::kMaxCardDays - 10;
  ASSERT_TRUE(db.PutPlayer(near));
  EXPECT_EQ(Card("LKB", "C3650")["day"], gameserver::kMaxCardDays);
  // The player record tells the same card.
  auto p = Post("/player.php", {{"uskey", "U-A"},
                                {"lskey", "LKA"},
                                {"aid", TestGameServer::kAppId},
                                {"mkey", Sign({TestGameServer::kAppId, "LKA"})},
                                {"server", "default"}});
  ordered_json pj = ordered_json::parse(p.body, nullptr, false);
  EXPECT_EQ(pj.value("on", -1), 1);
  EXPECT_EQ(pj.value("day", -1), 30);
  // An unsigned request is refused before anything is redeemed.
  ASSERT_EQ(gameserver::IssueCardCode(db, 5, "C5", 0, error), "C5") << error;
  // The signature is made for C6 while the request names C5. Status 403 alone wouldn't show that
  // the code is untouched, hence the look at its row afterwards.
  EXPECT_EQ(
      Post("/card.php", {{"lk", "LKC"}, {"k", "C5"}, {"mkey", Sign({"LKC", "C6"})}, {"server", "default"}}).status,
      403);
  EXPECT_TRUE(db.CardCode("C5")->usedLskey.empty());
}

TEST_F(CodeEndpointsTest, TheOperatorsIssuesRefuseWhatCouldNotBeGranted) {
  auto& db = server.storage();
  std::string error;
  // Values just outside the range on both sides: 0 and -1 below, one more than the maximum above.
  for (int32_t days : {0, -1, gameserver::kMaxCardCodeDays + 1})
    EXPECT_EQ(gameserver::IssueCardCode(db, days, "", 0, error), "") << days;
  EXPECT_EQ(gameserver::IssueCardCode(db, 5, "A B", 0, error), "");
  EXPECT_EQ(gameserver::IssueCardCode(db, 5, "DUP", 0, error), "DUP");
  EXPECT_EQ(gameserver::IssueCardCode(db, 5, "DUP", 0, error), "") << "a code is issued once";
  // Items are name:count pairs joined by commas. Refused are counts of zero, below zero or
  // 1000001, the name "gold", a missing count, a trailing comma, an empty list and letters after
  // the number. Each attempt uses the code "G", so issuing "G" below also shows that a refusal
  // doesn't take up the code.
  for (const char* items : {"gem:0", "gem:-1", "gem:1000001", "gold:5", "gem", "gem:10,", "", "gem:1x"})
    EXPECT_EQ(gameserver::IssueGiftCode(db, items, "G", 0, error), "") << items;
  EXPECT_EQ(gameserver::IssueGiftCode(db, "exp:3,voucher-128:1", "G", 0, error), "G") << error;
  struct Credit {
    const char* server;
    const char* type;
    int64_t n;
    bool ok;
  } credits[] = {
      {"default", "dungeon", 2147483647, true}, {"default", "dungeon", 1, false}, {"default", "adv", 0, false},
      {"default", "luckbox", 5, false},         {"nowhere", "stope", 5, false},   {"default", "stope", 5, true}};
  // The grants run in order on one balance. The first fills dungeon to 2147483647, the largest
  // 32-bit signed value, so even one more must be refused and not wrap around.
  for (const Credit& c : credits)
    EXPECT_EQ(gameserver::GrantCredit(db, c.server, "LK1", c.type, c.n, error), c.ok) << c.type << " " << c.n;
  gameserver::CreditRow row = db.Credit("default", "LK1");
  // Refused grants leave no trace: dungeon stays at its limit, adv at 0, and stope holds only the
  // 5 granted on the known server.
  EXPECT_EQ(std::tie(row.dungeon, row.adv, row.stope), std::make_tuple(2147483647, 0, 5));
  // Numbers come in threes. Two or four of them don't fill their groups, a zero in the first or
  // second place is refused, and an object is no list.
  for (const char* reward : {"[17,0,0]", "[17,1]", "[0,1,0]", "{}", "[17,1,0,5]"})
    EXPECT_FALSE(gameserver::GrantTeamReward(db, "default", "LK1", reward, 0, error)) << reward;
}

TEST_F(CodeEndpointsTest, CreditIsSpentOnlyWhenTheBalanceHoldsIt) {
  std::string error;
  ASSERT_TRUE(gameserver::GrantCredit(server.storage(), "default", "LK1", "dungeon", 10, error)) << error;
  ASSERT_TRUE(gameserver::GrantCredit(server.storage(), "default", "LK1", "adv", 3, error)) << error;
  auto q = Post("/credit/credit_query.php", {{"lk", "LK1"}, {"mkey", Sign({"LK1"})}, {"server", "default"}});
  EXPECT_EQ(
      ordered_json::parse(q.body),
      (ordered_json{{"res", 1}, {"dungeon", 10}, {"adv", 3}, {"stope", 0}, {"tastws", Auth({"LK1", "10", "3"})}}));
  // 10 less 4 leaves 6, and the authenticator is made over that new balance, not over the amount
  // spent.
  EXPECT_EQ(Spend("LK1", "4", "dungeon", "7"),
            (ordered_json{{"res", 1}, {"n", 4}, {"shopid", 7}, {"dungeon", 6}, {"tastws", Auth({"LK1", "6"})}}));
  // 7 is more than the 6 left: "res" 2 tells a short balance apart from the malformed requests
  // below, which get 0.
  EXPECT_EQ(Spend("LK1", "7", "dungeon", "7")["res"], 2);
  // "adv" is refused although 3 were granted above, so a balance alone doesn't make a type
  // spendable here.
  for (auto [n, type] : {std::pair{"0", "dungeon"}, {"-1", "dungeon"}, {"1", "adv"}, {"x", "dungeon"}, {"1", "gold"}})
    EXPECT_EQ(Spend("LK1", n, type, "7")["res"], 0) << n << " " << type;
  EXPECT_EQ(server.storage().Credit("default", "LK1").dungeon, 6);
}

TEST_F(CodeEndpointsTest, TheGiftServiceChecksTheSignAndRedeemsOncePerCharacter) {
  std::string error;
  ASSERT_EQ(gameserver::IssueGiftCode(server.storage(), "gem:10,yks:2", "SPRING", 0, error), "SPRING") << error;
  const int64_t now = server.server().Now();
  auto ok = Gift("LK1", "SPRING", now);
  ASSERT_EQ(ok.status, 200) << ok.body;
  ordered_json r = ordered_json::parse(ok.body);
  EXPECT_EQ(r["success"], true);
  // The content is a string that holds JSON, not a nested array, so it is compared as text, with
  // its order and spacing.
  EXPECT_EQ(r["content"], R"([{"name":"gem","number":10},{"name":"yks","number":2}])");
  // The reply is signed by the same rule as a request, but with the timestamp and nonce of the
  // reply itself.
  EXPECT_EQ(r["sign"], engine::Digest::Sha1Hex(std::to_string(r["timestamp"].get<int64_t>()) +
                                               r["nonce_str"].get<std::string>() + TestGameServer::kStoreClientId));
  // An empty sign lets Gift make the usual one, and a null message marks a case that should
  // succeed.
  struct Case {
    std::string character, code;
    int64_t t;
    std::string clientId, sign;
    int status;
    const char* message;
  } cases[] = {
      {"LK1", "SPRING", now, TestGameServer::kStoreClientId, "", 400, "兑换码已使用"},
      {"s2-LK1", "SPRING", now, TestGameServer::kStoreClientId, "", 200, nullptr},
      {"LK2", "AUTUMN", now, TestGameServer::kStoreClientId, "", 400, "兑换码不存在"},
      {"LK2", "", now, TestGameServer::kStoreClientId, "", 400, "兑换码不能为空"},
      {"LK2", "SPRING", now, TestGameServer::kStoreClientId, std::string(40, '0'), 403, "签名错误"},
      {"LK2", "SPRING", now, "otherstore0client9", "", 403, "签名错误"},
      {"LK2", "SPRING", now - 7200, TestGameServer::kStoreClientId, "", 403, "请求已过期"},
      {"", "SPRING", now, TestGameServer::kStoreClientId, "", 400, "请求无效"},
  };
  for (const Case& c : cases) {
    // The code was redeemed by LK1 above, so LK1 is turned away while "s2-LK1" counts as another
    // character and gets the items. The request from 7200 seconds ago carries a sign that fits its
    // timestamp and is refused for its age alone.
    auto got = Gift(c.character, c.code, c.t, c.clientId, c.sign);
    EXPECT_EQ(got.status, c.status) << c.character << " " << c.code << " " << got.body;
    ordered_json j = ordered_json::parse(got.body, nullptr, false);
    EXPECT_EQ(j.value("success", false), c.message == nullptr) << got.body;
    // nullptr is turned into "" because a successful reply is expected to have no message, and
    // value() gives "" for a missing one.
    EXPECT_EQ(j.value("message", ""), c.message ? c.message : "");
  }
}

TEST_F(CodeEndpointsTest, TeamRewardsAreClaimedOnceInTheOrderQueued) {
  std::string error;
  auto& db = server.storage();
  ASSERT_TRUE(gameserver::GrantTeamReward(db, "default", "LK1", "[17,3,0]", 0, error)) << error;
  ASSERT_TRUE(gameserver::GrantTeamReward(db, "default", "LK1", "[903,1,0,1,50,0]", 0, error)) << error;
  ASSERT_TRUE(gameserver::GrantTeamReward(db, "default", "LK2", "[2,9,0]", 0, error)) << error;
  // Both claims send the same request, so a different answer can come only from what the server
  // has already handed out.
  auto claim = [&] {
    auto r = Post("/social/team_reward_new.php", {{"lk", "LK1"}, {"mkey", Sign({"LK1"})}, {"server", "default"}});
    return ordered_json::parse(r.body, nullptr, false);
  };
  // The two grants of LK1 are joined into one flat list, 3 + 6 = 9 numbers in the order granted;
  // the reward of LK2 stays out.
  EXPECT_EQ(claim(), (ordered_json{{"res", 1}, {"reward", {17, 3, 0, 903, 1, 0, 1, 50, 0}}}));
  // With nothing left the claim still succeeds, with an empty array, so callers can't take "res" 1
  // as a sign that something was received.
  EXPECT_EQ(claim(), (ordered_json{{"res", 1}, {"reward", ordered_json::array()}}));
}

}  // namespace
