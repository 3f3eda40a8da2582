#include "server/Storage.h"

#include <sqlite3.h>

#include <charconv>

namespace gameserver {
namespace {

// Each step brings the schema from version i to i + 1; steps are never edited once shipped,
// only appended.
const char* const kMigrations[] = {
    // 1: servers, configuration values, tracking records; a default server.
    "CREATE TABLE servers ("
    "  id INTEGER PRIMARY KEY,"
    "  code VARCHAR(32) NOT NULL UNIQUE,"
    "  name VARCHAR(64) NOT NULL,"
    "  status VARCHAR(16) NOT NULL,"
    "  state INTEGER NOT NULL);"
    "CREATE TABLE config ("
    "  name VARCHAR(64) PRIMARY KEY,"
    "  value TEXT NOT NULL);"
    "CREATE TABLE track_records ("
    "  id INTEGER PRIMARY KEY,"
    "  received_at BIGINT NOT NULL,"
    "  logstore VARCHAR(64) NOT NULL,"
    "  type BIGINT NOT NULL,"
    "  fields TEXT NOT NULL);"
    "INSERT INTO servers (id, code, name, status, state) VALUES (1, 'default', '雾岚一区', 'enable', 1);"
    "INSERT INTO config (name, value) VALUES"
    "  ('notice', ''), ('tran', '0'), ('openvd', '0'), ('opengift', '0'), ('openmail', '0'),"
    "  ('remoteacv', '0'), ('fver', '0'), ('version', '10042'), ('sver', '1'), ('gm', '0'),"
    "  ('wlv', '0'), ('vd', '0'), ('it', '0'), ('tip', ''), ('lv_area', '[]'), ('pd', '1'), ('sd', '1');",
    // Cloud copies of saves and transfer passwords (salted hashes).
    "CREATE TABLE IF NOT EXISTS cloud_copies ("
    "  uskey VARCHAR(64) NOT NULL,"
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  pkey VARCHAR(64) NOT NULL,"
    "  tran INTEGER NOT NULL,"
    "  data TEXT NOT NULL,"
    "  updated_at BIGINT NOT NULL,"
    "  PRIMARY KEY (uskey, server));"
    "CREATE INDEX IF NOT EXISTS cloud_copies_pkey ON cloud_copies (pkey);"
    "CREATE TABLE IF NOT EXISTS cloud_transfers ("
    "  id INTEGER PRIMARY KEY,"
    "  uskey VARCHAR(64) NOT NULL,"
    "  server VARCHAR(32) NOT NULL,"
    "  salt VARCHAR(64) NOT NULL,"
    "  hash VARCHAR(128) NOT NULL,"
    "  iterations INTEGER NOT NULL,"
    "  created_at BIGINT NOT NULL,"
    "  used_at BIGINT NOT NULL,"
    "  fetch_token VARCHAR(64) NOT NULL,"
    "  fetch_until BIGINT NOT NULL);",
    // Players (names unique per server), the voucher shop, festival activities and the
    // configuration's switches and periods.
    "CREATE TABLE players ("
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  uskey VARCHAR(64) NOT NULL,"
    "  nickname VARCHAR(96),"
    "  card_on INTEGER NOT NULL,"
    "  card_days INTEGER NOT NULL,"
    "  adv_day BIGINT NOT NULL,"
    "  adv_num INTEGER NOT NULL,"
    "  stats TEXT NOT NULL,"
    "  stats_at BIGINT NOT NULL,"
    "  PRIMARY KEY (server, lskey));"
    "CREATE UNIQUE INDEX players_nickname ON players (server, nickname);"
    "CREATE TABLE vd_shop ("
    "  id INTEGER PRIMARY KEY,"
    "  position INTEGER NOT NULL,"
    "  name VARCHAR(64) NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  goods TEXT NOT NULL,"
    "  price INTEGER NOT NULL);"
    "CREATE TABLE festival_activities ("
    "  id INTEGER PRIMARY KEY,"
    "  position INTEGER NOT NULL,"
    "  name VARCHAR(64) NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  period TEXT);"
    "CREATE TABLE festival_gifts ("
    "  activity_id INTEGER NOT NULL,"
    "  id INTEGER NOT NULL,"
    "  position INTEGER NOT NULL,"
    "  name VARCHAR(64) NOT NULL,"
    "  description VARCHAR(256) NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  gold INTEGER NOT NULL,"
    "  gbox INTEGER NOT NULL,"
    "  price INTEGER NOT NULL,"
    "  num INTEGER NOT NULL,"
    "  PRIMARY KEY (activity_id, id));"
    "INSERT INTO config (name, value) VALUES"
    "  ('openxw', '0'), ('opence', '0'), ('openhd', '0'), ('openwlc', '0'), ('xwperiod', '[]'),"
    "  ('hdperiod', '[]'), ('remoteconsume', '0'), ('vr', '1');",
    // Team snapshots, one per player of a server, and stope snapshots with their own ids.
    "CREATE TABLE team_snapshots ("
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  uskey VARCHAR(64) NOT NULL,"
    "  power BIGINT NOT NULL,"
    "  data TEXT NOT NULL,"
    "  updated_at BIGINT NOT NULL,"
    "  PRIMARY KEY (server, lskey));"
    "CREATE TABLE stope_snapshots ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  uskey VARCHAR(64) NOT NULL,"
    "  power BIGINT NOT NULL,"
    "  data TEXT NOT NULL,"
    "  updated_at BIGINT NOT NULL,"
    "  UNIQUE (server, lskey));",
};

// A prepared statement, finalized when it goes.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK; }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  bool ok() const { return ok_; }
  Stmt& Bind(int i, const std::string& v) {
    ok_ = ok_ && sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Stmt& Bind(int i, int64_t v) {
    ok_ = ok_ && sqlite3_bind_int64(s_, i, v) == SQLITE_OK;
    return *this;
  }
  // True while a row is available.
  bool Row() { return ok_ && sqlite3_step(s_) == SQLITE_ROW; }
  bool Done() { return ok_ && sqlite3_step(s_) == SQLITE_DONE; }
  int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
  bool IsNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
  std::string Text(int col) const {
    const unsigned char* p = sqlite3_column_text(s_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(s_, col))) : "";
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  bool ok_ = false;
};

ServerRow ReadServer(const Stmt& s) {
  ServerRow r;
  r.id = static_cast<int32_t>(s.Int(0));
  r.code = s.Text(1);
  r.name = s.Text(2);
  r.status = s.Text(3);
  r.state = static_cast<int32_t>(s.Int(4));
  return r;
}

}  // namespace

Storage::~Storage() { Close(); }

void Storage::Close() {
  std::lock_guard<std::mutex> lk(mutex_);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool Storage::Open(const std::string& file, std::string& error) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (db_) return true;
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    error = "cannot open database " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  if (!Migrate(error)) {
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

bool Storage::ExecLocked(const std::string& sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : "database error";
  sqlite3_free(msg);
  return false;
}

bool Storage::Migrate(std::string& error) {
  if (!ExecLocked("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);", error)) return false;
  int64_t version = 0;
  bool any = false;
  {
    Stmt s(db_, "SELECT version FROM schema_version;");
    if (s.Row()) {
      version = s.Int(0);
      any = true;
    }
  }
  const int64_t latest = static_cast<int64_t>(std::size(kMigrations));
  if (version > latest) {
    error = "the database was written by a newer server (schema " + std::to_string(version) + ")";
    return false;
  }
  for (int64_t v = version; v < latest; ++v) {
    std::string step =
        std::string("BEGIN;") + kMigrations[v] +
        (any ? "UPDATE schema_version SET version = " : "INSERT INTO schema_version (version) VALUES (") +
        std::to_string(v + 1) + (any ? ";" : ");") + "COMMIT;";
    if (!ExecLocked(step, error)) {
      std::string ignored;
      ExecLocked("ROLLBACK;", ignored);
      error = "schema step " + std::to_string(v + 1) + ": " + error;
      return false;
    }
    any = true;
  }
  return true;
}

int32_t Storage::LatestSchema() { return static_cast<int32_t>(std::size(kMigrations)); }

int32_t Storage::SchemaVersion() {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return 0;
  Stmt s(db_, "SELECT version FROM schema_version;");
  return s.Row() ? static_cast<int32_t>(s.Int(0)) : 0;
}

std::vector<ServerRow> Storage::Servers() {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<ServerRow> out;
  if (!db_) return out;
  Stmt s(db_, "SELECT id, code, name, status, state FROM servers ORDER BY id;");
  while (s.Row()) out.push_back(ReadServer(s));
  return out;
}

std::optional<ServerRow> Storage::FindServer(const std::string& code) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(db_, "SELECT id, code, name, status, state FROM servers WHERE code = ?;");
  s.Bind(1, code);
  if (!s.Row()) return std::nullopt;
  return ReadServer(s);
}

bool Storage::PutServer(const ServerRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt del(db_, "DELETE FROM servers WHERE id = ? OR code = ?;");
  if (!del.Bind(1, int64_t{row.id}).Bind(2, row.code).Done()) return false;
  Stmt s(db_, "INSERT INTO servers (id, code, name, status, state) VALUES (?, ?, ?, ?, ?);");
  return s.Bind(1, int64_t{row.id})
      .Bind(2, row.code)
      .Bind(3, row.name)
      .Bind(4, row.status)
      .Bind(5, int64_t{row.state})
      .Done();
}

std::string Storage::Config(const std::string& name, const std::string& fallback) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return fallback;
  Stmt s(db_, "SELECT value FROM config WHERE name = ?;");
  s.Bind(1, name);
  return s.Row() ? s.Text(0) : fallback;
}

int64_t Storage::ConfigInt(const std::string& name, int64_t fallback) {
  std::string text = Config(name);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? v : fallback;
}

bool Storage::SetConfig(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt del(db_, "DELETE FROM config WHERE name = ?;");
  if (!del.Bind(1, name).Done()) return false;
  Stmt s(db_, "INSERT INTO config (name, value) VALUES (?, ?);");
  return s.Bind(1, name).Bind(2, value).Done();
}

bool Storage::AddTrack(const TrackRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_, "INSERT INTO track_records (received_at, logstore, type, fields) VALUES (?, ?, ?, ?);");
  return s.Bind(1, row.receivedAt).Bind(2, row.logstore).Bind(3, row.type).Bind(4, row.fields).Done();
}

