/*
 * Posts forms to the game server and applies the JSON replies to class-wide state. Send is the
 * common path: it logs failures, drops empty and non-object replies, hands the object to the
 * operation's walk function and catches the ReplyFault that the value readers throw. Start asks
 * for the server list; Ser posts the server check, whose reply sets most of the switches, and then
 * fires Event_LINK_OK whatever the outcome. Simple keys are stored as they are read, so a fault
 * leaves the earlier ones in effect.
 */
#include "persistence/server/GameService.h"

#include <algorithm>
#include <limits>

#include "engine/Digest.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/Mail.h"
#include "persistence/server/ToUpdate.h"

REGISTER_COMPONENT(GameService);

namespace {

constexpr size_t kMaxServers = 256;

std::string Decimal(int64_t v) { return std::to_string(v); }

// The order of the values is part of the digest, and the salt comes last. Numbers must be passed
// as decimal text.
std::string Salted(std::initializer_list<std::string_view> values, const std::string& saltKey) {
  std::string text;
  for (std::string_view v : values) text.append(v);
  text += engine::Settings::String(saltKey);
  return SaveDataModel::Encrypt(text);
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// An integer may be held as signed or unsigned, so both kinds are tried. 2147483648 fits neither
// branch and throws, as does the text "5".
int32_t IntValue(const JsonValue& v, std::string_view key) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (v.kind == JsonValue::Kind::Int && v.i >= lo && v.i <= hi) return static_cast<int32_t>(v.i);
  if (v.kind == JsonValue::Kind::UInt && v.u <= static_cast<uint64_t>(hi)) return static_cast<int32_t>(v.u);
  throw ReplyFault("\"" + std::string(key) + "\" is not a 32-bit integer");
}

std::string TextValue(const JsonValue& v, std::string_view key) {
  if (v.kind != JsonValue::Kind::String) throw ReplyFault("\"" + std::string(key) + "\" is not a text");
  return v.str;
}

// The world-level bands: a value that is no array gives an empty table; a band with fewer than
// three integers is left out.
std::vector<std::vector<int32_t>> ReadBands(const JsonValue& v) {
  std::vector<std::vector<int32_t>> bands;
  if (!v.IsArray()) return bands;
  for (const JsonValue& row : v.items) {
    if (!row.IsArray()) throw ReplyFault("\"lv_area\" holds a band that is not an array");
    std::vector<int32_t> band;
    for (const JsonValue& n : row.items) band.push_back(IntValue(n, "lv_area"));
    // [0, 5, 100] is kept and [0, 5] is dropped. A text inside a band throws instead, and lv_area
    // then keeps its old table, since it is assigned only after this function returns.
    if (band.size() >= 3) bands.push_back(std::move(band));
  }
  return bands;
}

}  // namespace

// ---- the server list ----

std::optional<ServerVo> SaveDataModel::ParseServerVo(const JsonValue* json) {
  // Null means "no entry" and is skipped by the caller, while a wrong shape throws and gives up
  // the whole list.
  if (!json || json->IsNull()) return std::nullopt;
  if (!json->IsObject()) throw ReplyFault("a server entry is not an object");
  // Returns a reference into json, so it never yields null; a missing key throws and names itself
  // in the fault.
  auto need = [&](std::string_view key) -> const JsonValue& {
    const JsonValue* v = json->Find(key);
    if (!v) throw ReplyFault("a server entry has no \"" + std::string(key) + "\"");
    return *v;
  };
  int32_t id = IntValue(need("id"), "id");
  std::string code = TextValue(need("code"), "code");
  std::string name = TextValue(need("name"), "name");
  std::string status = TextValue(need("status"), "status");
  return ServerVo(id, std::move(code), std::move(name), std::move(status));
}

