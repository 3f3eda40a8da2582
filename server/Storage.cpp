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

}  // namespace gameserver