std::vector<TrackRow> Storage::Tracks() {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<TrackRow> out;
  if (!db_) return out;
  Stmt s(db_, "SELECT received_at, logstore, type, fields FROM track_records ORDER BY id;");
  while (s.Row()) out.push_back({s.Int(0), s.Text(1), s.Int(2), s.Text(3)});
  return out;
}

namespace {

CloudCopyRow ReadCopy(const Stmt& s) {
  CloudCopyRow r;
  r.uskey = s.Text(0);
  r.server = s.Text(1);
  r.lskey = s.Text(2);
  r.pkey = s.Text(3);
  r.tran = static_cast<int32_t>(s.Int(4));
  r.data = s.Text(5);
  r.updatedAt = s.Int(6);
  return r;
}

TransferRow ReadTransfer(const Stmt& s) {
  TransferRow r;
  r.id = s.Int(0);
  r.uskey = s.Text(1);
  r.server = s.Text(2);
  r.salt = s.Text(3);
  r.hash = s.Text(4);
  r.iterations = static_cast<int32_t>(s.Int(5));
  r.createdAt = s.Int(6);
  r.usedAt = s.Int(7);
  r.fetchToken = s.Text(8);
  r.fetchUntil = s.Int(9);
  return r;
}

constexpr const char* kCopyColumns = "SELECT uskey, server, lskey, pkey, tran, data, updated_at FROM cloud_copies ";
constexpr const char* kTransferColumns =
    "SELECT id, uskey, server, salt, hash, iterations, created_at, used_at, fetch_token, fetch_until "
    "FROM cloud_transfers ";

}  // namespace

