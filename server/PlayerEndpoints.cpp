// The operations of a player's game: the configuration, the player record, the statistics
// upload and naming.
#include <cstdint>

#include "engine/JsonText.h"
#include "server/GameServer.h"

namespace gameserver {
namespace {

using nlohmann::ordered_json;

constexpr size_t kMaxStatsFields = 80;
constexpr size_t kMaxStatsValue = 256;
constexpr size_t kMaxKey = 64;
constexpr size_t kMaxNameUnits = 20;  // UTF-16 code units, as the game counts them
constexpr int64_t kDayOffset = 8 * 3600;  // days start at 00:00 UTC+8

ordered_json Parsed(const std::string& text, const ordered_json& fallback) {
  ordered_json j = ordered_json::parse(text, nullptr, false);
  return j.is_discarded() ? fallback : j;
}

// A stored array whose every entry passes `ok`; anything else gives an empty array.
template <class Ok>
ordered_json ArrayOf(const std::string& text, Ok ok) {
  ordered_json j = Parsed(text, ordered_json::array());
  if (!j.is_array()) return ordered_json::array();
  for (const auto& e : j)
    if (!ok(e)) return ordered_json::array();
  return j;
}

ordered_json Integers(const std::string& text) {
  return ArrayOf(text, [](const ordered_json& e) { return e.is_number_integer(); });
}
ordered_json Texts(const std::string& text) {
  return ArrayOf(text, [](const ordered_json& e) { return e.is_string(); });
}

std::string Dump(const ordered_json& j) { return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

// The text the game rebuilds from a reply value for the authenticator.
std::string SignedText(const ordered_json& j) { return engine::UnescapeJsonText(Dump(j)); }

std::string FieldOr(const Request& req, const char* name) {
  const std::string* v = req.Field(name);
  return v ? *v : std::string();
}

// A name the game may show: valid UTF-8 without control characters, 1 to 20 UTF-16 units.
// Empty when it passes, else the reason for the player.
std::string NameFault(const std::string& name) {
  if (name.empty()) return "请输入名字";
  size_t units = 0;
  for (size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > name.size()) return "名字含有非法字符";
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(name[i + k]);
      if ((c & 0xC0) != 0x80) return "名字含有非法字符";
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return "名字含有非法字符";
    if (cp < 0x20 || cp == 0x7F) return "名字含有非法字符";
    units += cp >= 0x10000 ? 2 : 1;
    i += len;
  }
  return units > kMaxNameUnits ? "不能超过20字符" : "";
}

bool KnownServer(Storage& db, const std::string& code) {
  auto s = db.FindServer(code);
  return s && s->status == "enable";
}

}  // namespace

void GameServer::AddPlayerEndpoints() {
  EndpointRules form;
  form.needsAid = true;

  // The live-operation switches and periods, then the voucher shop and the festival
  // activities under the authenticator. Everything comes from rows an operator edits: the
  // switches in config, the shop in vd_shop, the activities in festival_activities/_gifts.
  AddEndpoint(
      std::string(kBase) + "/server_config.php",
      [this](const Request&) {
        Storage& db = storage();
        ordered_json r = ordered_json::object();
        for (const char* key : {"openxw", "opence", "openhd", "openwlc"}) r[key] = db.ConfigInt(key);
        r["xwperiod"] = Texts(db.Config("xwperiod", "[]"));
        r["hdperiod"] = Texts(db.Config("hdperiod", "[]"));
        r["remoteconsume"] = db.ConfigInt("remoteconsume");
        ordered_json gb = ordered_json::array();
        for (const VdShopRow& row : db.VdShop())
          gb.push_back({{"id", row.id},
                        {"name", row.name},
                        {"type", row.type},
                        {"goods", Integers(row.goods)},
                        {"price", row.price}});
        ordered_json vr = db.ConfigInt("vr");
        ordered_json activity = ordered_json::array();
        for (const FestivalRow& a : db.Festivals()) {
          ordered_json gifts = ordered_json::array();
          for (const FestivalGiftRow& g : a.gifts)
            gifts.push_back({{"id", g.id},
                             {"name", g.name},
                             {"desc", g.desc},
                             {"type", g.type},
                             {"gold", g.gold},
                             {"gbox", g.gbox},
                             {"price", g.price},
                             {"num", g.num}});
          activity.push_back({{"id", a.id},
                              {"name", a.name},
                              {"type", a.type},
                              {"period", a.period ? Texts(*a.period) : ordered_json(nullptr)},
                              {"gifts", std::move(gifts)}});
        }
        const std::string tastws = Authenticator({SignedText(gb), SignedText(vr)});
        r["gb"] = std::move(gb);
        r["vr"] = std::move(vr);
        r["activity"] = std::move(activity);
        r["tastws"] = tastws;
        r["time"] = Now();
        return Reply::Json(std::move(r));
      },
      form);

  // The player record: the advert-free card and today's adverts; a player first seen here is
  // recorded without a card.
  EndpointRules player = form;
  player.signedFields = {"aid", "lskey"};
  AddEndpoint(
      std::string(kBase) + "/player.php",
      [this](const Request& req) {
        const std::string lskey = FieldOr(req, "lskey"), uskey = FieldOr(req, "uskey");
        const std::string server = FieldOr(req, "server");
        if (lskey.empty() || lskey.size() > kMaxKey || uskey.size() > kMaxKey || !KnownServer(storage(), server))
          return Reply::Text("error");
        std::optional<PlayerRow> p = storage().TouchPlayer(server, lskey, uskey);
        if (!p) return Reply::Text("unavailable", 503);
        const int64_t today = (Now() + kDayOffset) / 86400;
        const int32_t advnum = p->advDay == today ? p->advNum : 0;
        ordered_json r = ordered_json::object();
        r["res"] = 1;
        r["on"] = p->cardOn;
        r["day"] = p->cardDays;
        r["advnum"] = advnum;
        r["tastws"] =
            Authenticator({lskey, std::to_string(p->cardOn), std::to_string(p->cardDays), std::to_string(advnum)});
        return Reply::Json(std::move(r));
      },
      player);

  // The statistics upload: the latest one is kept per player.
  AddEndpoint(
      std::string(kBase) + "/player_data.php",
      [this](const Request& req) {
        const std::string lskey = FieldOr(req, "lskey"), uskey = FieldOr(req, "uskey");
        const std::string server = FieldOr(req, "server");
        if (lskey.empty() || lskey.size() > kMaxKey || uskey.size() > kMaxKey || !KnownServer(storage(), server) ||
            req.fields.size() > kMaxStatsFields)
          return Reply::Json({{"res", 0}});
        ordered_json stats = ordered_json::object();
        for (const auto& [k, v] : req.fields) {
          if (k == "uskey" || k == "lskey" || k == "aid" || k == "server") continue;
          if (v.size() > kMaxStatsValue) return Reply::Json({{"res", 0}});
          stats[k] = v;
        }
        if (!storage().PutPlayerStats(server, lskey, uskey, Dump(stats), Now())) return Reply::Text("unavailable", 503);
        return Reply::Json({{"res", 1}});
      },
      form);

  // Naming: names are unique per server. An accepted name is confirmed with "tastws" over the
  // local key, the name and the request's "ts", which the game checks before it charges a
  // rename.
  EndpointRules reg = form;
  reg.signedFields = {"lskey", "ts"};
  AddEndpoint(
      std::string(kBase) + "/reg.php",
      [this](const Request& req) {
        const std::string lskey = FieldOr(req, "lskey"), uskey = FieldOr(req, "uskey");
        const std::string server = FieldOr(req, "server"), name = FieldOr(req, "name"), ts = FieldOr(req, "ts");
        auto refuse = [](const std::string& msg) { return Reply::Json({{"res", 0}, {"msg", msg}}); };
        if (lskey.empty() || lskey.size() > kMaxKey || uskey.size() > kMaxKey || !KnownServer(storage(), server))
          return refuse("服务器不存在");
        if (std::string fault = NameFault(name); !fault.empty()) return refuse(fault);
        switch (storage().SetNickname(server, lskey, uskey, name)) {
          case NameResult::Ok: break;
          case NameResult::Taken: return refuse("名字已被使用");
          case NameResult::Failed: return Reply::Text("unavailable", 503);
        }
        ordered_json r = ordered_json::object();
        r["res"] = 1;
        r["tastws"] = Authenticator({lskey, name, ts});
        return Reply::Json(std::move(r));
      },
      reg);
}

}  // namespace gameserver
