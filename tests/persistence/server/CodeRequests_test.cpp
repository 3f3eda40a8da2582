// Card codes, store gift codes, server credit and team rewards against the game server (in
// process) and against crafted replies where a reply must be wrong.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "server/Codes.h"
#include "tests/support/ServerClientTest.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using gameserver::Fault;
using testsupport::TestGameServer;

// These paths key both the crafted answers and the recorded requests, so they have to match what
// the client sends. The gift path lies outside the /tovakmir prefix that the other four share.
const std::string kCard = "/tovakmir/card.php";
const std::string kQuery = "/tovakmir/credit/credit_query.php";
const std::string kSpend = "/tovakmir/credit/credit_new.php";
const std::string kTeam = "/tovakmir/social/team_reward_new.php";
const std::string kGift = "/api/v1.0/cdk/game/submit-simple";

// Each test gets a fresh server and a started scene, then follows one pattern: clear the toasts,
// send through GameService, let the traffic settle, and read the models and toasts.
class CodeRequestsTest : public testsupport::ServerClientTest {
 protected:
  // The base fixture goes first because StartScene builds on what it sets up, including the server
  // that the tests talk to.
  void SetUp() override {
    ServerClientTest::SetUp();
    StartScene();
  }
  // Copies the message queue into a vector so that it can be compared as a whole, order included.
  // Clear msgList before a request, or toasts of earlier ones are counted too.
  static std::vector<std::string> Toasts() { return {MessageModel::msgList.begin(), MessageModel::msgList.end()}; }
  // Uses the server's own authenticator, so a crafted reply is genuine for exactly these values.
  // They go in the order in which the client checks them, with the local key first.
  std::string Auth(std::vector<std::string> values) { return server.server().Authenticator(values); }
  std::string Sha1(const std::string& text) { return SaveDataModel::Sha1EncryptCode(text); }
  // A signed gift-code reply granting the content.
  std::string GiftReply(const std::string& content, const std::string& nonce = "N0NCE") {
    // The signature covers the timestamp as decimal text, while the reply carries it as a number.
    // This string and the integer written below must therefore stay equal: the signed text is
    // "1700000123", then the nonce, then the client id.
    const std::string t = "1700000123";
    std::string out;
    JsonWriter w(out);
    w.BeginObject();
    w.Key("success");
    // The literal is appended to the string the writer builds, so it lands right behind its key as
    // a bare boolean and not as a quoted string.
    out += "true";
    w.Key("timestamp");
    w.Int(1700000123);
    w.Key("nonce_str");
    w.String(nonce);
    w.Key("sign");
    w.String(Sha1(t + nonce + TestGameServer::kStoreClientId));
    w.Key("content");
    // The reward list is written as a string, so it is JSON inside JSON. A text such as "not a
    // list" still gives a well-formed and correctly signed reply, and fails only when the inner
    // text is read.
    w.String(content);
    w.EndObject();
    return out;
  }
  // A popup that was never created or is hidden counts as 0, whatever its list holds. That lets a
  // test hide it between cases and see just what the next reply shows.
  int ShownRewards() {
    if (!Reward::ist || !Reward::ist->node()->activeSelf()) return 0;
    return static_cast<int>(Reward::ist->list.size());
  }
};

