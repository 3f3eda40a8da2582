// Server mail against the game server (in process), and against crafted replies where a reply
// must be wrong.
#include "persistence/server/Mail.h"

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "server/Mail.h"
#include "tests/support/ServerClientTest.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

const std::string kFetch = "/tovakmir/mail/mail_svr.php";
const std::string kClaim = "/tovakmir/mail/mail_recv_svr.php";
const std::string kLsk = "LK000001";
constexpr int32_t kOre = 17;

// Each test starts with a player known under one local key, so that mails addressed to that key,
// signatures and stored rows all name the same player.
class MailTest : public testsupport::ServerClientTest {
 protected:
  void SetUp() override {
    ServerClientTest::SetUp();
    ConfigManager::localKey = kLsk;
    StartScene();
    server.storage().TouchPlayer("default", kLsk, "U0000001");
    Settle();
  }
  // An id of 0 means that the mail was not accepted, and the error text then says why. The failure
  // is recorded here, but the test goes on with that 0.
  int64_t Send(const std::string& json) {
    std::string error;
    int64_t id = gameserver::SendMail(server.storage(), json, server.server().Now(), error);
    EXPECT_NE(id, 0) << error;
    return id;
  }
  static int Toasts(const std::string& text) {
    int n = 0;
    for (const std::string& m : MessageModel::msgList) n += m == text;
    return n;
  }
  // An authentic fetch reply for the record.
  std::string FetchReply(ordered_json record) {
    MailSmd m = *ParseMailSmd(record.dump());
    record["tastws"] = server.server().Authenticator({kLsk, m.SignedText()});
    return record.dump();
  }
  // The authenticator covers the local key and the id as text, so a reply made for one mail does
  // not fit another.
  std::string ClaimReply(int32_t id) {
    return ordered_json{{"res", 1}, {"id", id}, {"tastws", server.server().Authenticator({kLsk, std::to_string(id)})}}
        .dump();
  }
};

TEST(MailSmdTest, TheSignedTextTakesTheGoodsBracketsThenGoldExperienceAndGemsAboveZero) {
  // The first text is 7, the title, the content, [17,2,0], 100 and 5, with the experience of 0
  // left out. In the third case the record lists gems first, yet the text ends in 1, 2, 3 for
  // gold, experience and gems. "cred" never enters, and neither does the gold of -5.
  struct Case {
    const char* json;
    const char* signedText;
  } cases[] = {
      {R"({"id":7,"title":"补偿","content":"维护","goods":[17,2,0],"gold":100,"exp":0,"gem":5})",
       "7补偿维护[17,2,0]1005"},
      {R"({"id":8,"title":"t","content":"c","goods":[],"cred":40})", "8tc[]"},
      {R"({"id":9,"title":"t","content":"c","gem":3,"exp":2,"gold":1})", "9tc[]123"},
      {R"({"id":1,"title":"","content":"","goods":[-1,2,3,4],"gold":-5})", "1[-1,2,3,4]"},
  };
  for (const Case& c : cases) {
    std::optional<MailSmd> m = ParseMailSmd(c.json);
    ASSERT_TRUE(m) << c.json;
    EXPECT_EQ(m->SignedText(), c.signedText) << c.json;
  }
  // The server signs over the same text.
  gameserver::MailRow row;
  row.id = 7;
  row.title = "补偿";
  row.content = "维护";
  row.goods = "[17,2,0]";
  row.gold = 100;
  row.gem = 5;
  EXPECT_EQ(gameserver::MailSignedText(row), "7补偿维护[17,2,0]1005");

  // A wrong type anywhere makes the whole mail unreadable, with no value in place of a half-filled
  // one. 4294967296 is 2^32, too large for any 32-bit amount.
  for (const char* bad : {R"({"id":"7"})", R"({"goods":[1.5]})", R"({"gem":4294967296})", "[1]", "not json"})
    EXPECT_FALSE(ParseMailSmd(bad)) << bad;
}