bool Storage::PutCloudCopy(const CloudCopyRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt del(db_, "DELETE FROM cloud_copies WHERE uskey = ? AND server = ?;");
  if (!del.Bind(1, row.uskey).Bind(2, row.server).Done()) return false;
  Stmt s(db_,
         "INSERT INTO cloud_copies (uskey, server, lskey, pkey, tran, data, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?);");
  return s.Bind(1, row.uskey)
      .Bind(2, row.server)
      .Bind(3, row.lskey)
      .Bind(4, row.pkey)
      .Bind(5, int64_t{row.tran})
      .Bind(6, row.data)
      .Bind(7, row.updatedAt)
      .Done();
}

std::optional<CloudCopyRow> Storage::CloudCopy(const std::string& uskey, const std::string& server) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(db_, (std::string(kCopyColumns) + "WHERE uskey = ? AND server = ?;").c_str());
  s.Bind(1, uskey).Bind(2, server);
  if (!s.Row()) return std::nullopt;
  return ReadCopy(s);
}

std::optional<CloudCopyRow> Storage::LatestCloudCopyOf(const std::string& who) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(db_, (std::string(kCopyColumns) + "WHERE uskey = ? OR pkey = ? ORDER BY updated_at DESC LIMIT 1;").c_str());
  s.Bind(1, who).Bind(2, who);
  if (!s.Row()) return std::nullopt;
  return ReadCopy(s);
}