// Built in a local list and returned only when every entry was readable, so a fault leaves the
// caller's servers as they were.
std::vector<ServerVo> SaveDataModel::ParseServersList(const JsonValue* json) {
  std::vector<ServerVo> list;
  if (!json || json->IsNull()) return list;
  if (!json->IsArray()) throw ReplyFault("\"server\" is not an array");
  for (const JsonValue& e : json->items) {
    std::optional<ServerVo> vo = ParseServerVo(&e);
    // The code names the save file and goes into URLs: a code that could not do so is dropped.
    if (!vo || vo->status != "enable" || !ConfigManager::ValidServerCode(vo->code)) continue;
    // The limit applies before sorting: the first 256 usable entries in reply order are kept.
    // Later ones are still parsed, so a malformed one still throws.
    if (list.size() < kMaxServers) list.push_back(std::move(*vo));
  }
  // Highest id first: 1, 3, 2 becomes 3, 2, 1. Entries with equal ids keep the order of the reply.
  std::stable_sort(list.begin(), list.end(), [](const ServerVo& a, const ServerVo& b) { return a.id > b.id; });
  return list;
}

// ---- the frame ----

std::string GameService::BaseUrl() {
  // Trailing slashes are cut so that the fixed suffix does not produce a double one.
  std::string host = engine::Settings::String("gameServer.host");
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty()) return {};
  if (host.find("://") == std::string::npos) host = "https://" + host;
  return host + "/tovakmir";
}

std::string GameService::AppId() {
  // The bounds are the smallest and largest ten-digit numbers; 999999999 gives an empty text, as
  // does an unset value through the default 0.
  int64_t id = engine::Settings::Int("gameServer.appId", 0);
  return id >= 1000000000 && id <= 9999999999 ? Decimal(id) : std::string();
}

std::string GameService::Sign(std::initializer_list<std::string_view> values) {
  return Salted(values, "gameServer.requestSalt");
}

bool GameService::Authentic(std::initializer_list<std::string_view> values, std::string_view tastws) {
  // Without a reply salt every check fails; otherwise a digest of the bare values would be
  // accepted.
  if (engine::Settings::String("gameServer.replySalt").empty()) return false;
  return engine::Digest::EqualConstantTime(Salted(values, "gameServer.replySalt"), tastws);
}

int32_t GameService::Int(const JsonMember& m) { return IntValue(m.value, m.key); }
std::string GameService::Text(const JsonMember& m) { return TextValue(m.value, m.key); }

void GameService::Record(const std::string& name) {
  // The oldest name goes before the new one is added, so the list never grows past 100.
  if (requests.size() >= 100) requests.erase(requests.begin());
  requests.push_back(name);
}

// walk must be callable, since it is called without a test; ended may be empty.
void GameService::Send(const std::string& name, const std::string& path, const engine::HttpFields& fields,
                       std::function<void(const JsonValue&)> walk, std::function<void()> ended) {
  Record(name);
  engine::Http::PostForm(
      BaseUrl() + path, fields,
      [path, walk = std::move(walk), ended = std::move(ended)](const engine::HttpResponse& r) {
        if (!r.ok()) {
          engine::Log::Warn("GameService " + path + ": " + r.error);
        } else {
          engine::Log::Debug("GameService " + path + ": reply of " + Decimal(static_cast<int64_t>(r.body.size())) +
                             " bytes");
          // A view into the response body, used only inside this callback.
          std::string_view text = Trim(r.body);
          JsonValue reply;
          std::string error;
          if (text.empty()) {
            // An empty reply is ignored.
          } else if (!ParseJson(text, reply, error) || !reply.IsObject()) {
            engine::Log::Warn("GameService " + path + ": the reply is not a JSON object");
          } else {
            // Only ReplyFault is caught, so a walk has to report a bad reply with that type for
            // ended to run afterwards.
            try {
              walk(reply);
            } catch (const ReplyFault& f) {
              engine::Log::Warn("GameService " + path + ": " + f.what() + "; the rest of the reply is ignored");
            }
          }
        }
        // Outside the branches, so it runs after success, failure and an ignored reply alike.
        // Load_data relies on this to lower its transfer flag.
        if (ended) ended();
      });
}

