// The operations the server answers: the time endpoint, the server list, the server check and
// the log service.
#include <charconv>

#include "server/GameServer.h"

namespace gameserver {
namespace {

using nlohmann::ordered_json;

constexpr size_t kMaxTrackFields = 64;
constexpr size_t kMaxTrackValue = 4096;

int64_t ParseInt(const std::string& text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// A stored table of world-level bands; anything but an array of integer arrays gives none.
ordered_json LevelBands(const std::string& text) {
  ordered_json bands = ordered_json::parse(text, nullptr, false);
  if (!bands.is_array()) return ordered_json::array();
  for (const auto& row : bands) {
    if (!row.is_array()) return ordered_json::array();
    for (const auto& v : row)
      if (!v.is_number_integer()) return ordered_json::array();
  }
  return bands;
}

}  // namespace

void GameServer::AddProtocolEndpoints() {
  EndpointRules form;
  form.needsAid = true;
  EndpointRules get;
  get.method = "GET";

  // The machine's clock (with the offset), as decimal Unix seconds.
  AddEndpoint("/timestamp.php", [this](const Request&) { return Reply::Text(std::to_string(Now())); });

  // The server list and the switches that come with it.
  AddEndpoint(
      std::string(kBase) + "/server_info.php",
      [this](const Request&) {
        Storage& db = storage();
        ordered_json list = ordered_json::array();
        for (const ServerRow& s : db.Servers())
          list.push_back(ordered_json{{"id", s.id}, {"code", s.code}, {"name", s.name}, {"status", s.status}});
        ordered_json r = ordered_json::object();
        r["tran"] = db.ConfigInt("tran");
        r["msg"] = db.Config("notice");
        r["server"] = std::move(list);
        r["openvd"] = db.ConfigInt("openvd");
        r["opengift"] = db.ConfigInt("opengift");
        r["openmail"] = db.ConfigInt("openmail");
        r["remoteacv"] = db.ConfigInt("remoteacv");
        return Reply::Json(std::move(r));
      },
      form);

  // The server check: the chosen server's state, versions, world level and upload switches.
  AddEndpoint(
      std::string(kBase) + "/server.php",
      [this](const Request& req) {
        Storage& db = storage();
        int32_t state = 0;
        if (const std::string* code = req.Field("server"))
          if (auto s = db.FindServer(*code)) state = s->status == "enable" ? s->state : 0;
        ordered_json r = ordered_json::object();
        r["fver"] = db.ConfigInt("fver");
        r["version"] = db.ConfigInt("version");
        r["server"] = state;
        for (const char* key : {"sver", "gm", "wlv", "vd", "it"}) r[key] = db.ConfigInt(key);
        r["tip"] = db.Config("tip");
        r["lv_area"] = LevelBands(db.Config("lv_area", "[]"));
        r["pd"] = db.ConfigInt("pd");
        r["sd"] = db.ConfigInt("sd");
        return Reply::Json(std::move(r));
      },
      form);

  // The log service's web tracking: one GET per record, the record in the query.
  AddEndpoint(
      "/logstores/vexlog/track",
      [this](const Request& req) {
        const std::string* api = req.Field("APIVersion");
        if (!api || *api != "0.6.0" || req.fields.size() > kMaxTrackFields) return Reply::Text("bad request", 400);
        ordered_json fields = ordered_json::object();
        for (const auto& [k, v] : req.fields) {
          if (k == "APIVersion") continue;
          if (v.size() > kMaxTrackValue) return Reply::Text("bad request", 400);
          fields[k] = v;
        }
        const std::string* type = req.Field("Type");
        std::string text = fields.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
        if (!storage().AddTrack({Now(), "vexlog", type ? ParseInt(*type) : 0, text}))
          return Reply::Text("unavailable", 503);
        return Reply::Text("");
      },
      get);
}

}  // namespace gameserver