// Follows one VIP state through refused, tampered and accepted codes. The cases depend on their
// order: the first spends CARD30 on the server, and the later sum of days counts on that.
TEST_F(CodeRequestsTest, CardRepliesFromTheServerSwitchTheCardOnOnlyWhenAuthentic) {
  std::string error;
  // Issuing returns the code on success, so comparing the result with the requested code also
  // catches a failure, and the error text explains it.
  ASSERT_EQ(gameserver::IssueCardCode(server.storage(), 30, "CARD30", 0, error), "CARD30") << error;
  VipModel& vip = VipModel::Ist();
  struct Case {
    const char* code;
    Fault fault;
    const char* toast;  // nullptr: none
    bool on;
    int32_t day;
  } cases[] = {
      {"CARD30", Fault::WrongAuthenticator, nullptr, false, 0},  // tampered: spent, but not believed
      {"NOSUCHCODE", Fault::None, "无效的码", false, 0},
      {"", Fault::None, "不能为空", false, 0},
  };
  for (const Case& c : cases) {
    MessageModel::msgList.clear();
    server.SetFault(c.fault);
    GameService::Card(c.code);
    Settle();
    // A null toast stands for an empty queue. The tampered reply must stay silent, not merely
    // leave the card switched off.
    EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>()) << c.code;
    EXPECT_EQ(vip.on, c.on) << c.code;
    EXPECT_EQ(vip.day, c.day) << c.code;
  }
  server.SetFault(Fault::None);
  // The tampered reply used the code up: it is refused as used now; a fresh code works.
  MessageModel::msgList.clear();
  GameService::Card("CARD30");
  Settle();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"兑换码无效"});
  // With an empty code the server draws one of its own, 12 characters long. It is not redeemed
  // here, so its 7 days do not enter the total checked below.
  EXPECT_EQ(gameserver::IssueCardCode(server.storage(), 7, "", 0, error).size(), 12u) << "a drawn code";
  const std::string fresh = "CARD07";
  ASSERT_EQ(gameserver::IssueCardCode(server.storage(), 7, fresh, 0, error), fresh) << error;
  MessageModel::msgList.clear();
  GameService::Card(fresh);
  Settle();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"兑换成功"});
  EXPECT_TRUE(vip.on);
  // The reply carries the server's running total, not the days of one code. The client went from 0
  // straight to 37 = 30 + 7, although it never accepted the first 30.
  EXPECT_EQ(vip.day, 37) << "the tampered code's 30 days and these 7";
  const auto requests = server.RequestsTo(kCard);
  ASSERT_FALSE(requests.empty());
  const auto& f = requests.back().fields;
  EXPECT_EQ(f.at("lk"), "LK000001");
  EXPECT_EQ(f.at("k"), fresh);
  // The signature covers the local key and then the code, in that order. The count of "aid" below
  // pins that the card request goes out without an app id.
  EXPECT_EQ(f.at("mkey"), server.server().Signature({"LK000001", fresh}));
  EXPECT_EQ(f.at("server"), "default");
  EXPECT_EQ(f.count("aid"), 0u);
}

// The first three replies pair their fields with different signing mistakes or limits: 30 days
// signed as 31 fails the authenticator, 99999 is correctly signed and fails on range alone, and a
// missing day is signed as 0 and still switches nothing on.
TEST_F(CodeRequestsTest, CraftedCardRepliesThatMustChangeNothing) {
  VipModel& vip = VipModel::Ist();
  const std::string lk = "LK000001";
  struct Case {
    std::string body;
    const char* toast;
  } cases[] = {
      {R"({"res":1,"on":1,"day":30,"tastws":")" + Auth({lk, "1", "31"}) + "\"}", nullptr},  // signed for another day
      {R"({"res":1,"on":1,"day":99999,"tastws":")" + Auth({lk, "1", "99999"}) + "\"}", nullptr},  // out of range
      {R"({"res":1,"on":1,"tastws":")" + Auth({lk, "1", "0"}) + "\"}", nullptr},  // no "day"
      {R"({"res":5})", nullptr},
      {R"({"res":"1","on":1,"day":3})", nullptr},
      {R"({"res":4})", "兑换码无效"},
  };
  for (const Case& c : cases) {
    MessageModel::msgList.clear();
    server.Answer(kCard, c.body);
    // The code's text does not matter here, since the crafted answer stands in for the server's
    // lookup.
    GameService::Card("ANY");
    Settle();
    EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>()) << c.body;
    EXPECT_FALSE(vip.on) << c.body;
    EXPECT_EQ(vip.day, 0) << c.body;
  }
}

TEST_F(CodeRequestsTest, TheGiftCodeRequestIsSignedWithTimeNonceAndClientId) {
  const std::string id = TestGameServer::kStoreClientId;
  // The signed text is time, nonce and client id joined without separators, here "1700000000" +
  // "AB3CD" + id. The gift code itself is not part of it.
  const std::string sign = Sha1("1700000000AB3CD" + id);
  EXPECT_EQ(sign.size(), 40u);
  // Comparing the whole body fixes the order of the keys as well as their values. It also shows
  // that spaces, the tab and the newline around the code are stripped before sending.
  EXPECT_EQ(GameService::GiftRequest("  GIFT-1\t\n", 1700000000, "AB3CD"),
            R"({"character_id":"LK000001","timestamp":1700000000,"gift_code":"GIFT-1","client_id":")" + id +
                R"(","nonce_str":"AB3CD","sign":")" + sign + "\"}");
  // With a server code set, the player's key gets it as a prefix, "s7-LK000001". Before this line
  // the same key went out bare.
  ConfigManager::servercode = "s7";
  JsonValue v;
  std::string error;
  ASSERT_TRUE(ParseJson(GameService::GiftRequest("G", 5, "ZZZZZ"), v, error));
  EXPECT_EQ(v.Find("character_id")->str, "s7-LK000001");
  EXPECT_EQ(v.Find("sign")->str, Sha1("5ZZZZZ" + id));
}