// Follows one mail through the full exchange: fetch, claim, payment and a second fetch that finds
// nothing more. Both balances start above zero, so the amounts must be added and not set.
TEST_F(MailTest, AMailTheServerSentIsClaimedOnceAndItsGoodsArrive) {
  GameModel& w = GameModel::Ist();
  w.gem = 10;
  w.gold = 20;
  const int64_t id =
      Send(R"({"to":"LK000001","title":"补偿","content":"维护补偿","gem":500,"gold":100,"goods":[17,3,0]})");
  GameModel::Ist().openmail = 1;
  LoginManager::event_loginSuccess.Invoke();  // entering a game starts the exchange
  // The second fetch follows the paid claim, so waiting for two fetches and no pending request
  // means that the exchange has come to rest.
  ASSERT_TRUE(
      frames.RunUntilReal([&] { return server.RequestsTo(kFetch).size() >= 2 && engine::Http::Pending() == 0; }));
  EXPECT_EQ(w.gem, 510);
  EXPECT_EQ(w.gold, 120);
  EXPECT_EQ(GoodsModel::Ist().GetNum(kOre), 3);
  EXPECT_EQ(Toasts("领取成功"), 1);
  EXPECT_FALSE(MailModel::Ist().mail);
  EXPECT_EQ(server.RequestsTo(kClaim).size(), 1u);
  std::vector<gameserver::MailRow> rows = server.storage().Mails("default", kLsk);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, id);
  EXPECT_GT(rows[0].claimedAt, 0);
  // The fetch is signed over the local key, the empty data, the time and the nonce.
  const gameserver::Request fetch = server.RequestsTo(kFetch)[0];
  EXPECT_EQ(*fetch.Field("data"), "");
  EXPECT_EQ(fetch.Field("nonce")->size(), 32u);
  EXPECT_EQ(fetch.Field("nonce")->find_first_not_of("0123456789abcdef"), std::string::npos);
  // The values are read back from the request because time and nonce change with each one. The
  // signature covers them in this order: local key, data, time, nonce.
  EXPECT_EQ(*fetch.Field("mkey"), GameService::Sign({kLsk, "", *fetch.Field("ts"), *fetch.Field("nonce")}));
  EXPECT_EQ(*server.RequestsTo(kClaim)[0].Field("data"), std::to_string(id));

  // A second claim of the same mail is refused by the server and pays nothing.
  MailModel::Ist().SetData(std::make_shared<MailSmd>(*ParseMailSmd(R"({"id":)" + std::to_string(id) + R"(,"gem":9})")));
  Settle();
  EXPECT_EQ(w.gem, 510);
}

TEST_F(MailTest, AServerThatRepeatsAMailAndItsClaimPaysItOnce) {
  // The answer stays in place, so each fetch brings mail 41 again, correctly signed. The claim
  // reply is authentic as well, which leaves the client's own memory of paid mails as the one
  // thing that prevents a second payment.
  server.Answer(kFetch, FetchReply({{"id", 41}, {"title", "t"}, {"content", "c"}, {"goods", {17, 1, 0}}, {"gem", 7}}));
  server.Answer(kClaim, ClaimReply(41));
  GameModel::Ist().gem = 0;
  MailSvr::Ist().Post();
  ASSERT_TRUE(
      frames.RunUntilReal([&] { return server.RequestsTo(kFetch).size() >= 2 && engine::Http::Pending() == 0; }));
  // Gives a possible second claim time to go out before the requests are counted.
  frames.Advance(10);
  Settle();
  EXPECT_EQ(GameModel::Ist().gem, 7);
  EXPECT_EQ(GoodsModel::Ist().GetNum(kOre), 1);
  EXPECT_EQ(server.RequestsTo(kClaim).size(), 1u) << "a paid mail fetched again is not held";
  EXPECT_FALSE(MailModel::Ist().mail);
}

