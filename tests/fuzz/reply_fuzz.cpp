// libFuzzer target of one game-server reply shape, driven through the client's own operation:
// the request is answered in the process with the input as the reply text (IDLERPG_REPLY names
// the shape: the path whose reply it is). Each input is answered as it stands and, for the
// shapes with an authenticator, once more with the right "tastws" appended, so that the guarded
// part is reached too. A crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Http.h"
#include "engine/Settings.h"
#include "framework/core/Main.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "liveops/gifts/GboxModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "persistence/server/Mail.h"
#include "persistence/server/OtherPlayerModel.h"
#include "persistence/server/PlayerRequests.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/persistence/save/SaveCheck.h"

namespace {

const std::string kShape = IDLERPG_REPLY;
const std::string kName = "勇者";
const std::string kCopyPath = "copies/fuzz.json";

constexpr int32_t kMailId = 7;
std::string reply;  // the text the shape's request is answered with
// The game in play, loaded once: what one input changes stays for the next (a name taken makes
// the next naming a rename, which costs gems until there are none).
std::string midgame;

bool Is(const char* shape) { return kShape == shape; }

// The path a shape's request goes to, where it is not "/<shape>.php".
std::string ShapePath() {
  if (Is("team_merge")) return "/team_load_new.php";
  if (Is("stope_load") || Is("team_reward_new")) return "/social/" + kShape + ".php";
  if (Is("mail_svr") || Is("mail_recv_svr")) return "/mail/" + kShape + ".php";
  if (Is("credit_query") || Is("credit_new")) return "/credit/" + kShape + ".php";
  if (Is("gift")) return "/api/v1.0/cdk/game/submit-simple";
  if (Is("ranking")) return "/loadjson/ranking_list_default.json";
  return "/" + kShape + ".php";
}

// The shapes whose reply may change the game without an authenticator.
bool Unguarded() { return Is("team_reward_new") || Is("ranking"); }

std::string ReplyAuthenticator(const std::string& values) {
  return SaveDataModel::Encrypt(values + engine::Settings::String("gameServer.replySalt"));
}

// The decimal text of the last integer member under key, as the handler reads it.
std::string LastInt(const JsonValue& obj, std::string_view key) {
  const JsonValue* v = obj.Find(key);
  if (!v) return "0";
  if (v->kind == JsonValue::Kind::Int) return std::to_string(v->i);
  if (v->kind == JsonValue::Kind::UInt) return std::to_string(v->u);
  return "0";
}

// The authenticator the client computes for the reply (empty when the shape has none or the
// text is no object).
std::string Expected(std::string_view t, const std::string& ts) {
  JsonValue obj;
  std::string error;
  if (!ParseJson(t, obj, error) || !obj.IsObject()) return {};
  std::string values;
  if (Is("player")) {
    values = ConfigManager::localKey + LastInt(obj, "on") + LastInt(obj, "day") + LastInt(obj, "advnum");
  } else if (Is("reg")) {
    values = ConfigManager::localKey + kName + ts;
  } else if (Is("server_config")) {
    const JsonValue* gb = obj.Find("gb");
    const JsonValue* vr = obj.Find("vr");
    if (!gb || !vr) return {};
    try {
      values = SignedText(*gb) + SignedText(*vr);
    } catch (const ReplyFault&) {
      return {};
    }
  } else {
    return {};
  }
  return ReplyAuthenticator(values);
}

// The reply with that authenticator appended (the last "tastws" is the one read); empty when
// there is none.
std::string Authenticated(const std::string& text, const std::string& tastws) {
  std::string_view t = fuzzsupport::Trimmed(text);
  if (tastws.empty() || t.size() < 2) return {};
  std::string out(t.substr(0, t.size() - 1));
  if (fuzzsupport::Trimmed(out).back() != '{') out += ',';
  return out + "\"tastws\":\"" + tastws + "\"}";
}

std::optional<engine::HttpResponse> Answer(const std::string& method, const std::string& url, const std::string&) {
  engine::HttpResponse r;
  r.transportOk = true;
  r.status = 200;
  const bool copy =
      url.size() >= kCopyPath.size() && url.compare(url.size() - kCopyPath.size(), kCopyPath.size(), kCopyPath) == 0;
  if (Is("copy")) {
    // The transfer names the copy; the copy is the input.
    r.body =
        copy ? reply
             : (url.find("/load_data.php") != std::string::npos ? "{\"res\":1,\"vs\":\"" + kCopyPath + "\"}" : "{}");
  } else {
    r.body = url.find(ShapePath()) != std::string::npos ? reply : "{}";
  }
  return r;
}

// What only an authentic reply may change: the name (a rename also costs gems), the
// advert-free card, the voucher shop and the activities; the wallet, the bag and the rest of
// the game's saved state; the other players' caches; the mail paid.
std::string Guarded() {
  const VipModel& vip = VipModel::Ist();
  std::string out = ConfigManager::nickname + "|" + std::to_string(vip.on) + "," + std::to_string(vip.day) + "," +
                    std::to_string(vip.advnum) + "|";
  for (const auto& vo : vip.vdShopList) out += std::to_string(reinterpret_cast<uintptr_t>(vo.get())) + ",";
  for (const auto& vo : GboxModel::Ist().activityList)
    out += std::to_string(reinterpret_cast<uintptr_t>(vo.get())) + ",";
  const GameModel& game = GameModel::Ist();
  for (int64_t v : {game.gem, game.gold, game.credit, game.voucher, game.luckbox_credit,
                    static_cast<int64_t>(game.dungeon_credit), static_cast<int64_t>(game.adv_credit),
                    static_cast<int64_t>(game.stope_credit), static_cast<int64_t>(game.stone)})
    out += "|" + std::to_string(v);
  for (const auto& vo : GoodsModel::Ist().list) out += "," + std::to_string(vo->id) + "x" + std::to_string(vo->num);
  out += "|";
  const OtherPlayerModel& others = OtherPlayerModel::Ist();
  for (const auto& [key, vo] : others.opDic)
    out += key + "=" + std::to_string(reinterpret_cast<uintptr_t>(vo.get())) + ",";
  for (const auto& [key, text] : others.playerDic) out += key + "=" + text + ",";
  out += "|" + std::to_string(MailModel::Ist().Paid(kMailId));
  return out;
}

// Starts the shape's operation; returns the "ts" a naming request carries.
std::string Start() {
  if (Is("server_info")) GameService::Server_info();
  else if (Is("server")) GameService::Ser();
  else if (Is("server_config")) GameService::SerCfg();
  else if (Is("player")) GameService::Player();
  else if (Is("player_data")) GameService::Player_data();
  else if (Is("player_up")) GameService::TranUpData();
  else if (Is("load_data") || Is("copy")) GameService::Load_data("fuzz-password");
  else if (Is("team_load")) GameService::DownTeam("对手");
  else if (Is("team_load_new")) GameService::DownTeamNew("LSK00002");
  else if (Is("team_merge")) GameService::DownTeamMerge("s2", "LSK00002");
  else if (Is("stope_load")) GameService::DownStopePlayer("12");
  else if (Is("mail_svr")) GameService::SendMsg(MailSvr::Ist());  // the fetch, without its pacing
  else if (Is("mail_recv_svr")) {
    // A held mail that pays when its claim is authentic.
    auto held = std::make_shared<MailSmd>();
    held->id = kMailId;
    held->gem = 5;
    MailModel::Ist().mail = held;
    MailRecvSvr::Ist().Post(kMailId);
  } else if (Is("card")) GameService::Card("CARD0001");
  else if (Is("gift")) GameService::CostTaptapGift("GIFT0001");
  else if (Is("credit_query")) GameService::CreditQuery();
  else if (Is("credit_new")) GameService::CostCredit(10, "dungeon_credit", 3);
  else if (Is("team_reward_new")) GameService::TeamRewardPost({{"tid", "12"}})();
  else if (Is("ranking")) GameService::Ranking_list();
  else if (Is("reg")) {
    const std::string ts = std::to_string(TimerModel::NowTime());
    GameService::Reg(kName);
    return ts;
  }
  return {};
}

void Run(const std::string& text) {
  reply = text;
  if (Is("copy")) GameModel::GameState = GAME_STATE::no_game;  // the login screen's moment
  GameService::UpPlayer = 1;
  Start();
  fuzzsupport::SettleRequests();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::UsePrivateFolders("reply-" + kShape);
  engine::Settings::LoadDefaults();
  engine::Settings::Set("save.randCode", savecheck::kRandCode);
  engine::Settings::Set("gameServer.host", "http://127.0.0.1:9");
  engine::Settings::Set("gameServer.appId", 1234567890);
  engine::Settings::Set("gameServer.requestSalt", "Fz0requestSalt00");
  engine::Settings::Set("gameServer.replySalt", "Fz0replySalt0000");
  engine::Settings::Set("store.giftHost", "http://127.0.0.1:9");
  ConfigData::LoadConfig();
  ConfigManager::usKey = "USK00001";
  ConfigManager::localKey = "LSK00001";
  ConfigManager::servercode = "default";
  Main::BuildScene(false);
  engine::Scene::Current().Step(1.0f / 60);
  fuzzsupport::SettleRequests();  // the server list asked for at start
  midgame = savecheck::Reseal(fuzzsupport::ReadFixture("saves/midgame.json"));
  if (!savecheck::LoadLeavesModelsOnFailure(midgame)) {
    std::fprintf(stderr, "the mid-game fixture does not load\n");
    std::abort();
  }
  SaveDataModel::last_sd = midgame;  // what a cloud copy uploads
  engine::Http::SetResponder(&Answer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (Is("copy")) {
    Run(text);
    Run(savecheck::Reseal(text));
    return 0;
  }
  const std::string ts = std::to_string(TimerModel::NowTime());
  const std::string before = Guarded();
  const std::string tastws = Expected(fuzzsupport::Trimmed(text), ts);
  Run(text);
  // A reply without the right authenticator (the fuzzer cannot forge one) changes nothing guarded.
  if (!Unguarded() && Guarded() != before && (tastws.empty() || text.find(tastws) == std::string::npos)) {
    std::fprintf(stderr, "a reply without the right authenticator changed the guarded state\n");
    std::abort();
  }
  // The guarded part: the same reply with the authenticator the request would be answered with.
  std::string sealed = Authenticated(text, tastws);
  if (!sealed.empty()) Run(sealed);
  return 0;
}
