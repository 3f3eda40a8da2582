// libFuzzer target of one game-server reply shape, driven through the client's own operation:
// the request is answered in the process with the input as the reply text (IDLERPG_REPLY names
// the shape: the path whose reply it is). Each input is answered as it stands and, for the
// shapes that carry an authenticator, once more in its authentic form (the right "tastws" or
// store "sign" appended, or a snapshot sealed with its code), so that the guarded part is
// reached too. A crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
#include "tests/fuzz/ReplySettings.h"
#include "tests/persistence/save/SaveCheck.h"

namespace {

const std::string kShape = IDLERPG_REPLY;
const std::string kName = "勇者";
const std::string kCopyPath = "copies/fuzz.json";

constexpr int32_t kMailId = 1;  // the id the server gives its first mail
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

// The shapes whose reply is another player's team snapshot, sealed with its own code.
bool Snapshot() { return Is("team_load") || Is("team_load_new") || Is("team_merge") || Is("stope_load"); }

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

// An authenticator the client accepts for the reply, and the key it goes under.
struct Seal {
  std::string key;
  std::string value;
};

// The authenticators the client computes for the reply (none when the shape has none or the
// text is no object). A spending reply is authenticated per balance: one for each it holds.
std::vector<Seal> Expected(std::string_view t, const std::string& ts) {
  JsonValue obj;
  std::string error;
  if (!ParseJson(t, obj, error) || !obj.IsObject()) return {};
  const std::string& lk = ConfigManager::localKey;
  auto tastws = [](const std::string& values) { return std::vector<Seal>{{"tastws", ReplyAuthenticator(values)}}; };
  if (Is("player")) return tastws(lk + LastInt(obj, "on") + LastInt(obj, "day") + LastInt(obj, "advnum"));
  if (Is("reg")) return tastws(lk + kName + ts);
  if (Is("server_config")) {
    const JsonValue* gb = obj.Find("gb");
    const JsonValue* vr = obj.Find("vr");
    if (!gb || !vr) return {};
    try {
      return tastws(SignedText(*gb) + SignedText(*vr));
    } catch (const ReplyFault&) {
      return {};
    }
  }
  if (Is("mail_svr") || Is("mail_recv_svr")) {
    std::optional<MailSmd> record = ParseMailSmd(std::string(t));
    if (!record) return {};
    return tastws(lk + (Is("mail_svr") ? record->SignedText() : std::to_string(record->id)));
  }
  if (Is("card")) return tastws(lk + LastInt(obj, "on") + LastInt(obj, "day"));
  if (Is("credit_query")) return tastws(lk + LastInt(obj, "dungeon") + LastInt(obj, "adv"));
  if (Is("credit_new")) {
    std::vector<Seal> out;
    for (const char* balance : {"dungeon", "luckbox", "stope"})
      if (obj.Find(balance)) out.push_back(tastws(lk + LastInt(obj, balance))[0]);
    return out;
  }
  if (Is("gift")) {
    // The store signs its reply with SHA-1 of the reply's time, its nonce and the client id.
    const JsonValue* time = obj.Find("timestamp");
    const JsonValue* nonce = obj.Find("nonce_str");
    if (!time || !nonce || nonce->kind != JsonValue::Kind::String) return {};
    std::string when;
    if (time->kind == JsonValue::Kind::Int) when = std::to_string(time->i);
    else if (time->kind == JsonValue::Kind::UInt && time->u <= static_cast<uint64_t>(INT64_MAX))
      when = std::to_string(time->u);
    else return {};
    return {{"sign", SaveDataModel::Sha1EncryptCode(when + nonce->str + engine::Settings::String("store.clientId"))}};
  }
  return {};
}

// The reply with that authenticator appended (the last member of a key is the one read); empty
// when the text is no object.
std::string Authenticated(const std::string& text, const Seal& seal) {
  std::string_view t = fuzzsupport::Trimmed(text);
  if (t.size() < 2) return {};
  std::string out(t.substr(0, t.size() - 1));
  if (fuzzsupport::Trimmed(out).back() != '{') out += ',';
  return out + "\"" + seal.key + "\":\"" + seal.value + "\"}";
}

// The snapshot as the client trims it.
std::string SnapshotText(const std::string& text) {
  std::string_view f = text;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!f.empty() && space(f.front())) f.remove_prefix(1);
  while (!f.empty() && space(f.back())) f.remove_suffix(1);
  return std::string(f);
}