TEST_F(MailTest, AServerThatAlwaysHasMoreMailMeetsTheRateLimit) {
  // Each mail holds one gold, so the gold balance later equals the number of mails paid.
  for (int i = 0; i < 60; ++i) Send(R"({"to":"LK000001","title":"每日","gold":1})");
  GameModel::Ist().gold = 0;
  frames.dt = 0.05f;
  // Taken before the first request. Both waits below measure from this moment and not from their
  // own start, so they end one second before the first and the second window close.
  const double start = engine::Time::realtimeSinceStartup();
  MailSvr::Ist().Post();
  auto ranFor = [&](double s) {
    return frames.RunUntilReal([&] { return engine::Time::realtimeSinceStartup() - start >= s; }, 60);
  };
  ASSERT_TRUE(ranFor(MailSvr::kWindow - 1));
  Settle();
  // One second before the window ends the burst is used up and the next request is held back. A
  // count above it would mean that the limit let one through too early.
  EXPECT_EQ(MailSvr::Ist().Sent(), static_cast<int32_t>(MailSvr::kBurst));
  EXPECT_EQ(GameModel::Ist().gold, static_cast<int64_t>(MailSvr::kBurst));
  EXPECT_TRUE(MailSvr::Ist().Waiting());
  // The loop goes on once the window allows, at the same pace.
  ASSERT_TRUE(ranFor(2 * MailSvr::kWindow - 1));
  Settle();
  EXPECT_EQ(MailSvr::Ist().Sent(), static_cast<int32_t>(2 * MailSvr::kBurst));
  EXPECT_EQ(server.RequestsTo(kFetch).size(), 2 * MailSvr::kBurst);
}

// All but the last two replies are correctly signed, so a refusal there must come from the amounts
// themselves. The list includes one gold more than a mail may hold.
TEST_F(MailTest, CraftedRepliesThatMustNotPay) {
  struct Case {
    const char* what;
    std::string fetch;
  } cases[] = {
      {"a negative amount", FetchReply({{"id", 51}, {"gem", -5}})},
      {"a count of 0", FetchReply({{"id", 52}, {"goods", {17, 0, 0}}})},
      {"an amount beyond one mail's", FetchReply({{"id", 53}, {"gold", MailSmd::kMaxAmount + 1}})},
      {"a wrong authenticator", R"({"id":54,"gem":5,"tastws":"0123456789abcdef0123456789abcdef"})"},
      {"a short reply", "0"},
  };
  for (const Case& c : cases) {
    MailSvr::Ist().ParseData(c.fetch);  // as the reply would arrive
    EXPECT_FALSE(MailModel::Ist().mail) << c.what;
  }
  Settle();
  EXPECT_TRUE(server.RequestsTo(kClaim).empty());

  // A claim reply for another mail than the held one grants nothing, keeps the mail and
  // fetches nothing.
  MailModel::Ist().mail = std::make_shared<MailSmd>(*ParseMailSmd(R"({"id":60,"gem":5})"));
  GameModel::Ist().gem = 0;
  const size_t fetches = server.RequestsTo(kFetch).size();
  // This reply is authentic, but for mail 61 while 60 is held. The next one names the right mail
  // and reports failure. Neither may pay, drop the held mail or start another fetch.
  MailRecvSvr::Ist().ParseData(ClaimReply(61));
  MailRecvSvr::Ist().ParseData(R"({"res":0,"id":60,"tastws":"x"})");
  Settle();
  EXPECT_EQ(GameModel::Ist().gem, 0);
  ASSERT_TRUE(MailModel::Ist().mail);
  EXPECT_EQ(MailModel::Ist().mail->id, 60);
  EXPECT_EQ(server.RequestsTo(kFetch).size(), fetches);
}

TEST(MailGoodsTest, RewardsComeInWalletOrderThenWholeTriples) {
  testsupport::UseShippedData();
  MailModel& model = MailModel::Ist();
  EXPECT_TRUE(model.MailGoods().empty());
  // The record lists experience first, but the rewards come as gems, gold, credit and experience
  // with ids 1 to 4. The goods hold one whole triple, 5 of goods 17, and the left-over 19 is
  // ignored.
  model.mail =
      std::make_shared<MailSmd>(*ParseMailSmd(R"({"id":1,"exp":4,"cred":3,"gold":2,"gem":1,"goods":[17,5,0,19]})"));
  std::vector<std::pair<int32_t, int64_t>> got;
  for (const auto& e : model.MailGoods()) got.emplace_back(e->gvo->id, e->gvo->num);
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, int64_t>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {17, 5}}));
  engine::Scene::Reset();
}

}  // namespace
