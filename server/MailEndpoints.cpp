// The reports a game sends (advert outcomes, player reports, log records), the rankings built
// from the players, and server mail.
#include <algorithm>
#include <charconv>
#include <limits>

#include "server/GameServer.h"
#include "server/Mail.h"

namespace gameserver {
namespace {

using nlohmann::ordered_json;

// Registers the handlers that store client reports, rank players from their uploaded statistics
// and deliver operator mail. The three report paths go through one shared lambda that validates,
// serialises and stores the fields. Rankings are rebuilt from the player rows on each request,
// with nothing cached in between. A mail enters through SendMail or directly as a table row, is
// handed out unclaimed by one endpoint and is marked claimed by another, so MailFault runs both
// when sending and when delivering. The handlers keep no state of their own: they meet only in the
// storage and the server clock.
constexpr size_t kMaxKey = 64;
constexpr size_t kMaxReportFields = 16;
constexpr size_t kMaxReportValue = 1024;
constexpr size_t kRankSize = 100;
constexpr int64_t kNewRankSeconds = 7 * 86400;  // the "new" lists: statistics of the last week
// Added before dividing by 86400 to get a day number: 57599 (15:59:59 UTC) gives day 0 and 57600
// (16:00 UTC, midnight at UTC+8) gives day 1.
constexpr int64_t kDayOffset = 8 * 3600;  // days start at 00:00 UTC+8

// A missing field and an empty one look the same to callers, which matches how the frame signs a
// missing field as empty.
std::string FieldOr(const Request& req, const char* name) {
  const std::string* v = req.Field(name);
  return v ? *v : std::string();
}

// A server whose status is anything but "enable" is treated like one that does not exist.
bool KnownServer(Storage& db, const std::string& code) {
  auto s = db.FindServer(code);
  return s && s->status == "enable";
}

// Spelled-out ASCII ranges keep the test independent of the locale, and dots and slashes are
// refused.
bool ValidCode(const std::string& code) {
  if (code.empty() || code.size() > 32) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The whole text must be one decimal number: empty text, "12x", a leading "+" or a value beyond 64
// bits all give 0, so callers cannot tell a failure from a real zero.
int64_t ParseInt(const std::string& text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// Compact output. Bytes that are not valid UTF-8 are replaced, because the default handler would
// throw on text a client sent.
std::string Dump(const ordered_json& j) { return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace); }

// The request's fields but the keys, as a JSON object; none when there are too many or too long.
std::optional<std::string> ReportFields(const Request& req) {
  // Counts all the fields, including the keys that are left out below.
  if (req.fields.size() > kMaxReportFields) return std::nullopt;
  ordered_json j = ordered_json::object();
  for (const auto& [k, v] : req.fields) {
    if (k == "uskey" || k == "uk" || k == "lskey" || k == "lk" || k == "mkey" || k == "aid" || k == "server") continue;
    // Comes after the skip, so the limit applies to stored values. One value that is too long
    // rejects the whole report instead of being cut.
    if (v.size() > kMaxReportValue) return std::nullopt;
    j[k] = v;
  }
  return Dump(j);
}

// Text that is no JSON array gives an empty list. An element that is no integer becomes the lowest
// 64-bit value, so the other elements keep their places in the triples.
std::vector<int64_t> GoodsOf(const std::string& text) {
  ordered_json j = ordered_json::parse(text, nullptr, false);
  std::vector<int64_t> out;
  if (!j.is_array()) return out;
  for (const auto& e : j) out.push_back(e.is_number_integer() ? e.get<int64_t>() : std::numeric_limits<int64_t>::min());
  return out;
}

// One player's ranked values, from the latest statistics upload.
struct Ranked {
  std::string nickname;
  int64_t power = 0;
  int32_t level = 0;
  int32_t rein = 0;
  // Upload time of the statistics in Unix seconds, which decides whether the player enters the
  // "new" lists.
  int64_t at = 0;
};

std::vector<Ranked> RankedPlayers(Storage& db, const std::string& server) {
  std::vector<Ranked> out;
  for (const PlayerRow& p : db.Players(server)) {
    // A player without a name cannot be shown, and one without an upload time has no statistics to
    // rank.
    if (p.nickname.empty() || p.statsAt <= 0) continue;
    // Parsing without exceptions yields a discarded value for broken text, which is no object, so
    // one bad row is skipped and the list still gets built.
    ordered_json stats = ordered_json::parse(p.stats, nullptr, false);
    if (!stats.is_object()) continue;
    // The statistics hold numbers as strings; an absent key or a value of another type counts as
    // 0.
    auto num = [&](const char* key) {
      auto it = stats.find(key);
      return it != stats.end() && it->is_string() ? ParseInt(it->get<std::string>()) : 0;
    };
    Ranked r;
    r.nickname = p.nickname;
    r.power = std::max<int64_t>(num("bp"), 0);
    // Clamped while still 64 bits wide, since a plain cast of a larger value would wrap.
    r.level = static_cast<int32_t>(std::clamp<int64_t>(num("lv"), 0, std::numeric_limits<int32_t>::max()));
    r.rein = static_cast<int32_t>(std::clamp<int64_t>(num("rein"), 0, std::numeric_limits<int32_t>::max()));
    r.at = p.statsAt;
    out.push_back(std::move(r));
  }
  return out;
}

// The entries of one list: the players in order, the first kRankSize. `narrow` keeps "p"
// within 32 bits, as the game reads it in every list but the first two.
ordered_json RankEntries(std::vector<Ranked> players, bool byLevel, bool narrow) {
  // The other value breaks ties, and full ties keep their storage order. With A at level 10, power
  // 500 and B at level 12, power 300, A leads by power and B leads by level.
  std::stable_sort(players.begin(), players.end(), [byLevel](const Ranked& a, const Ranked& b) {
    if (byLevel && a.level != b.level) return a.level > b.level;
    if (a.power != b.power) return a.power > b.power;
    return a.level > b.level;
  });
  ordered_json list = ordered_json::array();
  for (size_t i = 0; i < players.size() && i < kRankSize; ++i) {
    const Ranked& r = players[i];
    // Capped after sorting, so a power of 3000000000 is sent as 2147483647 but still ranks above
    // 2500000000.
    const int64_t p = narrow ? std::min<int64_t>(r.power, std::numeric_limits<int32_t>::max()) : r.power;
    ordered_json e = ordered_json::object();
    e["i"] = static_cast<int32_t>(i + 1);
    if (byLevel) e["v"] = r.level;
    e["p"] = p;
    e["n"] = r.nickname;
    e["r"] = r.rein;
    e["m"] = 0;  // the statistics carry no VIP value
    list.push_back(std::move(e));
  }
  return list;
}

// The caller computes `tastws`, as it needs the local key, which the reply does not repeat.
ordered_json MailJson(const MailRow& m, const std::string& tastws) {
  ordered_json r = ordered_json::object();
  r["res"] = 1;
  r["id"] = m.id;
  r["title"] = m.title;
  r["content"] = m.content;
  r["goods"] = GoodsOf(m.goods);
  r["gem"] = m.gem;
  r["gold"] = m.gold;
  r["cred"] = m.cred;
  r["exp"] = m.exp;
  r["time"] = m.createdAt;
  r["stat"] = 0;
  r["tastws"] = tastws;
  return r;
}

}  // namespace

std::string MailFault(const MailRow& m) {
  for (int32_t v : {m.gem, m.gold, m.cred, m.exp})
    if (v < 0 || v > kMailMaxAmount) return "an amount is out of range";
  ordered_json goods = ordered_json::parse(m.goods, nullptr, false);
  // An empty array passes, so a mail may carry no goods. [1001, 5, 0] is one triple; [1001, 5] is
  // refused.
  if (!goods.is_array() || goods.size() % 3 != 0) return "goods are not a list of triples";
  if (goods.size() / 3 > kMailMaxTriples) return "too many goods";
  for (size_t i = 0; i < goods.size(); ++i) {
    // Must precede the read below, which would throw on a string and truncate a fraction.
    if (!goods[i].is_number_integer()) return "goods are not integers";
    const int64_t v = goods[i].get<int64_t>();
    if (i % 3 == 0 && (v <= 0 || v > std::numeric_limits<int32_t>::max())) return "a goods id is out of range";
    if (i % 3 == 1 && (v < 1 || v > kMailMaxCount)) return "a goods count is out of range";
    if (i % 3 == 2 && (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()))
      return "a goods value is out of range";
  }
  if (m.title.size() > kMailMaxTitle || m.content.size() > kMailMaxContent) return "the text is too long";
  // Ids come from the database as 64-bit values, so a stored mail can fail here although SendMail
  // accepted it.
  if (m.id <= 0 || m.id > std::numeric_limits<int32_t>::max()) return "the mail id is out of range";
  return {};
}

// An amount of 0 adds nothing, not even a "0". Id 7, title "Hi", content "x", goods [1001,5,0],
// gold 50, exp 0 and gem 3 give "7Hix[1001,5,0]503". Order and separators must match what the game
// builds, or its check fails.
std::string MailSignedText(const MailRow& m) {
  std::string s = std::to_string(m.id) + m.title + m.content + "[";
  std::vector<int64_t> goods = GoodsOf(m.goods);
  for (size_t i = 0; i < goods.size(); ++i) {
    if (i > 0) s += ",";
    s += std::to_string(goods[i]);
  }
  s += "]";
  if (m.gold > 0) s += std::to_string(m.gold);
  if (m.exp > 0) s += std::to_string(m.exp);
  if (m.gem > 0) s += std::to_string(m.gem);
  return s;
}

int64_t SendMail(Storage& db, const std::string& json, int64_t now, std::string& error) {
  ordered_json j = ordered_json::parse(json, nullptr, false);
  if (!j.is_object()) {
    error = "the mail is not a JSON object";
    return 0;
  }
  // A text key of the wrong type silently takes the fallback, unlike the amounts below, which are
  // reported as errors.
  auto text = [&](const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
  };
  MailRow m;
  m.server = text("server", "default");
  const std::string to = text("to", "");
  m.title = text("title", "");
  m.content = text("content", "");
  for (auto [key, slot] : {std::pair{"gem", &m.gem}, {"gold", &m.gold}, {"cred", &m.cred}, {"exp", &m.exp}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    // The type test comes first because reading a string as a number would throw. A fraction such
    // as 5.0 is refused too.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > kMailMaxAmount) {
      error = std::string("\"") + key + "\" is not an amount of 0 to " + std::to_string(kMailMaxAmount);
      return 0;
    }
    *slot = static_cast<int32_t>(it->get<int64_t>());
  }
  // Stored as text whatever its JSON type; MailFault then rejects anything but a list of triples.
  if (auto it = j.find("goods"); it != j.end()) m.goods = Dump(*it);
  m.id = 1;  // checked for range once stored
  if (std::string fault = MailFault(m); !fault.empty()) {
    error = fault;
    return 0;
  }
  if (!KnownServer(db, m.server)) {
    error = "no server " + m.server;
    return 0;
  }
  // A local key match takes precedence over a nickname. Among players sharing a nickname, the last
  // one in the row order receives the mail.
  if (auto p = db.FindPlayer(m.server, to)) {
    m.lskey = p->lskey;
  } else {
    for (const PlayerRow& row : db.Players(m.server))
      if (!to.empty() && row.nickname == to) m.lskey = row.lskey;
  }
  if (m.lskey.empty()) {
    error = "no player " + to + " on " + m.server;
    return 0;
  }
  m.createdAt = now;
  // An id of 0 from storage means failure, so it doubles as this function's error result.
  m.id = db.AddMail(m);
  if (m.id == 0) error = "the mail could not be stored";
  return m.id;
}

void GameServer::AddMailEndpoints() {
  EndpointRules form;
  form.needsAid = true;

  // Reports are kept as they came, without the keys' values beyond the user key.
  auto keep = [this](const char* kind, const Request& req, const std::string& uskey) {
    const std::string server = FieldOr(req, "server");
    std::optional<std::string> fields = ReportFields(req);
    // Refusals answer "res" 0 with status 200, while a failed write answers 503, so the two can be
    // told apart.
    if (uskey.size() > kMaxKey || !fields || !KnownServer(storage(), server)) return Reply::Json({{"res", 0}});
    if (!storage().AddClientReport({kind, server, uskey, *fields, Now()})) return Reply::Text("unavailable", 503);
    return Reply::Json({{"res", 1}});
  };

  // An advert outcome; a watched advert (play 2) counts towards the player's adverts today.
  AddEndpoint(
      std::string(kBase) + "/adv.php",
      [this, keep](const Request& req) {
        const std::string uskey = FieldOr(req, "uskey"), lskey = FieldOr(req, "lskey");
        Reply r = keep("adv", req, uskey);
        // The 503 reply carries no JSON, hence the test before reading "res". The local key is
        // checked here and not earlier, so an outcome without one is still stored, just not
        // counted. The count does not alter the reply.
        if (r.json && (*r.json)["res"] == 1 && FieldOr(req, "play") == "2" && !lskey.empty() && lskey.size() <= kMaxKey)
          storage().CountAdvert(FieldOr(req, "server"), lskey, uskey, (Now() + kDayOffset) / 86400);
        return r;
      },
      form);

  // Starts from fresh rules instead of `form`, so this path does not ask for "aid"; the signature
  // still applies.
  EndpointRules report;
  report.signedFields = {"uk", "nick"};
  AddEndpoint(
      std::string(kBase) + "/report.php",
      [keep](const Request& req) {
        // The name is part of the report, so an empty one is refused before anything is stored.
        if (FieldOr(req, "nick").empty()) return Reply::Json({{"res", 0}});
        return keep("report", req, FieldOr(req, "uk"));
      },
      report);

  // Copied from `form`, so a log record needs both "aid" and the signature.
  EndpointRules logger = form;
  logger.signedFields = {"lk", "t", "v"};
  AddEndpoint(
      std::string(kBase) + "/logger.php", [keep](const Request& req) { return keep("log", req, FieldOr(req, "uk")); },
      logger);

  // The rankings of a server, built from its players' latest statistics: "ranking_list_CODE.json",
  // or "ranking_list.json" for the server "test". Only a valid code of a known server is looked up.
  EndpointRules get;
  get.method = "GET";
  const std::string rankPrefix = std::string(kBase) + "/loadjson/ranking_list";
  AddPrefixEndpoint(
      rankPrefix,
      [this, rankPrefix](const Request& req) {
        // "_s1.json" has 8 characters, so 2 are taken after the underscore and the code is "s1".
        // "_.json" has 6, leaves the code empty and ends in the 404 below.
        std::string rest = req.path.substr(rankPrefix.size());
        std::string code;
        if (rest == ".json") {
          code = "test";
        } else if (rest.size() > 6 && rest[0] == '_' && rest.ends_with(".json")) {
          code = rest.substr(1, rest.size() - 6);
        }
        if (!ValidCode(code) || !KnownServer(storage(), code)) return Reply::Text("not found", 404);
        std::vector<Ranked> all = RankedPlayers(storage(), code), recent;
        // Read once, so the cutoff of the "new" lists and the "time" sent agree.
        const int64_t now = Now();
        for (const Ranked& r : all)
          if (now - r.at <= kNewRankSeconds) recent.push_back(r);
        ordered_json j = ordered_json::object();
        j["time"] = now;
        j["list"] = RankEntries(all, false, false);
        j["lv"] = RankEntries(all, true, false);
        j["pow_new"] = RankEntries(recent, false, true);
        // The last use of `recent`, so it can be moved; a list added after this would find it
        // emptied.
        j["lv_new"] = RankEntries(std::move(recent), true, true);
        return Reply::Json(std::move(j));
      },
      get);

  // Mail. Both paths are signed over the local key, the data, the time and the nonce.
  EndpointRules mail = form;
  mail.signedFields = {"lskey", "data", "ts", "nonce"};
  // Fills both outputs even when it returns false; callers use them after a true result.
  auto player = [this](const Request& req, std::string& lskey, std::string& server) {
    lskey = FieldOr(req, "lskey");
    server = FieldOr(req, "server");
    return !lskey.empty() && lskey.size() <= kMaxKey && FieldOr(req, "nonce").size() <= kMaxKey &&
           KnownServer(storage(), server);
  };

  // The player's oldest unclaimed mail, or "0" when none waits. A stored mail beyond what a
  // mail may grant is refused (logged) and never sent.
  AddEndpoint(
      std::string(kBase) + "/mail/mail_svr.php",
      [this, player](const Request& req) {
        std::string lskey, server;
        if (!player(req, lskey, server)) return Reply::Text("0");
        // Serving a mail does not claim it, so the game gets the same one again until its claim
        // succeeds.
        while (std::optional<MailRow> m = storage().PendingMail(server, lskey)) {
          if (std::string fault = MailFault(*m); !fault.empty()) {
            LogNote("mail " + std::to_string(m->id) + " refused: " + fault);
            // Marks the refused mail with -1 in place of a claim time. Without this the next pass
            // would fetch the same mail again and the loop would not end, which is also why a
            // failed write leaves with 503.
            if (!storage().ClaimMail(server, lskey, m->id, -1)) return Reply::Text("unavailable", 503);
            continue;
          }
          // The local key goes into the authenticator, so the reply holds for this player alone.
          return Reply::Json(MailJson(*m, Authenticator({lskey, MailSignedText(*m)})));
        }
        return Reply::Text("0");
      },
      mail);

  // A claim: granted once, for the player's own unclaimed mail.
  AddEndpoint(
      std::string(kBase) + "/mail/mail_recv_svr.php",
      [this, player](const Request& req) {
        std::string lskey, server;
        const std::string data = FieldOr(req, "data");
        const int64_t id = ParseInt(data);
        // Converting back and comparing admits one spelling per id: "007" parses to 7 but is
        // refused, as are a sign and trailing characters.
        if (!player(req, lskey, server) || id <= 0 || std::to_string(id) != data) return Reply::Text("0");
        // The claim itself decides the grant, with no separate lookup before it, so a repeated
        // claim ends here with "res" 0 and no authenticator.
        if (!storage().ClaimMail(server, lskey, id, Now())) return Reply::Json({{"res", 0}, {"id", id}});
        ordered_json r = ordered_json::object();
        r["res"] = 1;
        r["id"] = id;
        r["tastws"] = Authenticator({lskey, data});
        return Reply::Json(std::move(r));
      },
      mail);
}

}  // namespace gameserver