// Runs a store code from issue to reward, then tries it again as the same player, as an unknown
// code and as a player of another server. Gems are measured against the starting balance, so the
// shipped value does not matter.
TEST_F(CodeRequestsTest, AGiftCodeOfTheStoreGrantsItsItemsOncePerPlayer) {
  std::string error;
  // The code is worth two kinds of items: 10 gems, and 2 of "yks", which arrive as goods 17. That
  // is why two toasts and two popup entries are expected below.
  ASSERT_EQ(gameserver::IssueGiftCode(server.storage(), "gem:10,yks:2", "SPRING", server.server().Now(), error),
            "SPRING")
      << error;
  // The request carries the server clock, which the service checks.
  ASSERT_TRUE(frames.RunUntilReal([] { return ServerTime::webTime; }, 15));
  GameModel& w = GameModel::Ist();
  const int64_t gems = w.gem;
  GameService::CostTaptapGift(" SPRING ");
  Settle();
  EXPECT_EQ(w.gem, gems + 10);
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 2);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"领取礼包成功！", "领取礼包成功！"}));
  EXPECT_EQ(ShownRewards(), 2);
  const auto sent = server.RequestsTo(kGift);
  ASSERT_EQ(sent.size(), 1u);
  JsonValue body;
  ASSERT_TRUE(ParseJson(sent[0].body, body, error));
  EXPECT_EQ(body.Find("gift_code")->str, "SPRING");

  // The same player again: the service's message; another player of another server may.
  MessageModel::msgList.clear();
  GameService::CostTaptapGift("SPRING");
  Settle();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"领取礼包错误！兑换码已使用"});
  EXPECT_EQ(w.gem, gems + 10);
  MessageModel::msgList.clear();
  GameService::CostTaptapGift("WINTER");
  Settle();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"领取礼包错误！兑换码不存在"});
  server.storage().PutServer({2, "s2", "二区", "enable", 1});
  // The server code becomes part of the character id, so the store now sees "s2-LK000001" as a new
  // player. The same code pays a second time, which brings the gain to 20.
  ConfigManager::servercode = "s2";
  MessageModel::msgList.clear();
  GameService::CostTaptapGift("SPRING");
  Settle();
  EXPECT_EQ(w.gem, gems + 20);
}

