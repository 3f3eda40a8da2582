// The advert outcome report, the player report, the log record, the rankings and the signed
// messages of server mail.
#include <cmath>
#include <limits>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/SecureRandom.h"
#include "engine/Time.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveJson.h"
#include "persistence/server/GameService.h"
#include "persistence/server/Mail.h"
#include "persistence/server/RankModel.h"

namespace {

// A list of exactly 1000 entries is still read; ReadRanks refuses one of 1001.
constexpr size_t kMaxRankEntries = 1000;

std::string Decimal(int64_t v) { return std::to_string(v); }

// Strips spaces, tabs and line ends from both ends; a text of nothing else gives an empty view.
// The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string Length(const std::string& body) { return Decimal(static_cast<int64_t>(body.size())); }

// Returns a reference into `obj`, valid as long as that object is. A missing key throws, which
// ends the reading of the reply in Ranking_listBack.
const JsonValue& Need(const JsonValue& obj, std::string_view key) {
  const JsonValue* v = obj.Find(key);
  if (!v) throw ReplyFault("a ranking entry has no \"" + std::string(key) + "\"");
  return *v;
}

int32_t Int32(const JsonValue& v, std::string_view key) { return GameService::Int(JsonMember{std::string(key), v}); }

// "p" of the lists that may rank beyond the 32-bit range.
int64_t Int64(const JsonValue& v) {
  if (v.kind == JsonValue::Kind::Int) return v.i;
  // The largest value taken is 9223372036854775807; one more is refused, since the cast could not
  // hold it.
  if (v.kind == JsonValue::Kind::UInt && v.u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return static_cast<int64_t>(v.u);
  throw ReplyFault("\"p\" is not an integer");
}

struct ListRule {
  const char* key;
  RANK_TYPE type;
  bool valueIsPower;  // "value" from "p", else from "v"
  bool wide;  // "p" may exceed 32 bits
  bool readsVip;
  void (RankModel::*set)(RankList);
};

// Ranking_listBack stores the lists in the order of these rows, whatever their order in the reply.
// The "arena" row, for example, takes `value` from "v", reads "p" as a 32-bit number and leaves
// `vip` at 0 without looking for "m".
constexpr ListRule kLists[] = {
    {"list", RANK_TYPE::power, true, true, true, &RankModel::SetData},
    {"lv", RANK_TYPE::level, false, true, true, &RankModel::SetLvData},
    {"arena", RANK_TYPE::arena, false, false, false, &RankModel::SetArenaData},
    {"pow_new", RANK_TYPE::power, true, false, true, &RankModel::SetNewPowList},
    {"lv_new", RANK_TYPE::level, false, false, true, &RankModel::SetNewLvList},
    {"limit", RANK_TYPE::limit, false, false, true, &RankModel::SetLimitList},
};

// Builds the whole list before returning it, so a bad entry throws before the setter runs and the
// model keeps the list it had. An empty array gives an empty list, which still replaces the old
// one.
RankList ReadRanks(const JsonValue& array, const ListRule& rule) {
  if (!array.IsArray()) throw ReplyFault("\"" + std::string(rule.key) + "\" is not an array");
  if (array.items.size() > kMaxRankEntries) throw ReplyFault("\"" + std::string(rule.key) + "\" is too long");
  RankList list;
  for (const JsonValue& e : array.items) {
    if (!e.IsObject()) throw ReplyFault("a ranking entry is not an object");
    RankVo vo;
    vo.type = rule.type;
    vo.index = Int32(Need(e, "i"), "i");
    const JsonValue& p = Need(e, "p");
    vo.power = rule.wide ? Int64(p) : Int32(p, "p");
    vo.value = rule.valueIsPower ? vo.power : Int32(Need(e, "v"), "v");
    vo.nickname = GameService::Text(JsonMember{"n", Need(e, "n")});
    // Unlike "i", "p" and "n", this field may be missing; the rebirth level then stays 0.
    if (const JsonValue* r = e.Find("r")) vo.rein = Int32(*r, "r");
    if (rule.readsVip) vo.vip = Int32(Need(e, "m"), "m");
    list.push_back(std::move(vo));
  }
  return list;
}

}  // namespace

void GameService::Adv_login(int32_t playState, int32_t type, int32_t click, const std::string& cpm) {
  engine::Log::Debug("Adv_login play=" + Decimal(playState) + " type=" + Decimal(type) + " click=" + Decimal(click) +
                     " cpm=" + cpm);
  SendText("Adv_login", "/adv.php",
           {{"uskey", ConfigManager::UsKey()},
            {"lskey", ConfigManager::localKey},
            {"play", Decimal(playState)},
            {"type", Decimal(type)},
            {"click", Decimal(click)},
            {"cpm", cpm},
            {"aid", AppId()},
            {"server", ConfigManager::servercode}},
           [](bool ok, const std::string& body) {
             if (ok) engine::Log::Debug("/adv.php返回" + Length(body) + " bytes");
           });
}

void GameService::Report(const std::string& nickname) {
  if (nickname.empty()) return;
  const std::string& uk = ConfigManager::UsKey();
  SendText("Report", "/report.php",
           {{"uk", uk}, {"nick", nickname}, {"mkey", Sign({uk, nickname})}, {"server", ConfigManager::servercode}},
           [](bool ok, const std::string& body) {
             if (ok) engine::Log::Debug("/report.php返回内容" + Length(body) + " bytes");
           });
}

void GameService::Logger(int32_t type, int32_t value, const std::string& msg) {
  if (UpPlayer == 0) return;
  const auto& hero = HeroModel::Ist().data;
  // The time since StartTime, rounded to a whole number and held between 0 and 2147483647: 12.6
  // becomes 13, and a start later than the clock gives 0. The limits are tested before the cast
  // because a double too large for the integer type has no defined conversion.
  const double played = std::nearbyint(engine::Time::time() - static_cast<double>(GameModel::StartTime));
  const int64_t ts = played <= 0              ? 0
                     : played >= 2147483647.0 ? std::numeric_limits<int32_t>::max()
                                              : static_cast<int64_t>(played);
  // Formatted once, so that the signature covers the very text sent as "t" and "v".
  const std::string t = Decimal(type), v = Decimal(value);
  SendText("Logger", "/logger.php",
           {{"uk", ConfigManager::UsKey()},
            {"lk", ConfigManager::localKey},
            {"name", ConfigManager::nickname},
            {"t", t},
            {"v", v},
            {"p", Decimal(hero ? hero->power : 0)},
            {"m", msg},
            {"ts", Decimal(ts)},
            {"ver", Decimal(SaveDataModel::version)},
            {"aid", AppId()},
            {"mkey", Sign({ConfigManager::localKey, t, v})},
            {"server", ConfigManager::servercode}},
           [](bool, const std::string&) {});
}

// An empty result means the server code was refused. "test" is compared first, so it gets the file
// without a suffix whatever ValidServerCode says; another valid code becomes the suffix of the
// file name.
std::string GameService::RankingPath() {
  const std::string& code = ConfigManager::servercode;
  if (code == "test") return "/loadjson/ranking_list.json";
  if (!ConfigManager::ValidServerCode(code)) return {};
  return "/loadjson/ranking_list_" + code + ".json";
}

void GameService::Ranking_list() {
  // Mended: the server code goes into the path only when it is a valid code.
  const std::string path = RankingPath();
  if (path.empty()) {
    engine::Log::Warn("GameService: the rankings are not fetched for an invalid server code");
    return;
  }
  Record("Ranking_list");
  engine::Http::Get(BaseUrl() + path, [path](const engine::HttpResponse& r) {
    if (!r.ok()) {
      engine::Log::Warn("GameService " + path + ": " + r.error);
      return;
    }
    engine::Log::Debug(path + "返回内容长度" + Length(r.body));
    Ranking_listBack(r.body);
  });
}

// Works in two passes: the first finds the time and the arrays, the second reads and stores one
// list after another. If the third list present is faulty, the first two are already stored and
// the later ones are skipped; a fault in the first pass stores nothing.
void GameService::Ranking_listBack(const std::string& txt) {
  JsonValue reply;
  std::string error;
  if (!ParseJson(Trim(txt), reply, error) || !reply.IsObject()) {
    engine::Log::Warn("GameService rankings: the reply is not a JSON object");
    return;
  }
  try {
    int32_t time = 0;
    // Pointers into `reply`, null for a list the reply lacks, which then keeps its old content in
    // the model. A repeated key overwrites the pointer, so the last one counts.
    const JsonValue* arrays[std::size(kLists)] = {};
    for (const JsonMember& m : reply.members) {
      if (m.key == "time") {
        time = Int(m);
        continue;
      }
      for (size_t i = 0; i < std::size(kLists); ++i)
        if (m.key == kLists[i].key) arrays[i] = &m.value;
    }
    RankModel& model = RankModel::Ist();
    // Without a "time" the local stays 0, and the model keeps its earlier flash time.
    if (time >= 1) model.ranking_flashtime = time;
    for (size_t i = 0; i < std::size(kLists); ++i) {
      if (!arrays[i]) continue;
      const ListRule& rule = kLists[i];
      const auto set = rule.set;
      (model.*set)(ReadRanks(*arrays[i], rule));
    }
  } catch (const ReplyFault& f) {
    engine::Log::Warn(std::string("GameService rankings: ") + f.what() + "; the rest of the reply is ignored");
  }
}

// `ser` must stay alive until the reply has been handled, because the handler keeps only a pointer
// to it. After a failed request ParseData is not called.
void GameService::SendMsg(ISvr& ser) {
  // UpData is called once and its result kept, so the text that is signed is the same text that is
  // sent; `nonce` and `ts` are held in locals for the same reason.
  const std::string url = ser.Url(), data = ser.UpData();
  const std::string nonce = engine::SecureRandom::Key("0123456789abcdef", 32);
  const std::string ts = Decimal(TimerModel::NowTime());
  ISvr* target = &ser;
  SendText("SendMsg " + url, url,
           {{"uskey", ConfigManager::UsKey()},
            {"lskey", ConfigManager::localKey},
            {"data", data},
            {"nonce", nonce},
            {"ts", ts},
            {"mkey", Sign({ConfigManager::localKey, data, ts, nonce})},
            {"aid", AppId()},
            {"server", ConfigManager::servercode}},
           [url, target](bool ok, const std::string& body) {
             if (!ok) return;
             // The reply carries keys: the log names its length only.
             engine::Log::Debug(url + "返回" + Length(body) + " bytes");
             target->ParseData(std::string(Trim(body)));
           });
}
