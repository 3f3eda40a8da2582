// Team snapshots: "/team_up.php", "/team_load.php", "/team_load_new.php" and the stope pair
// "/social/stope_up.php", "/social/stope_load.php". A snapshot is kept per player as uploaded;
// a download answers its text, or "error" when there is none.
#include <charconv>

#include "server/GameServer.h"

namespace gameserver {
namespace {

using nlohmann::ordered_json;

constexpr size_t kMaxKey = 64;
constexpr size_t kMaxNick = 96;
constexpr size_t kMaxSnapshotBytes = 256 * 1024;
constexpr const char* kHead = "{\"vercode\":\"";
constexpr size_t kHeadLength = 12 + 16;

const std::string& FieldOr(const Request& req, const char* name) {
  static const std::string* none = new std::string();
  const std::string* v = req.Field(name);
  return v ? *v : *none;
}

bool Printable(const std::string& s, size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

std::optional<int64_t> Decimal(const std::string& s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// A text that opens like a snapshot and reads as a JSON object.
bool LooksLikeSnapshot(const std::string& data) {
  if (data.size() > kMaxSnapshotBytes || data.size() < kHeadLength || data.rfind(kHead, 0) != 0) return false;
  ordered_json j = ordered_json::parse(data, nullptr, false);
  return j.is_object();
}

Reply Result(int res, const char* msg = nullptr) {
  ordered_json j{{"res", res}};
  if (msg) j["msg"] = msg;
  return Reply::Json(std::move(j));
}

Reply Snapshot(const std::optional<SnapshotRow>& row) { return Reply::Text(row ? row->data : "error"); }

// The stored stope snapshot with its player's server named, signed with the snapshot code the
// game accepts from the server; unchanged while the server has no such code.
std::string WithServer(const SnapshotRow& row, const std::string& pkCode) {
  // After the code: its closing quote, then ',' and the other members, or '}'.
  const size_t at = kHeadLength + 1;
  if (pkCode.empty() || row.data.size() <= at || row.data[kHeadLength] != '"' ||
      (row.data[at] != ',' && row.data[at] != '}'))
    return row.data;
  std::string out = kHead + pkCode + "\",\"server\":" + ordered_json(row.server).dump();
  out.append(row.data, at);
  return out;
}

}  // namespace

void GameServer::AddSnapshotEndpoints() {
  EndpointRules form;
  form.needsAid = true;

  const auto upload = [this](SnapshotKind kind) {
    return [this, kind](const Request& req) {
      SnapshotRow row;
      row.uskey = FieldOr(req, "uskey");
      row.lskey = FieldOr(req, "lskey");
      row.server = FieldOr(req, "server");
      row.data = FieldOr(req, "data");
      std::optional<int64_t> power = Decimal(FieldOr(req, "power"));
      if (!Printable(row.uskey, kMaxKey) || !Printable(row.lskey, kMaxKey) || !storage().FindServer(row.server) ||
          !power || *power < 0 || !LooksLikeSnapshot(row.data))
        return kind == SnapshotKind::Stope ? Result(0, "数据错误") : Result(0);
      row.power = *power;
      row.updatedAt = Now();
      if (!storage().PutSnapshot(kind, row))
        return kind == SnapshotKind::Stope ? Result(0, "服务器繁忙，请稍后再试") : Result(0);
      if (kind == SnapshotKind::Team) return Result(1);
      std::optional<SnapshotRow> kept = storage().Snapshot(kind, row.server, row.lskey);
      ordered_json j{{"res", 1}};
      if (kept) j["tid"] = std::to_string(kept->id);
      return Reply::Json(std::move(j));
    };
  };
  AddEndpoint(std::string(kBase) + "/team_up.php", upload(SnapshotKind::Team), form);
  AddEndpoint(std::string(kBase) + "/social/stope_up.php", upload(SnapshotKind::Stope), form);

  AddEndpoint(
      std::string(kBase) + "/team_load.php",
      [this](const Request& req) {
        const std::string& nick = FieldOr(req, "nick");
        if (nick.empty() || nick.size() > kMaxNick) return Reply::Text("error");
        return Snapshot(storage().TeamSnapshotByNickname(FieldOr(req, "server"), nick));
      },
      form);
  AddEndpoint(
      std::string(kBase) + "/team_load_new.php",
      [this](const Request& req) {
        const std::string& lskey = FieldOr(req, "lskey");
        if (!Printable(lskey, kMaxKey)) return Reply::Text("error");
        return Snapshot(storage().Snapshot(SnapshotKind::Team, FieldOr(req, "server"), lskey));
      },
      form);
  AddEndpoint(
      std::string(kBase) + "/social/stope_load.php",
      [this](const Request& req) {
        std::optional<int64_t> tid = Decimal(FieldOr(req, "tid"));
        std::optional<SnapshotRow> row = tid && *tid > 0 ? storage().StopeSnapshot(*tid) : std::nullopt;
        if (!row) return Reply::Text("error");
        return Reply::Text(WithServer(*row, config().pkCode));
      },
      form);
}

}  // namespace gameserver
