// Every operation of the online services runs once with the developer log captured; no key,
// salt, token, code, signature or authenticator may show in it, nor in the server's log.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigManager.h"
#include "persistence/login/TapSDKModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "persistence/server/Mail.h"
#include "persistence/tracking/LogService.h"
#include "server/Codes.h"
#include "server/Mail.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds one scene against an in-process game server, drives requests through GameService,
// LogService and MailSvr while the log is captured, then searches that text and the server's own
// lines for a list of secret strings. The work runs in stages, each closed by a RunUntilReal wait,
// so replies arrive before the next stage changes keys or reads results. Keys and codes are
// distinctive literals such as "LSKsecret02", which a plain substring search can find, while
// signatures and authenticators are recomputed at the end from the same inputs. Assertions between
// the stages prove that requests really ran, since a silent log would otherwise pass.
TEST(NoSecretsTest, TheLogOfEveryOperationHoldsNoKeySaltTokenOrCode) {
  testsupport::UseShippedData();
  engine::Settings::LoadDefaults();
  testsupport::TempDir save;
  // Must be set before BuildScene: the session file read near the end is looked up under this
  // folder.
  engine::Files::SetPersistentDir(save.str());
  testsupport::TestGameServer server;
  server.PointGameAt();
  server.storage().PutServer({4, "srvsecret03", "四区", "enable", 1});
  TapSDKModel::Ist().loggedIn = false;  // the store login runs in this test's folder
  TapSDKModel::Ist().openId.clear();
  // An empty server list and an empty openId make the first wait false at the start; values left
  // by an earlier test in the same process would satisfy it at once.
  GameService::servers.clear();
  ConfigManager::usKey = "USKsecret01";
  ConfigManager::localKey = "LSKsecret02";
  ConfigManager::servercode = "srvsecret03";
  // Taken over the key and "1", the "res" of the guarded reply; the callback of the "Guarded"
  // request checks the same two values with Authentic.
  std::string tastws = server.server().Authenticator({"LSKsecret02", "1"});
  gameserver::EndpointRules rules;
  // Names lskey as the signed field; mkey below is the signature over that one value, so the
  // request carries a matching pair.
  rules.signedFields = {"lskey"};
  server.server().AddEndpoint(
      "/tovakmir/guarded.php",
      [&](const gameserver::Request&) {
        return gameserver::Reply::Json({{"res", 1}, {"tastws", tastws}});
      },
      rules);
  std::string mkey = GameService::Sign({"LSKsecret02"});

  testsupport::LogCapture log;
  // Debug admits the most detailed lines, where a leak could hide from an Info-level capture. The
  // level is process-wide and is put back at the end.
  engine::Log::SetMinLevel(engine::LogLevel::Debug);
  testsupport::FrameDriver frames;
  Main::BuildScene(true);  // server list, store login, tracking
  ASSERT_TRUE(frames.RunUntilReal([] { return !GameService::servers.empty() && !TapSDKModel::Ist().openId.empty(); }));
  int links = 0;
  EventToken t = GameService::Event_LINK_OK.Add([&] { ++links; });
  GameService::Ser();
  bool guarded = false;
  GameService::Send("Guarded", "/guarded.php", {{"lskey", "LSKsecret02"}, {"mkey", mkey}}, [&](const JsonValue& r) {
    const JsonValue* v = r.Find("tastws");
    // A reply without "tastws" leaves guarded false instead of dereferencing null, and the wait
    // below then times out.
    guarded = v && GameService::Authentic({"LSKsecret02", "1"}, v->str);
  });
  GameService::SerCfg();
  GameService::Player();
  GameService::Reg("秘名");
  // Player_data sends nothing while this switch is 0.
  GameService::UpPlayer = 1;
  GameService::Player_data();  // with its tracking record
  LogService::Ist()->Logger(51, 1, 2, "msg", "a", "b", "c", "d");
  LogService::Ist()->LoggerUser(99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                24, 25, 26, 27, 28, "");
  // The cloud copy, and a transfer whose password the server does not know.
  SaveDataModel::last_sd = "{\"vercode\":\"0000000000000000\",\"lkey\":\"LSKsecret02\"}";
  GameService::TranUpData();
  GameService::Load_data("TRKsecret05");
  // Codes, credit and team rewards; the card code is known to the server.
  std::string issue;
  // On success the issued code itself comes back; on failure the reason is in issue. The claim
  // below needs the code to exist, hence ASSERT.
  ASSERT_EQ(gameserver::IssueCardCode(server.storage(), 3, "CODEsecret06", 0, issue), "CODEsecret06") << issue;
  ASSERT_EQ(gameserver::IssueGiftCode(server.storage(), "gem:1", "GIFTsecret07", 0, issue), "GIFTsecret07") << issue;
  GameService::Card("CODEsecret06");
  GameService::CostTaptapGift("GIFTsecret07");
  GameService::CreditQuery();
  GameService::CostCredit(1, "dungeon", 8);
  // TeamRewardPost returns a callable; the trailing parentheses are what run it.
  GameService::TeamRewardPost({{"lk", "LSKsecret02"}, {"mkey", mkey}, {"server", "srvsecret03"}})();
  // An empty request queue alone would not show that anything was ever sent, so the wait also asks
  // for the link event, the verified guarded reply, at least three tracking posts and exactly one
  // gift code submission.
  ASSERT_TRUE(frames.RunUntilReal([&] {
    return links >= 1 && guarded && server.RequestsTo("/logstores/vexlog/track").size() >= 3 &&
           !GameService::Transferring() && engine::Http::Pending() == 0 &&
           server.RequestsTo("/api/v1.0/cdk/game/submit-simple").size() == 1;
  }));
  GameService::Event_LINK_OK.Remove(t);
  // The game's keys as a game that is entered holds them.
  ConfigManager::usKey = "USKsecret01";
  // Must equal the "to" of the mail below, and the server code after it the mail's "server", or
  // the player would not find the mail.
  ConfigManager::localKey = "LSKsecret02";
  ConfigManager::servercode = "srvsecret03";
  // The reports and a mail fetched, claimed and paid.
  GameService::Adv_login(2, 1, 0, "1.5");
  GameService::Report("某人");
  GameService::Logger(1, 2, "msg");
  server.storage().TouchPlayer("srvsecret03", "LSKsecret02", "USKsecret01");
  std::string mailError;
  // An id of 0 means failure, with the reason in mailError. The id is also kept for the two mail
  // authenticators in the list of secrets.
  const int64_t mailId = gameserver::SendMail(
      server.storage(), R"({"to":"LSKsecret02","server":"srvsecret03","title":"t","content":"c","gem":5})",
      server.server().Now(), mailError);
  ASSERT_NE(mailId, 0) << mailError;
  MailSvr::Ist().Post();
  ASSERT_TRUE(frames.RunUntilReal(
      [&] { return server.RequestsTo("/tovakmir/mail/mail_svr.php").size() >= 2 && engine::Http::Pending() == 0; }));
  // A claim time in storage shows that the claim was honoured, not merely requested.
  EXPECT_GT(server.storage().Mails("srvsecret03", "LSKsecret02").at(0).claimedAt, 0);
  // The team snapshots: uploaded, then downloaded by nickname, key, server and stope id.
  GameService::UpLoad = 1;
  GameService::UpTeam();
  GameService::UpStope();
  // The uploads finish first, so the downloads below can find what they stored.
  ASSERT_TRUE(frames.RunUntilReal([] { return engine::Http::Pending() == 0; }));
  GameService::DownTeam("秘名");
  GameService::DownTeamNew("LSKsecret02");
  GameService::DownTeamMerge("srvsecret03", "LSKsecret02");
  GameService::DownStopePlayer("1");
  ASSERT_TRUE(frames.RunUntilReal([] { return engine::Http::Pending() == 0; }));
  ASSERT_EQ(server.RequestsTo("/tovakmir/team_load_new.php").size(), 2u);

  // The login's token and key id are not known to the test beforehand, so they are read from the
  // session file.
  auto session = engine::Files::ReadText(save.str() + "/store_session.json");
  ASSERT_TRUE(session);
  JsonValue s;
  std::string error;
  ASSERT_TRUE(ParseJson(*session, s, error));
  // The authenticators repeat what individual replies were signed with. The "3" in one of them is
  // the amount given to IssueCardCode; the longer mail text joins id, title, content, an empty
  // list and gems, so id 12 gives "12tc[]5".
  std::vector<std::string> secrets = {"USKsecret01",
                                      "LSKsecret02",
                                      "srvsecret03",
                                      "TRKsecret05",
                                      mkey,
                                      tastws,
                                      testsupport::TestGameServer::kRequestSalt,
                                      testsupport::TestGameServer::kReplySalt,
                                      testsupport::TestGameServer::kPkCode,
                                      s.Find("token")->str,
                                      s.Find("kid")->str,
                                      GameService::Sign({GameService::AppId(), "LSKsecret02"}),
                                      server.server().Authenticator({"LSKsecret02", "0", "0", "0"}),
                                      "CODEsecret06",
                                      "GIFTsecret07",
                                      server.server().Authenticator({"LSKsecret02", "1", "3"}),
                                      server.server().Authenticator({"LSKsecret02", std::to_string(mailId) + "tc[]5"}),
                                      server.server().Authenticator({"LSKsecret02", std::to_string(mailId)})};
  std::string all = log.All();
  for (const auto& line : server.LogLines()) all += line + "\n";
  // Guards against a capture that recorded next to nothing, in which no secret could be found.
  ASSERT_GT(log.lines.size(), 10u) << all;
  // EXPECT rather than ASSERT, so one run reports every secret that shows.
  for (const std::string& secret : secrets) EXPECT_EQ(all.find(secret), std::string::npos) << secret << "\n" << all;
  engine::Log::SetMinLevel(engine::LogLevel::Info);
  engine::Scene::Reset();
}

}  // namespace
