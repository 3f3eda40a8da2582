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
#include "persistence/tracking/LogService.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(NoSecretsTest, TheLogOfEveryOperationHoldsNoKeySaltTokenOrCode) {
  testsupport::UseShippedData();
  engine::Settings::LoadDefaults();
  testsupport::TempDir save;
  engine::Files::SetPersistentDir(save.str());
  testsupport::TestGameServer server;
  server.PointGameAt();
  server.storage().PutServer({4, "srvsecret03", "四区", "enable", 1});
  TapSDKModel::Ist().loggedIn = false;  // the store login runs in this test's folder
  TapSDKModel::Ist().openId.clear();
  GameService::servers.clear();
  ConfigManager::usKey = "USKsecret01";
  ConfigManager::localKey = "LSKsecret02";
  ConfigManager::servercode = "srvsecret03";
  std::string tastws = server.server().Authenticator({"LSKsecret02", "1"});
  gameserver::EndpointRules rules;
  rules.signedFields = {"lskey"};
  server.server().AddEndpoint(
      "/tovakmir/guarded.php",
      [&](const gameserver::Request&) {
        return gameserver::Reply::Json({{"res", 1}, {"tastws", tastws}});
      },
      rules);
  std::string mkey = GameService::Sign({"LSKsecret02"});

  testsupport::LogCapture log;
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
    guarded = v && GameService::Authentic({"LSKsecret02", "1"}, v->str);
  });
  GameService::SerCfg();
  GameService::Player();
  GameService::Reg("秘名");
  GameService::UpPlayer = 1;
  GameService::Player_data();  // with its tracking record
  LogService::Ist()->Logger(51, 1, 2, "msg", "a", "b", "c", "d");
  LogService::Ist()->LoggerUser(99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                24, 25, 26, 27, 28, "");
  // The cloud copy, and a transfer whose password the server does not know.
  SaveDataModel::last_sd = "{\"vercode\":\"0000000000000000\",\"lkey\":\"LSKsecret02\"}";
  GameService::TranUpData();
  GameService::Load_data("TRKsecret05");
  ASSERT_TRUE(frames.RunUntilReal([&] {
    return links >= 1 && guarded && server.RequestsTo("/logstores/vexlog/track").size() >= 3 &&
           !GameService::Transferring() && engine::Http::Pending() == 0;
  }));
  GameService::Event_LINK_OK.Remove(t);
  // The team snapshots: uploaded, then downloaded by nickname, key, server and stope id.
  GameService::UpLoad = 1;
  GameService::UpTeam();
  GameService::UpStope();
  ASSERT_TRUE(frames.RunUntilReal([] { return engine::Http::Pending() == 0; }));
  GameService::DownTeam("秘名");
  GameService::DownTeamNew("LSKsecret02");
  GameService::DownTeamMerge("srvsecret03", "LSKsecret02");
  GameService::DownStopePlayer("1");
  ASSERT_TRUE(frames.RunUntilReal([] { return engine::Http::Pending() == 0; }));
  ASSERT_EQ(server.RequestsTo("/tovakmir/team_load_new.php").size(), 2u);

  auto session = engine::Files::ReadText(save.str() + "/store_session.json");
  ASSERT_TRUE(session);
  JsonValue s;
  std::string error;
  ASSERT_TRUE(ParseJson(*session, s, error));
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
                                      server.server().Authenticator({"LSKsecret02", "0", "0", "0"})};
  std::string all = log.All();
  for (const auto& line : server.LogLines()) all += line + "\n";
  ASSERT_GT(log.lines.size(), 10u) << all;
  for (const std::string& secret : secrets) EXPECT_EQ(all.find(secret), std::string::npos) << secret << "\n" << all;
  engine::Log::SetMinLevel(engine::LogLevel::Info);
  engine::Scene::Reset();
}

}  // namespace