// Sends crafted gift replies through the normal request path and measures gems, toasts and popup
// entries together, so that a refused reward shows no sign of success either.
TEST_F(CodeRequestsTest, GiftRepliesGrantOnlyWhatTheTableNamesWithinRangeAndSigned) {
  GameModel& w = GameModel::Ist();
  GoodsModel& goods = GoodsModel::Ist();
  // The hero needs a data object before any reply arrives, because the experience reward at the
  // end is read from its level and exp.
  HeroModel::Ist().data = std::make_shared<HeroVo>(1);
  const int64_t gems = w.gem;
  // In the third case the quoted "8" ends the list: the 7 before it is granted and the 9 after it
  // is not, so the gain is 7 and not 16. In the second case 0, -4 and 1000001 all fall outside the
  // accepted range.
  struct Case {
    std::string body;
    int64_t gems;  // gained
    int toasts;
    int popup;  // entries shown; 0: no popup
  } cases[] = {
      {GiftReply(R"([{"name":"gold","number":5},{"name":"vip","number":1}])"), 0, 0, 0},
      {GiftReply(R"([{"name":"gem","number":0},{"name":"gem","number":-4},{"name":"gem","number":1000001}])"), 0, 0, 0},
      {GiftReply(R"([{"name":"gem","number":7},{"name":"gem","number":"8"},{"name":"gem","number":9}])"), 7, 1, 1},
      {R"({"success":true,"timestamp":1700000123,"nonce_str":"N0NCE","sign":"0000","content":"[{\"name\":\"gem\",\"number\":5}]"})",
       0, 0, 0},
      {R"({"success":false,"message":"x","content":"[{\"name\":\"gem\",\"number\":5}]"})", 0, 0, 0},
      {GiftReply("not a list"), 0, 0, 0},
  };
  for (const Case& c : cases) {
    MessageModel::msgList.clear();
    // The popup survives from one case to the next, so it is hidden first. Otherwise a case that
    // grants nothing would still report the previous entries.
    if (Reward::ist) Reward::ist->node()->SetActive(false);
    server.Answer(kGift, c.body);
    GameService::CostTaptapGift("ANY");
    Settle();
    EXPECT_EQ(w.gem - gems, c.gems) << c.body;
    EXPECT_EQ(static_cast<int>(Toasts().size()), c.toasts) << c.body;
    EXPECT_EQ(ShownRewards(), c.popup) << c.body;
    // Puts the balance back so that each case is measured from the same start.
    w.gem = gems;
  }
  // Experience comes as hundreds of millions; the vouchers as their goods.
  const int64_t exp = HeroModel::Ist().data->exp;
  const int32_t level = HeroModel::Ist().data->level;
  // One unit of "exp" is 100,000,000 points, so 3 become 300000000 under reward id 4. Two of
  // "voucher-648" become 2 of goods 907.
  server.Answer(kGift, GiftReply(R"([{"name":"exp","number":3},{"name":"voucher-648","number":2}])"));
  GameService::CostTaptapGift("ANY");
  Settle();
  ASSERT_EQ(ShownRewards(), 2);
  EXPECT_EQ(Reward::ist->list[0]->gvo->id, 4);
  EXPECT_EQ(Reward::ist->list[0]->gvo->num, 300000000);
  // Points may be used up by a level gain, which can leave exp lower than before. A rise in either
  // value therefore counts as received.
  EXPECT_TRUE(HeroModel::Ist().data->level > level || HeroModel::Ist().data->exp > exp);
  EXPECT_EQ(goods.GetNum(907), 2);
}

// Follows balances on both sides at once. The server books a spending even when its reply is
// tampered, so client and server drift apart until the next authentic reply.
TEST_F(CodeRequestsTest, CreditIsQueriedAndSpentOnlyOnAuthenticReplies) {
  std::string error;
  ASSERT_TRUE(gameserver::GrantCredit(server.storage(), "default", "LK000001", "dungeon", 50, error)) << error;
  ASSERT_TRUE(gameserver::GrantCredit(server.storage(), "default", "LK000001", "stope", 9, error)) << error;
  ASSERT_TRUE(gameserver::GrantCredit(server.storage(), "default", "LK000001", "adv", 4, error)) << error;
  GameModel& w = GameModel::Ist();
  std::vector<std::pair<std::string, int32_t>> credited;
  // The handler records the credit type with the number passed along: 0 after a query, the shop id
  // after a spending. It writes to a local vector by reference, so it has to be removed before the
  // test returns.
  EventToken t =
      GameModel::event_updateCredit.Add([&](std::string type, int32_t n) { credited.emplace_back(type, n); });
  server.SetFault(Fault::WrongAuthenticator);
  GameService::CreditQuery();
  Settle();
  EXPECT_EQ(w.dungeon_credit, 0);
  server.SetFault(Fault::None);
  GameService::CreditQuery();
  Settle();
  EXPECT_EQ(std::tie(w.dungeon_credit, w.adv_credit, w.stope_credit), std::make_tuple(50, 4, 9));
  // These are the notices of the second query alone. The tampered first one raised none, or the
  // list would be longer.
  EXPECT_EQ(credited, (std::vector<std::pair<std::string, int32_t>>{{"dungeon", 0}, {"adv", 0}, {"stope", 0}}));

  // Spending: only the wallet's check sends; a tampered reply leaves the balance as it was.
  credited.clear();
  // 51 exceeds the 50 held, and "adv" is refused although 4 are held. Neither call reaches the
  // server, as the count of two spending requests below confirms.
  EXPECT_FALSE(w.CostCredit(51, "dungeon", 3));
  EXPECT_FALSE(w.CostCredit(1, "adv", 3));
  server.SetFault(Fault::WrongAuthenticator);
  // True means that the request was sent, not that the credit was spent. The server goes from 50
  // to 30 here while the client still shows 50.
  EXPECT_TRUE(w.CostCredit(20, "dungeon", 3));
  Settle();
  EXPECT_EQ(w.dungeon_credit, 50);
  server.SetFault(Fault::None);
  EXPECT_TRUE(w.CostCredit(20, "dungeon", 4));
  Settle();
  // The authentic reply brings the server's own balance: 50 - 20 - 20 = 10. A client that merely
  // subtracted would stand at 30.
  EXPECT_EQ(w.dungeon_credit, 10) << "the tampered spending happened on the server";
  EXPECT_EQ(credited, (std::vector<std::pair<std::string, int32_t>>{{"dungeon", 4}}));
  EXPECT_EQ(server.RequestsTo(kSpend).size(), 2u);
  const auto spends = server.RequestsTo(kSpend);
  const auto& f = spends.back().fields;
  EXPECT_EQ(f.at("n"), "20");
  EXPECT_EQ(f.at("t"), "dungeon");
  EXPECT_EQ(f.at("mkey"), server.server().Signature({"4"}));
  // Calling the service directly skips the local check. The server holds 10 and refuses 11, but
  // the 9 "stope" are all there and go down to 0.
  GameService::CostCredit(11, "dungeon", 4);  // past the wallet's check: the server refuses
  GameService::CostCredit(9, "stope", 6);
  Settle();
  EXPECT_EQ(std::tie(w.dungeon_credit, w.stope_credit), std::make_tuple(10, 0));
  GameModel::event_updateCredit.Remove(t);
}

TEST_F(CodeRequestsTest, CraftedCreditRepliesApplyOnlyTheAuthenticatedValues) {
  GameModel& w = GameModel::Ist();
  const std::string lk = "LK000001";
  // Without "adv" and "stope": both 0 once the authenticator over dungeon and 0 matches.
  w.adv_credit = w.stope_credit = 5;
  server.Answer(kQuery, R"({"res":1,"dungeon":12,"tastws":")" + Auth({lk, "12", "0"}) + "\"}");
  GameService::CreditQuery();
  Settle();
  EXPECT_EQ(std::tie(w.dungeon_credit, w.adv_credit, w.stope_credit), std::make_tuple(12, 0, 0));
  // The authenticator is right for -3, so the refusal can come from the sign of the value alone.
  server.Answer(kQuery, R"({"res":1,"dungeon":-3,"tastws":")" + Auth({lk, "-3", "0"}) + "\"}");
  GameService::CreditQuery();
  Settle();
  EXPECT_EQ(w.dungeon_credit, 12) << "a negative balance is not applied";

  // Spending with both balances and one authenticator: only the one it is over applies.
  server.Answer(kSpend, R"({"res":1,"n":1,"shopid":2,"dungeon":7,"stope":3,"tastws":")" + Auth({lk, "3"}) + "\"}");
  GameService::CostCredit(1, "dungeon", 2);
  Settle();
  EXPECT_EQ(std::tie(w.dungeon_credit, w.stope_credit), std::make_tuple(12, 3));
  server.Answer(kSpend, R"({"res":1,"shopid":2,"dungeon":7,"tastws":")" + Auth({lk, "7"}) + "\"}");
  GameService::CostCredit(1, "dungeon", 2);
  Settle();
  EXPECT_EQ(w.dungeon_credit, 12) << "a reply without \"n\" applies nothing";
}