bool Storage::AddTransfer(const TransferRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_,
         "INSERT INTO cloud_transfers (uskey, server, salt, hash, iterations, created_at, used_at, fetch_token, "
         "fetch_until) VALUES (?, ?, ?, ?, ?, ?, 0, '', 0);");
  return s.Bind(1, row.uskey)
      .Bind(2, row.server)
      .Bind(3, row.salt)
      .Bind(4, row.hash)
      .Bind(5, int64_t{row.iterations})
      .Bind(6, row.createdAt)
      .Done();
}

std::vector<TransferRow> Storage::OpenTransfers(const std::string& server, int64_t since) {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<TransferRow> out;
  if (!db_) return out;
  Stmt s(db_, (std::string(kTransferColumns) +
               "WHERE server = ? AND used_at = 0 AND created_at >= ? ORDER BY created_at DESC, id DESC LIMIT 64;")
                  .c_str());
  s.Bind(1, server).Bind(2, since);
  while (s.Row()) out.push_back(ReadTransfer(s));
  return out;
}

std::optional<TransferRow> Storage::TransferByToken(const std::string& token) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_ || token.empty()) return std::nullopt;
  Stmt s(db_, (std::string(kTransferColumns) + "WHERE fetch_token = ? AND used_at = 0;").c_str());
  s.Bind(1, token);
  if (!s.Row()) return std::nullopt;
  return ReadTransfer(s);
}

bool Storage::SetTransferToken(int64_t id, const std::string& token, int64_t until) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_, "UPDATE cloud_transfers SET fetch_token = ?, fetch_until = ? WHERE id = ?;");
  return s.Bind(1, token).Bind(2, until).Bind(3, id).Done();
}

bool Storage::CloseTransfer(int64_t id, int64_t at) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_, "UPDATE cloud_transfers SET used_at = ?, fetch_token = '', fetch_until = 0 WHERE id = ?;");
  return s.Bind(1, at).Bind(2, id).Done();
}

// ---- players, the voucher shop and festival activities ----

namespace {

PlayerRow ReadPlayer(const Stmt& s) {
  PlayerRow r;
  r.server = s.Text(0);
  r.lskey = s.Text(1);
  r.uskey = s.Text(2);
  r.nickname = s.Text(3);
  r.cardOn = static_cast<int32_t>(s.Int(4));
  r.cardDays = static_cast<int32_t>(s.Int(5));
  r.advDay = s.Int(6);
  r.advNum = static_cast<int32_t>(s.Int(7));
  r.stats = s.Text(8);
  r.statsAt = s.Int(9);
  return r;
}

constexpr const char* kPlayerColumns =
    "SELECT server, lskey, uskey, nickname, card_on, card_days, adv_day, adv_num, stats, stats_at FROM players "
    "WHERE server = ? AND lskey = ?;";

std::optional<PlayerRow> FindPlayerLocked(sqlite3* db, const std::string& server, const std::string& lskey) {
  Stmt s(db, kPlayerColumns);
  s.Bind(1, server).Bind(2, lskey);
  if (!s.Row()) return std::nullopt;
  return ReadPlayer(s);
}

bool InsertPlayerLocked(sqlite3* db, const PlayerRow& r) {
  Stmt s(db,
         "INSERT INTO players (server, lskey, uskey, nickname, card_on, card_days, adv_day, adv_num, stats, stats_at) "
         "VALUES (?, ?, ?, NULLIF(?, ''), ?, ?, ?, ?, ?, ?);");
  return s.Bind(1, r.server)
      .Bind(2, r.lskey)
      .Bind(3, r.uskey)
      .Bind(4, r.nickname)
      .Bind(5, int64_t{r.cardOn})
      .Bind(6, int64_t{r.cardDays})
      .Bind(7, r.advDay)
      .Bind(8, int64_t{r.advNum})
      .Bind(9, r.stats)
      .Bind(10, r.statsAt)
      .Done();
}

}  // namespace

std::vector<VdShopRow> Storage::VdShop() {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<VdShopRow> out;
  if (!db_) return out;
  Stmt s(db_, "SELECT id, position, name, type, goods, price FROM vd_shop ORDER BY position, id;");
  while (s.Row())
    out.push_back({static_cast<int32_t>(s.Int(0)), static_cast<int32_t>(s.Int(1)), s.Text(2),
                   static_cast<int32_t>(s.Int(3)), s.Text(4), static_cast<int32_t>(s.Int(5))});
  return out;
}