// The text is neither trimmed nor parsed, and an empty reply still counts as true. done is called
// once in either case and must be callable.
void GameService::SendText(const std::string& name, const std::string& path, const engine::HttpFields& fields,
                           std::function<void(bool, const std::string&)> done) {
  Record(name);
  engine::Http::PostForm(BaseUrl() + path, fields, [path, done = std::move(done)](const engine::HttpResponse& r) {
    if (!r.ok()) {
      engine::Log::Warn("GameService " + path + ": " + r.error);
      done(false, std::string());
      return;
    }
    engine::Log::Debug("GameService " + path + ": reply of " + Decimal(static_cast<int64_t>(r.body.size())) + " bytes");
    done(true, r.body);
  });
}

// ---- the operations ----

void GameService::Server_info() {
  Send("Server_info", "/server_info.php",
       {{"uskey", ConfigManager::UsKey()}, {"ver", Decimal(SaveDataModel::version)}, {"aid", AppId()}}, &OnServerInfo);
}

// A key the reply does not name keeps its former value.
void GameService::OnServerInfo(const JsonValue& reply) {
  for (const JsonMember& m : reply.members) {
    const std::string& k = m.key;
    if (k == "tran") tranOpen = Int(m);
    else if (k == "msg") Notice = Text(m);
    else if (k == "server") servers = SaveDataModel::ParseServersList(&m.value);
    else if (k == "openvd") openvd = Int(m);
    else if (k == "opengift") GameModel::Ist().opengift = Int(m);
    else if (k == "openmail") GameModel::Ist().openmail = Int(m);
    else if (k == "remoteacv") SaveDataModel::Ist().remoteacv = Int(m);
  }
}

void GameService::Ser() {
  loginTime = static_cast<float>(engine::Time::time());
  // The event in the last argument also fires after a failed request, so listeners cannot take it
  // as proof of a good reply.
  Send("Ser", "/server.php",
       {{"ts", Decimal(TimerModel::NowTime())},
        {"k1", ConfigManager::UsKey()},
        {"k2", ConfigManager::localKey},
        {"ver", Decimal(SaveDataModel::version)},
        {"aid", AppId()},
        {"server", ConfigManager::servercode}},
       &OnServerCheck, [] { Event_LINK_OK.Invoke(); });
}

void GameService::OnServerCheck(const JsonValue& reply) {
  // Kept local and compared after the loop, because the two can come in either order. A missing
  // one stays 0.
  int32_t fver = 0, version = 0;
  for (const JsonMember& m : reply.members) {
    const std::string& k = m.key;
    if (k == "fver") fver = Int(m);
    else if (k == "version") version = Int(m);
    else if (k == "server") ServState = Int(m);
    else if (k == "sver") sver = Int(m);
    else if (k == "gm") gm = Int(m);
    else if (k == "wlv") wlv = Int(m);
    else if (k == "vd") OpenVd = Int(m);
    else if (k == "it") intest = Int(m);
    else if (k == "tip") StopTip = Text(m);
    else if (k == "lv_area") lv_area = ReadBands(m.value);
    else if (k == "pd") UpPlayer = Int(m);
    else if (k == "sd") UpLoad = Int(m);
  }
  // With own version 10, a "version" of 12 and "fver" of 9 show the window with false; an "fver"
  // of 11 shows it with true.
  if (version > SaveDataModel::version || fver > SaveDataModel::version)
    ToUpdate::Show("有新版本更新，是否现在更新？", fver > SaveDataModel::version);
}

// ---- the component ----

void GameService::Awake() { ist_ = this; }
void GameService::Start() {
  ServerMail::Start();
  Server_info();
}
void GameService::OnDestroy() {
  // If a newer component has already put itself in ist_ through Awake, destroying the older one
  // must not clear it.
  if (ist_ == this) ist_ = nullptr;
}