TEST_F(CodeRequestsTest, TeamRewardsComeInWholeTriples) {
  std::string error;
  // The list is read three integers at a time: goods id, count and a third value. This one holds
  // two rewards, 3 of goods 17 and 1 of goods 903.
  ASSERT_TRUE(gameserver::GrantTeamReward(server.storage(), "default", "LK000001", "[17,3,0,903,1,0]", 0, error))
      << error;
  const engine::HttpFields form = {
      {"lk", "LK000001"}, {"mkey", GameService::Sign({"LK000001"})}, {"server", "default"}};
  // TeamRewardPost returns a callable, and the trailing parentheses are what sends the request.
  // The form can be reused for each call because it holds nothing tied to a single claim.
  GameService::TeamRewardPost(form)();
  Settle();
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 3);
  EXPECT_EQ(GoodsModel::Ist().GetNum(903), 1);
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "领取成功!");
  GameService::TeamRewardPost(form)();  // claimed once
  Settle();
  EXPECT_EQ(GoodsModel::Ist().GetNum(17), 3);

  // In the first case 17 comes twice, so 2 + 1 = 3 are gained. Counts of 0 and -2, a list shorter
  // than a triple, a result of 0 and an object in place of the list gain nothing.
  struct Case {
    const char* body;
    int32_t gained;  // of goods 17
  } cases[] = {
      {R"({"res":1,"reward":[17,2,0,17,1,5,9]})", 3},  // the seventh integer is ignored
      {R"({"res":1,"reward":[17,0,0,17,-2,0]})", 0},  {R"({"res":1,"reward":[17,2]})", 0},
      {R"({"res":0,"reward":[17,2,0]})", 0},          {R"({"res":1,"reward":{"a":1}})", 0},
  };
  for (const Case& c : cases) {
    // Goods add up over the cases, so the count is taken anew before each request and the
    // difference compared.
    const int32_t before = GoodsModel::Ist().GetNum(17);
    server.Answer(kTeam, c.body);
    GameService::TeamRewardPost(form)();
    Settle();
    EXPECT_EQ(GoodsModel::Ist().GetNum(17) - before, c.gained) << c.body;
  }
}

}  // namespace