bool Storage::PutVdShop(const VdShopRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt del(db_, "DELETE FROM vd_shop WHERE id = ?;");
  if (!del.Bind(1, int64_t{row.id}).Done()) return false;
  Stmt s(db_, "INSERT INTO vd_shop (id, position, name, type, goods, price) VALUES (?, ?, ?, ?, ?, ?);");
  return s.Bind(1, int64_t{row.id})
      .Bind(2, int64_t{row.position})
      .Bind(3, row.name)
      .Bind(4, int64_t{row.type})
      .Bind(5, row.goods)
      .Bind(6, int64_t{row.price})
      .Done();
}

std::vector<FestivalRow> Storage::Festivals() {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<FestivalRow> out;
  if (!db_) return out;
  {
    Stmt s(db_, "SELECT id, position, name, type, period FROM festival_activities ORDER BY position, id;");
    while (s.Row()) {
      FestivalRow r;
      r.id = static_cast<int32_t>(s.Int(0));
      r.position = static_cast<int32_t>(s.Int(1));
      r.name = s.Text(2);
      r.type = static_cast<int32_t>(s.Int(3));
      if (!s.IsNull(4)) r.period = s.Text(4);
      out.push_back(std::move(r));
    }
  }
  for (FestivalRow& a : out) {
    Stmt s(db_,
           "SELECT id, position, name, description, type, gold, gbox, price, num FROM festival_gifts "
           "WHERE activity_id = ? ORDER BY position, id;");
    s.Bind(1, int64_t{a.id});
    while (s.Row()) {
      auto i32 = [&](int col) { return static_cast<int32_t>(s.Int(col)); };
      a.gifts.push_back({i32(0), i32(1), s.Text(2), s.Text(3), i32(4), i32(5), i32(6), i32(7), i32(8)});
    }
  }
  return out;
}

bool Storage::PutFestival(const FestivalRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  std::string error;
  if (!ExecLocked("BEGIN;", error)) return false;
  auto put = [&] {
    Stmt delA(db_, "DELETE FROM festival_activities WHERE id = ?;");
    Stmt delG(db_, "DELETE FROM festival_gifts WHERE activity_id = ?;");
    if (!delA.Bind(1, int64_t{row.id}).Done() || !delG.Bind(1, int64_t{row.id}).Done()) return false;
    Stmt a(db_, "INSERT INTO festival_activities (id, position, name, type, period) VALUES (?, ?, ?, ?, ?);");
    a.Bind(1, int64_t{row.id}).Bind(2, int64_t{row.position}).Bind(3, row.name).Bind(4, int64_t{row.type});
    if (row.period) a.Bind(5, *row.period);
    if (!a.Done()) return false;
    for (const FestivalGiftRow& g : row.gifts) {
      Stmt s(db_,
             "INSERT INTO festival_gifts (activity_id, id, position, name, description, type, gold, gbox, price, num) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
      if (!s.Bind(1, int64_t{row.id})
               .Bind(2, int64_t{g.id})
               .Bind(3, int64_t{g.position})
               .Bind(4, g.name)
               .Bind(5, g.desc)
               .Bind(6, int64_t{g.type})
               .Bind(7, int64_t{g.gold})
               .Bind(8, int64_t{g.gbox})
               .Bind(9, int64_t{g.price})
               .Bind(10, int64_t{g.num})
               .Done())
        return false;
    }
    return true;
  };
  if (put() && ExecLocked("COMMIT;", error)) return true;
  ExecLocked("ROLLBACK;", error);
  return false;
}

std::optional<PlayerRow> Storage::FindPlayer(const std::string& server, const std::string& lskey) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  return FindPlayerLocked(db_, server, lskey);
}

std::optional<PlayerRow> Storage::TouchPlayer(const std::string& server, const std::string& lskey,
                                              const std::string& uskey) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  if (auto found = FindPlayerLocked(db_, server, lskey)) return found;
  PlayerRow r;
  r.server = server;
  r.lskey = lskey;
  r.uskey = uskey;
  if (!InsertPlayerLocked(db_, r)) return std::nullopt;
  return r;
}

bool Storage::PutPlayer(const PlayerRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt del(db_, "DELETE FROM players WHERE server = ? AND lskey = ?;");
  if (!del.Bind(1, row.server).Bind(2, row.lskey).Done()) return false;
  return InsertPlayerLocked(db_, row);
}

