// Captures seeds of the reply fuzz targets from the game server's own replies: the server
// answers in this process, with the targets' settings (ReplySettings.h), the requests the
// client's real operations make, and each reply is written to CORPUS/reply_<shape>/server_reply.
// Another player uploads its team and stope snapshots first; the operator's mail, card code,
// gift code, credit and team reward are issued through the server's own functions.
// usage: capture_reply_seeds CORPUS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "persistence/server/Mail.h"
#include "server/Codes.h"
#include "server/GameServer.h"
#include "server/Mail.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ReplySettings.h"
#include "tests/persistence/save/SaveCheck.h"

namespace {

// Points at the GameServer local to main and does not own it. `Answer` and `Be` use it without a
// null check, so it must be set before any request or change of player.
gameserver::GameServer* server = nullptr;
std::map<std::string, std::vector<engine::HttpResponse>> replies;  // by path, since its last seed

// Stands in for the network: turns the client's request into a server request, calls the server
// directly and hands back its reply. Only parameters in the body become fields; a query string
// stays in `target`. Refused replies are recorded too, and `Keep` sorts them out.
std::optional<engine::HttpResponse> Answer(const std::string& method, const std::string& url, const std::string& body) {
  const size_t host = url.find("://");
  // Skips the scheme, so that the slash found is the one after the host: with "http" the "://" is
  // at 4 and the search starts at 7.
  const size_t at = url.find('/', host == std::string::npos ? 0 : host + 3);
  gameserver::Request in;
  in.method = method;
  in.target = at == std::string::npos ? "/" : url.substr(at);
  // Without a '?' find gives npos, and substr then returns the whole target.
  in.path = in.target.substr(0, in.target.find('?'));
  in.body = body;
  std::multimap<std::string, std::string> params;
  gameserver::ParseForm(body, params);
  for (auto& [k, v] : params) in.fields.emplace(k, v);
  gameserver::Reply out = server->Answer(in);
  engine::HttpResponse r;
  r.transportOk = true;
  r.status = out.status;
  // Compact output matters, since `Keep` recognises a refusal by its exact first characters. The
  // replace handler turns invalid UTF-8 into a replacement character, where the default would
  // throw.
  r.body = out.json ? out.json->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) : out.text;
  replies[in.path].push_back(r);
  return r;
}

// Reports what failed; the exit status.
int Fail(const std::string& what, const std::string& error) {
  std::fprintf(stderr, "capture_reply_seeds: %s: %s\n", what.c_str(), error.c_str());
  return 1;
}

// Writes the first reply to the path since its last seed as the seed of the shape; false when
// there is none or the server refused the request.
bool Keep(const std::filesystem::path& corpus, const std::string& shape, const std::string& path) {
  // Takes the replies out and forgets the path, so the next seed from the same path starts afresh.
  // The team_load_new and team_merge shapes share one path and would otherwise both get the first
  // reply.
  std::vector<engine::HttpResponse> sent = std::move(replies[path]);
  replies.erase(path);
  if (sent.empty()) {
    Fail(shape, "no request to " + path);
    return false;
  }
  const engine::HttpResponse& r = sent.front();
  // The server can refuse with status 200, so the body is tested as well. rfind at position 0
  // matches only a prefix; a "res" of 0 further inside does not count.
  if (r.status != 200 || r.body.empty() || r.body == "error" || r.body.rfind("{\"res\":0", 0) == 0) {
    Fail(shape, "the server refused the request (status " + std::to_string(r.status) + ")");
    return false;
  }
  const std::filesystem::path dir = corpus / ("reply_" + shape);
  std::filesystem::create_directories(dir);
  // Binary mode and no added newline keep the seed byte for byte what the client received. An
  // earlier seed of the same shape is overwritten.
  std::ofstream(dir / "server_reply", std::ios::binary) << r.body;
  std::printf("reply_%s/server_reply: %zu bytes\n", shape.c_str(), r.body.size());
  return true;
}