// Whether the snapshot carries a code the client accepts: its own, the bare local code or the
// servers' snapshot code (all three can be found by a fuzzer that watches the comparisons).
bool SnapshotAuthentic(const std::string& text) {
  const std::string f = SnapshotText(text);
  const size_t i = f.find('{');
  if (i == std::string::npos || f.size() - i < 28) return false;
  const std::string stored = f.substr(i + 12, 16);
  const std::string pk = SaveDataModel::PkCode();
  return stored == SaveDataModel::RandCode() || (!pk.empty() && stored == pk) || savecheck::Reseal(f) == f;
}

// The input in each authentic form the client would accept it in.
std::vector<std::string> AuthenticForms(const std::string& text, const std::vector<Seal>& seals) {
  std::vector<std::string> out;
  if (Snapshot()) {
    const std::string f = SnapshotText(text);
    const size_t i = f.find('{');
    if (i != std::string::npos && f.size() - i >= 28) out.push_back(savecheck::Reseal(f));
    return out;
  }
  for (const Seal& seal : seals)
    if (std::string sealed = Authenticated(text, seal); !sealed.empty()) out.push_back(std::move(sealed));
  return out;
}

// Whether the input as it stands is authentic (a captured reply, or one the fuzzer completed).
bool AuthenticAsItStands(const std::string& text, const std::vector<Seal>& seals) {
  if (Snapshot()) return SnapshotAuthentic(text);
  for (const Seal& seal : seals)
    if (text.find(seal.value) != std::string::npos) return true;
  return false;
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
// the game's saved state; the other players' caches; the mail held and the mail paid.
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
  // The mail held for claiming (the claim's target holds its own before each claim).
  if (const auto& held = MailModel::Ist().mail; held && Is("mail_svr"))
    out += "|" + std::to_string(held->id) + held->SignedText();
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
  else if (Is("team_load_new")) GameService::DownTeamNew(replysettings::kOtherKey);
  else if (Is("team_merge")) GameService::DownTeamMerge("s2", replysettings::kOtherKey);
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
  else if (Is("credit_new")) GameService::CostCredit(10, "dungeon", 3);
  else if (Is("team_reward_new")) {
    const std::string& lk = ConfigManager::localKey;
    GameService::TeamRewardPost(
        {{"lk", lk}, {"mkey", GameService::Sign({lk})}, {"server", ConfigManager::servercode}})();
  } else if (Is("ranking")) GameService::Ranking_list();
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
  replysettings::Apply();
  engine::Settings::Set("gameServer.host", "http://127.0.0.1:9");
  engine::Settings::Set("store.giftHost", "http://127.0.0.1:9");
  ConfigData::LoadConfig();
  Main::BuildScene(false);
  engine::Scene::Current().Step(1.0f / 60);
  fuzzsupport::SettleRequests();  // the server list asked for at start
  midgame = savecheck::Reseal(fuzzsupport::ReadFixture("saves/midgame.json"));
  if (!savecheck::LoadLeavesModelsOnFailure(midgame)) {
    std::fprintf(stderr, "the mid-game fixture does not load\n");
    std::abort();
  }
  SaveDataModel::last_sd = midgame;  // what a cloud copy uploads
  replysettings::UseKeys();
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
  const std::vector<Seal> seals = Expected(fuzzsupport::Trimmed(text), ts);
  Run(text);
  // A reply without a right authenticator (the fuzzer cannot forge one) changes nothing guarded.
  if (!Unguarded() && Guarded() != before && !AuthenticAsItStands(text, seals)) {
    std::fprintf(stderr, "a reply without the right authenticator changed the guarded state\n");
    std::abort();
  }
  // The guarded part: the same reply as the request would be answered with it.
  for (const std::string& sealed : AuthenticForms(text, seals)) Run(sealed);
  return 0;
}