NameResult Storage::SetNickname(const std::string& server, const std::string& lskey, const std::string& uskey,
                                const std::string& name) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return NameResult::Failed;
  {
    Stmt s(db_, "SELECT lskey FROM players WHERE server = ? AND nickname = ?;");
    s.Bind(1, server).Bind(2, name);
    if (s.Row()) return s.Text(0) == lskey ? NameResult::Ok : NameResult::Taken;
  }
  if (FindPlayerLocked(db_, server, lskey)) {
    Stmt s(db_, "UPDATE players SET nickname = ?, uskey = ? WHERE server = ? AND lskey = ?;");
    return s.Bind(1, name).Bind(2, uskey).Bind(3, server).Bind(4, lskey).Done() ? NameResult::Ok : NameResult::Failed;
  }
  PlayerRow r;
  r.server = server;
  r.lskey = lskey;
  r.uskey = uskey;
  r.nickname = name;
  return InsertPlayerLocked(db_, r) ? NameResult::Ok : NameResult::Failed;
}

bool Storage::PutPlayerStats(const std::string& server, const std::string& lskey, const std::string& uskey,
                             const std::string& stats, int64_t at) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  if (FindPlayerLocked(db_, server, lskey)) {
    Stmt s(db_, "UPDATE players SET stats = ?, stats_at = ?, uskey = ? WHERE server = ? AND lskey = ?;");
    return s.Bind(1, stats).Bind(2, at).Bind(3, uskey).Bind(4, server).Bind(5, lskey).Done();
  }
  PlayerRow r;
  r.server = server;
  r.lskey = lskey;
  r.uskey = uskey;
  r.stats = stats;
  r.statsAt = at;
  return InsertPlayerLocked(db_, r);
}

namespace {
const char* const kSnapshotTables[] = {"team_snapshots", "stope_snapshots"};
const char* SnapshotTable(SnapshotKind kind) { return kSnapshotTables[kind == SnapshotKind::Team ? 0 : 1]; }

SnapshotRow ReadSnapshot(const Stmt& s) {
  SnapshotRow r;
  r.id = s.Int(0);
  r.server = s.Text(1);
  r.lskey = s.Text(2);
  r.uskey = s.Text(3);
  r.power = s.Int(4);
  r.data = s.Text(5);
  r.updatedAt = s.Int(6);
  return r;
}
}  // namespace

bool Storage::PutSnapshot(SnapshotKind kind, const SnapshotRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  // An upsert keeps the row (and a stope snapshot its id).
  const std::string sql = std::string("INSERT INTO ") + SnapshotTable(kind) +
                          " (server, lskey, uskey, power, data, updated_at) VALUES (?, ?, ?, ?, ?, ?)"
                          " ON CONFLICT (server, lskey) DO UPDATE SET uskey = excluded.uskey,"
                          " power = excluded.power, data = excluded.data, updated_at = excluded.updated_at;";
  Stmt s(db_, sql.c_str());
  return s.Bind(1, row.server)
      .Bind(2, row.lskey)
      .Bind(3, row.uskey)
      .Bind(4, row.power)
      .Bind(5, row.data)
      .Bind(6, row.updatedAt)
      .Done();
}

std::optional<SnapshotRow> Storage::Snapshot(SnapshotKind kind, const std::string& server, const std::string& lskey) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  const std::string sql = std::string("SELECT rowid, server, lskey, uskey, power, data, updated_at FROM ") +
                          SnapshotTable(kind) + " WHERE server = ? AND lskey = ?;";
  Stmt s(db_, sql.c_str());
  s.Bind(1, server).Bind(2, lskey);
  if (!s.Row()) return std::nullopt;
  return ReadSnapshot(s);
}

std::optional<SnapshotRow> Storage::TeamSnapshotByNickname(const std::string& server, const std::string& nickname) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(db_,
         "SELECT t.rowid, t.server, t.lskey, t.uskey, t.power, t.data, t.updated_at FROM team_snapshots t"
         " JOIN players p ON p.server = t.server AND p.lskey = t.lskey WHERE t.server = ? AND p.nickname = ?;");
  s.Bind(1, server).Bind(2, nickname);
  if (!s.Row()) return std::nullopt;
  return ReadSnapshot(s);
}

std::optional<SnapshotRow> Storage::StopeSnapshot(int64_t id) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(db_, "SELECT id, server, lskey, uskey, power, data, updated_at FROM stope_snapshots WHERE id = ?;");
  s.Bind(1, id);
  if (!s.Row()) return std::nullopt;
  return ReadSnapshot(s);
}

}  // namespace gameserver