// Steps the scene while requests are pending, including those that a reply's handler starts. It
// gives up silently after 64 frames; `Keep` then reports the reply that never came.
void Settle() {
  for (int i = 0; i < 64 && engine::Http::Pending() > 0; ++i) engine::Scene::Current().Step(1.0f / 60);
}

// Switches the client to another player and registers the nickname on the server in the same step,
// since DownTeam later asks for a player by name. The database must be open.
void Be(const std::string& uskey, const std::string& lskey, const std::string& name) {
  ConfigManager::usKey = uskey;
  ConfigManager::localKey = lskey;
  ConfigManager::nickname = name;
  server->storage().SetNickname("default", lskey, uskey, name);
}

}  // namespace

// Failures in the setup end the run at once with 1, wrong usage gives 2, and a seed that cannot be
// captured is only noted so that the others are still tried.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: capture_reply_seeds CORPUS_DIR\n");
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  fuzzsupport::UsePrivateFolders("capture");
  replysettings::Apply();
  // Set after Apply, which reloads the defaults first. The hosts only need a value, because
  // `Answer` ignores that part of the URL.
  engine::Settings::Set("gameServer.host", "http://127.0.0.1:9");
  engine::Settings::Set("store.giftHost", "http://127.0.0.1:9");
  engine::Settings::Set("timeHost", "http://127.0.0.1:9");

  gameserver::GameServer::SetLogSink([](const std::string&) {});
  gameserver::ServerConfig config;
  // Lies in the private folder chosen above, so the database is removed with it at exit.
  config.dataDir = engine::Files::PersistentDir() + "/server";
  // Both sides must hold the same id, salts and codes, or they would not accept each other's
  // signatures. The last two are read back from the client's settings, so Apply has to come first.
  config.appId = std::to_string(replysettings::kAppId);
  config.requestSalt = replysettings::kRequestSalt;
  config.replySalt = replysettings::kReplySalt;
  config.pkCode = SaveDataModel::PkCode();
  config.storeClientId = engine::Settings::String("store.clientId");
  std::filesystem::create_directories(config.dataDir);
  gameserver::GameServer game(config);
  server = &game;
  std::string error;
  if (!game.storage().Open(config.dataDir + "/server.sqlite3", error)) return Fail("the database", error);
  // Installed once the database is open and before the scene is built, so requests made while it
  // starts are already answered here.
  engine::Http::SetResponder(&Answer);

  ConfigData::LoadConfig();
  Main::BuildScene(false);
  ServerTime::GetTime();  // the store refuses a gift request whose time is far from its own
  Settle();
  if (!ServerTime::webTime) return Fail("the server time", "no answer");
  if (!savecheck::LoadLeavesModelsOnFailure(savecheck::Reseal(fuzzsupport::ReadFixture("saves/midgame.json"))))
    return Fail("the mid-game fixture", "does not load");
  GameService::UpLoad = 1;
  GameService::UpPlayer = 1;

  // The other player: its snapshots and statistics.
  Be("USK00002", replysettings::kOtherKey, "对手");
  // The uploads come from the same loaded game; only the keys and the name differ between the two
  // players.
  GameService::UpTeam();
  GameService::UpStope();
  GameService::Player_data();
  // The replies must be in before the id is read from them and before the keys change to the other
  // player.
  Settle();
  std::string tid;
  JsonValue up;
  // Indexing creates an empty list when no upload was sent, which the empty check below covers.
  const auto& stopeUp = replies["/tovakmir/social/stope_up.php"];
  // Only a string "tid" is taken. A missing or numeric one leaves `tid` empty and ends the run,
  // because the stope download needs it.
  if (!stopeUp.empty() && ParseJson(stopeUp.front().body, up, error) && up.IsObject())
    if (const JsonValue* t = up.Find("tid"); t && t->kind == JsonValue::Kind::String) tid = t->str;
  if (tid.empty()) return Fail("the stope upload", "no \"tid\"");

  // This player.
  Be("USK00001", replysettings::kLocalKey, "勇者");
  GameService::Player_data();
  Settle();
  const int64_t now = game.Now();
  // `&=` does not short-circuit, so each later Keep still runs after one has failed.
  bool ok = true;
  GameService::DownTeam("对手");
  Settle();
  ok &= Keep(corpus, "team_load", "/tovakmir/team_load.php");
  GameService::DownTeamNew(replysettings::kOtherKey);
  Settle();
  ok &= Keep(corpus, "team_load_new", "/tovakmir/team_load_new.php");
  GameService::DownTeamMerge("default", replysettings::kOtherKey);
  Settle();
  ok &= Keep(corpus, "team_merge", "/tovakmir/team_load_new.php");
  GameService::DownStopePlayer(tid);
  Settle();
  ok &= Keep(corpus, "stope_load", "/tovakmir/social/stope_load.php");

  // A mail fetched and claimed (the claim follows an authentic fetch).
  if (gameserver::SendMail(game.storage(),
                           R"({"to":"LSK00001","server":"default","title":"补偿","content":"维护补偿",)"
                           R"("gem":500,"gold":100,"exp":20,"goods":[17,3,0,903,1,0]})",
                           now, error) <= 0)
    return Fail("the mail", error);
  GameService::SendMsg(MailSvr::Ist());
  // One call covers both replies: the claim goes out while the fetched mail is handled, and the
  // loop goes on while anything is pending.
  Settle();
  ok &= Keep(corpus, "mail_svr", "/tovakmir/mail/mail_svr.php");
  ok &= Keep(corpus, "mail_recv_svr", "/tovakmir/mail/mail_recv_svr.php");

  // An empty result means the code was not issued. The text is fixed so that it equals the one the
  // card target's request sends; the gift code below works the same way.
  if (gameserver::IssueCardCode(game.storage(), 30, "CARD0001", now, error).empty())
    return Fail("the card code", error);
  GameService::Card("CARD0001");
  Settle();
  ok &= Keep(corpus, "card", "/tovakmir/card.php");

  if (gameserver::IssueGiftCode(game.storage(), "gem:5,yks:2,voucher-128:1", "GIFT0001", now, error).empty())
    return Fail("the gift code", error);
  GameService::CostTaptapGift("GIFT0001");
  Settle();
  ok &= Keep(corpus, "gift", "/api/v1.0/cdk/game/submit-simple");

  for (auto [type, n] : {std::pair{"dungeon", 12}, std::pair{"adv", 4}, std::pair{"stope", 3}})
    if (!gameserver::GrantCredit(game.storage(), "default", replysettings::kLocalKey, type, n, error))
      return Fail("the credit", error);
  // Asked before anything is spent, so this seed holds the balances as granted.
  GameService::CreditQuery();
  Settle();
  ok &= Keep(corpus, "credit_query", "/tovakmir/credit/credit_query.php");
  GameService::CostCredit(10, "dungeon", 3);
  Settle();
  ok &= Keep(corpus, "credit_new", "/tovakmir/credit/credit_new.php");

  if (!gameserver::GrantTeamReward(game.storage(), "default", replysettings::kLocalKey, "[17,2,0,903,1,0]", now, error))
    return Fail("the team reward", error);
  const std::string& lk = ConfigManager::localKey;
  // TeamRewardPost returns a callable, and the trailing parentheses send the request. The
  // signature covers the same key that goes out as "lk".
  GameService::TeamRewardPost({{"lk", lk}, {"mkey", GameService::Sign({lk})}, {"server", "default"}})();
  Settle();
  ok &= Keep(corpus, "team_reward_new", "/tovakmir/social/team_reward_new.php");

  GameService::Ranking_list();
  Settle();
  ok &= Keep(corpus, "ranking", "/tovakmir/loadjson/ranking_list_default.json");

  // `Answer` reaches `game` through `server`, so it is unhooked before the scene is torn down and
  // before `game` ends with main.
  engine::Http::SetResponder(nullptr);
  engine::Scene::Reset();
  // Returns 0 only when all seeds were kept; those already written stay in the corpus after a
  // failure.
  return ok ? 0 : 1;
}
