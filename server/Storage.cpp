/*
 * Keeps the game server's lasting state in one SQLite database behind a single connection. Open
 * creates the file if needed and brings the schema up to date; until it succeeds, and again after
 * Close, the other methods answer with an empty, fallback or failure result. Public methods that
 * use the connection hold mutex_ for their whole run, and the mutex is not recursive, so they
 * share work through helpers without a lock of their own (several named with "Locked") and must
 * not call one another while holding it. Rows are read by Read functions that depend on the column
 * order of their SELECT. Changes that must succeed or fail together run in a transaction.
 */
#include "server/Storage.h"

#include <sqlite3.h>

#include <algorithm>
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
    // Card codes, the store's gift codes and their redemptions, server credit with its
    // spendings, and team rewards.
    "CREATE TABLE card_codes ("
    "  code VARCHAR(64) PRIMARY KEY,"
    "  days INTEGER NOT NULL,"
    "  created_at BIGINT NOT NULL,"
    "  used_server VARCHAR(32) NOT NULL,"
    "  used_lskey VARCHAR(64) NOT NULL,"
    "  used_at BIGINT NOT NULL);"
    "CREATE TABLE store_gift_codes ("
    "  code VARCHAR(64) PRIMARY KEY,"
    "  content TEXT NOT NULL,"
    "  created_at BIGINT NOT NULL);"
    "CREATE TABLE store_gift_redemptions ("
    "  code VARCHAR(64) NOT NULL,"
    "  character_id VARCHAR(128) NOT NULL,"
    "  redeemed_at BIGINT NOT NULL,"
    "  PRIMARY KEY (code, character_id));"
    "CREATE TABLE credits ("
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  dungeon INTEGER NOT NULL,"
    "  adv INTEGER NOT NULL,"
    "  stope INTEGER NOT NULL,"
    "  PRIMARY KEY (server, lskey));"
    "CREATE TABLE credit_spends ("
    "  id INTEGER PRIMARY KEY,"
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  type VARCHAR(16) NOT NULL,"
    "  amount INTEGER NOT NULL,"
    "  shopid INTEGER NOT NULL,"
    "  spent_at BIGINT NOT NULL);"
    "CREATE TABLE team_rewards ("
    "  id INTEGER PRIMARY KEY,"
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  reward TEXT NOT NULL,"
    "  created_at BIGINT NOT NULL,"
    "  claimed_at BIGINT NOT NULL);"
    "CREATE INDEX team_rewards_player ON team_rewards (server, lskey, claimed_at);",
    // Server mail, and the reports games send (advert outcomes, player reports, log records).
    "CREATE TABLE mails ("
    "  id INTEGER PRIMARY KEY,"
    "  server VARCHAR(32) NOT NULL,"
    "  lskey VARCHAR(64) NOT NULL,"
    "  title VARCHAR(256) NOT NULL,"
    "  content TEXT NOT NULL,"
    "  goods TEXT NOT NULL,"
    "  gem INTEGER NOT NULL,"
    "  gold INTEGER NOT NULL,"
    "  cred INTEGER NOT NULL,"
    "  exp INTEGER NOT NULL,"
    "  created_at BIGINT NOT NULL,"
    "  claimed_at BIGINT NOT NULL);"
    "CREATE INDEX mails_player ON mails (server, lskey, claimed_at);"
    "CREATE TABLE client_reports ("
    "  id INTEGER PRIMARY KEY,"
    "  kind VARCHAR(16) NOT NULL,"
    "  server VARCHAR(32) NOT NULL,"
    "  uskey VARCHAR(64) NOT NULL,"
    "  fields TEXT NOT NULL,"
    "  received_at BIGINT NOT NULL);",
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
  // The text is read up to its NUL and one statement is compiled. On failure s_ stays null and ok_
  // false, which turns the later Bind, Row and Done calls into refusals, so callers need no
  // separate check.
  Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK; }
  // Finalizing a null statement does nothing. In the methods the lock is declared before the
  // statements, so they are finalized before the mutex is released.
  ~Stmt() { sqlite3_finalize(s_); }
  // A copy would finalize the same statement twice.
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  bool ok() const { return ok_; }
  // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so v may be a
  // temporary. A failed bind leaves ok_ false for good, so a whole chain of binds can be judged by
  // the final Row or Done.
  Stmt& Bind(int i, const std::string& v) {
    ok_ = ok_ && sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  // Callers widen 32-bit fields with int64_t{...}, a form the compiler rejects if it would ever
  // narrow.
  Stmt& Bind(int i, int64_t v) {
    ok_ = ok_ && sqlite3_bind_int64(s_, i, v) == SQLITE_OK;
    return *this;
  }
  // True while a row is available.
  bool Row() { return ok_ && sqlite3_step(s_) == SQLITE_ROW; }
  // For statements that return no rows. True means the statement ran to its end, not that it
  // touched a row: an UPDATE whose WHERE matches nothing is also done.
  bool Done() { return ok_ && sqlite3_step(s_) == SQLITE_DONE; }
  // Columns count from 0, unlike bind parameters, and hold values only after Row returned true.
  int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
  // Tells NULL from an empty text, which Text cannot. Ask before reading the column as text,
  // because a conversion leaves the reported type undefined.
  bool IsNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
  std::string Text(int col) const {
    // The text is fetched before its byte count, so the count belongs to the converted UTF-8 form.
    // Using the count keeps any NUL inside the value; a NULL column becomes an empty string.
    const unsigned char* p = sqlite3_column_text(s_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(s_, col))) : "";
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  bool ok_ = false;
};

// Expects the columns id, code, name, status, state in that order; Servers and FindServer both
// select them so.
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

// May be called repeatedly, and the destructor calls it as well. Clearing db_ is what makes the
// other methods see the storage as closed and lets Open run again.
void Storage::Close() {
  std::lock_guard<std::mutex> lk(mutex_);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool Storage::Open(const std::string& file, std::string& error) {
  std::lock_guard<std::mutex> lk(mutex_);
  // Opening twice succeeds without looking at the second file name; the first database stays in
  // use until Close.
  if (db_) return true;
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite normally hands out a connection even when opening fails, and the message lives in it,
    // so it is read before the close. A null connection means that none could be allocated.
    error = "cannot open database " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // When another connection holds the database lock, a statement waits up to 5000 ms before it
  // fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  // A write-ahead log: a commit costs one sync of the log instead of the rollback journal's
  // several, and stays durable (synchronous FULL). Where the log is not available (a network
  // file system) the database keeps its journal.
  std::string ignored;
  // The journal mode is remembered in the file, but synchronous belongs to the connection and so
  // has to be set at each Open.
  ExecLocked("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", ignored);
  // A connection with an incomplete schema is not kept, so the other methods never meet missing
  // tables. Steps committed before the failure remain, and the next Open continues after them.
  if (!Migrate(error)) {
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

// Runs one or more statements on the open connection, with mutex_ already held by the caller. It
// stops at the first statement that fails and leaves the earlier ones in effect unless a
// transaction surrounds them. The error text is written only on failure.
bool Storage::ExecLocked(const std::string& sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : "database error";
  // The message was allocated by SQLite and has to be released by it.
  sqlite3_free(msg);
  return false;
}

// Raises the schema one step at a time from the stored version to the length of kMigrations. A new
// database has an empty schema_version table, so it counts as version 0 and runs all six steps;
// one at version 4 runs only the steps at indexes 4 and 5. Open calls it with the lock held.
bool Storage::Migrate(std::string& error) {
  if (!ExecLocked("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);", error)) return false;
  int64_t version = 0;
  // Whether the version row exists, which decides between inserting it and updating it.
  bool any = false;
  {
    // The block finalizes this read before the steps start changing the schema.
    Stmt s(db_, "SELECT version FROM schema_version;");
    if (s.Row()) {
      version = s.Int(0);
      any = true;
    }
  }
  const int64_t latest = static_cast<int64_t>(std::size(kMigrations));
  // Steps only lead upwards, so a database with a higher version than this program knows is
  // refused untouched.
  if (version > latest) {
    error = "the database was written by a newer server (schema " + std::to_string(version) + ")";
    return false;
  }
  for (int64_t v = version; v < latest; ++v) {
    // The schema change and the new version number share one transaction, so a step is never
    // applied without being counted. On a new database the first step ends with INSERT ... VALUES
    // (1); and the second with UPDATE ... SET version = 2;.
    std::string step =
        std::string("BEGIN;") + kMigrations[v] +
        (any ? "UPDATE schema_version SET version = " : "INSERT INTO schema_version (version) VALUES (") +
        std::to_string(v + 1) + (any ? ";" : ");") + "COMMIT;";
    if (!ExecLocked(step, error)) {
      // Execution stopped at the failing statement, which can leave the transaction open. The
      // rollback writes to its own string so that the real reason stays in error.
      std::string ignored;
      ExecLocked("ROLLBACK;", ignored);
      error = "schema step " + std::to_string(v + 1) + ": " + error;
      return false;
    }
    // The first step has inserted the row; a second INSERT would leave two versions in the table.
    any = true;
  }
  return true;
}

// Reads only the constant list, so it needs neither the lock nor an open database.
int32_t Storage::LatestSchema() { return static_cast<int32_t>(std::size(kMigrations)); }

int32_t Storage::SchemaVersion() {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return 0;
  Stmt s(db_, "SELECT version FROM schema_version;");
  // Gives 0 both for a closed storage and for a missing version row.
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

// Finds a server whatever its status; a caller that wants only enabled ones compares the status
// itself. The code is unique, so there is at most one row.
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
  // Both id and code are unique, so a row that shares either would block the insert. With (1, a)
  // and (2, b) stored, putting (1, b) removes both and leaves one row.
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
  // The fallback stands in for a missing row or a closed storage only; a stored empty value is
  // returned as it is.
  return s.Row() ? s.Text(0) : fallback;
}

// Takes no lock itself because Config does, and locking mutex_ twice on one thread is not allowed.
int64_t Storage::ConfigInt(const std::string& name, int64_t fallback) {
  std::string text = Config(name);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be one decimal number that fits 64 bits. "42" and "-3" pass; "42x", " 42",
  // "+42", an empty text and an overflowing number give the fallback.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? v : fallback;
}

bool Storage::SetConfig(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  // Removing the old value first lets the same INSERT serve new and existing names; name is the
  // primary key.
  Stmt del(db_, "DELETE FROM config WHERE name = ?;");
  if (!del.Bind(1, name).Done()) return false;
  Stmt s(db_, "INSERT INTO config (name, value) VALUES (?, ?);");
  return s.Bind(1, name).Bind(2, value).Done();
}

// The database assigns the id, and Tracks sorts by it to return the records in the order they were
// added.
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

// Follows the column order of kCopyColumns; a change to one needs the same change to the other.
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

// Follows the column order of kTransferColumns, from id at 0 to fetch_until at 9.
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

// Both texts end in a space because callers append their WHERE clause directly. The joined string
// is a temporary, which is enough since the statement is compiled inside the Stmt constructor.
constexpr const char* kCopyColumns = "SELECT uskey, server, lskey, pkey, tran, data, updated_at FROM cloud_copies ";
constexpr const char* kTransferColumns =
    "SELECT id, uskey, server, salt, hash, iterations, created_at, used_at, fetch_token, fetch_until "
    "FROM cloud_transfers ";

}  // namespace

bool Storage::PutCloudCopy(const CloudCopyRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  // There is one copy per uskey and server, so the previous one gives way to the new one.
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

// The argument may be either a uskey or a pkey, and the search covers all servers. Of the matching
// copies the one with the greatest updated_at is returned.
std::optional<CloudCopyRow> Storage::LatestCloudCopyOf(const std::string& who) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(db_, (std::string(kCopyColumns) + "WHERE uskey = ? OR pkey = ? ORDER BY updated_at DESC LIMIT 1;").c_str());
  s.Bind(1, who).Bind(2, who);
  if (!s.Row()) return std::nullopt;
  return ReadCopy(s);
}

// A transfer begins unused and without a token: the id, usedAt, fetchToken and fetchUntil of the
// row passed in are ignored.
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

// Lists transfers not yet used and created at or after since, newest first, with the higher id
// first among equal times. At most 64 come back, so older ones beyond that are not offered.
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
  // An empty token must be refused: transfers that have not been given a token store an empty one,
  // and the query would find them.
  if (!db_ || token.empty()) return std::nullopt;
  // Only the used mark is tested here. The token's end time is returned in fetchUntil for the
  // caller to compare.
  Stmt s(db_, (std::string(kTransferColumns) + "WHERE fetch_token = ? AND used_at = 0;").c_str());
  s.Bind(1, token);
  if (!s.Row()) return std::nullopt;
  return ReadTransfer(s);
}

// A transfer holds one token, so setting another makes the previous one unfindable. True is also
// returned when no transfer has this id.
bool Storage::SetTransferToken(int64_t id, const std::string& token, int64_t until) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_, "UPDATE cloud_transfers SET fetch_token = ?, fetch_until = ? WHERE id = ?;");
  return s.Bind(1, token).Bind(2, until).Bind(3, id).Done();
}

// Marks the transfer used and clears its token, after which OpenTransfers and TransferByToken no
// longer return it. The time must not be 0, because used_at = 0 is what marks a transfer as open.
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
  // An unnamed player has NULL here, which Text turns into an empty string; InsertPlayerLocked
  // turns it back.
  r.nickname = s.Text(3);
  r.cardOn = static_cast<int32_t>(s.Int(4));
  r.cardDays = static_cast<int32_t>(s.Int(5));
  r.advDay = s.Int(6);
  r.advNum = static_cast<int32_t>(s.Int(7));
  r.stats = s.Text(8);
  r.statsAt = s.Int(9);
  return r;
}

// A complete query including its WHERE clause, unlike kCopyColumns. Its columns must stay in the
// order ReadPlayer expects, as must those of the SELECT in Players.
constexpr const char* kPlayerColumns =
    "SELECT server, lskey, uskey, nickname, card_on, card_days, adv_day, adv_num, stats, stats_at FROM players "
    "WHERE server = ? AND lskey = ?;";

// For callers that already hold the lock, so that a lookup and the write based on it happen
// without another method in between.
std::optional<PlayerRow> FindPlayerLocked(sqlite3* db, const std::string& server, const std::string& lskey) {
  Stmt s(db, kPlayerColumns);
  s.Bind(1, server).Bind(2, lskey);
  if (!s.Row()) return std::nullopt;
  return ReadPlayer(s);
}

// NULLIF stores an empty nickname as NULL. The unique index on server and nickname treats NULLs as
// different, so a server can have many unnamed players; stored as '', the second one would be
// rejected.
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
  // The position decides the order, and the id settles equal positions so that the list comes out
  // the same each time.
  Stmt s(db_, "SELECT id, position, name, type, goods, price FROM vd_shop ORDER BY position, id;");
  // The values are given by position, so they must follow the field order of VdShopRow.
  while (s.Row())
    out.push_back({static_cast<int32_t>(s.Int(0)), static_cast<int32_t>(s.Int(1)), s.Text(2),
                   static_cast<int32_t>(s.Int(3)), s.Text(4), static_cast<int32_t>(s.Int(5))});
  return out;
}

bool Storage::PutVdShop(const VdShopRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  // An entry with the same id is replaced as a whole; for a new id this deletes nothing.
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

// Works in two passes: first all activities, then the gifts of each one, placed into the activity
// already in the result. An activity without gifts stays in the list with an empty gift list.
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
      // Keeps a missing period apart from an empty text; the configuration reply sends the missing
      // one as null.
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
      // Narrows a column to the 32-bit fields of the gift row, whose values are given in field
      // order.
      auto i32 = [&](int col) { return static_cast<int32_t>(s.Int(col)); };
      a.gifts.push_back({i32(0), i32(1), s.Text(2), s.Text(3), i32(4), i32(5), i32(6), i32(7), i32(8)});
    }
  }
  return out;
}

// Replaces an activity together with its whole gift list. Gifts stored earlier but absent from the
// row disappear, and a failure at any point leaves the former activity and gifts as they were.
bool Storage::PutFestival(const FestivalRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  std::string error;
  if (!ExecLocked("BEGIN;", error)) return false;
  // The statements live inside the lambda, so they are finalized before the COMMIT or ROLLBACK
  // below. Every false return leads to the rollback.
  auto put = [&] {
    Stmt delA(db_, "DELETE FROM festival_activities WHERE id = ?;");
    Stmt delG(db_, "DELETE FROM festival_gifts WHERE activity_id = ?;");
    if (!delA.Bind(1, int64_t{row.id}).Done() || !delG.Bind(1, int64_t{row.id}).Done()) return false;
    Stmt a(db_, "INSERT INTO festival_activities (id, position, name, type, period) VALUES (?, ?, ?, ?, ?);");
    a.Bind(1, int64_t{row.id}).Bind(2, int64_t{row.position}).Bind(3, row.name).Bind(4, int64_t{row.type});
    // A parameter left unbound is NULL in SQLite, which is how an activity without a period is
    // stored.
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
  // COMMIT runs only when everything was written; if the commit itself fails, control falls
  // through to the rollback as well.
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
  // A known player is returned as stored, and the uskey passed in is not written.
  if (auto found = FindPlayerLocked(db_, server, lskey)) return found;
  // The remaining fields keep the defaults of PlayerRow, and the caller receives the same values
  // that were inserted.
  PlayerRow r;
  r.server = server;
  r.lskey = lskey;
  r.uskey = uskey;
  if (!InsertPlayerLocked(db_, r)) return std::nullopt;
  return r;
}

// Writes the complete row, nickname, card and statistics included. To change one field, start from
// the row FindPlayer returns, or defaults will overwrite the rest.
bool Storage::PutPlayer(const PlayerRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt del(db_, "DELETE FROM players WHERE server = ? AND lskey = ?;");
  if (!del.Bind(1, row.server).Bind(2, row.lskey).Done()) return false;
  return InsertPlayerLocked(db_, row);
}

// Gives a player a name that is unique on the server, creating the player if needed. The search
// and the write share one lock, so two calls on this storage cannot both find the name free; the
// unique index also guards the table, and a write it rejects is reported as Failed.
NameResult Storage::SetNickname(const std::string& server, const std::string& lskey, const std::string& uskey,
                                const std::string& name) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return NameResult::Failed;
  {
    Stmt s(db_, "SELECT lskey FROM players WHERE server = ? AND nickname = ?;");
    s.Bind(1, server).Bind(2, name);
    // Asking again for one's own name succeeds without a write, so a repeated request is harmless;
    // the uskey is not updated in that case.
    if (s.Row()) return s.Text(0) == lskey ? NameResult::Ok : NameResult::Taken;
  }
  if (FindPlayerLocked(db_, server, lskey)) {
    // Only the name and uskey change; the card, adverts and statistics of the player stay.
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

// Keeps one statistics text per player, overwriting the previous one. An existing player also gets
// the new uskey, while nickname, card and advert count are left alone; an unknown player is
// created with default values for these.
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

// ---- card codes, gift codes, credit and team rewards ----

namespace {

CardCodeRow ReadCardCode(const Stmt& s) {
  // Values go by position and must match both the SELECT in CardCodeLocked and the field order of
  // CardCodeRow.
  return {s.Text(0), static_cast<int32_t>(s.Int(1)), s.Int(2), s.Text(3), s.Text(4), s.Int(5)};
}

std::optional<CardCodeRow> CardCodeLocked(sqlite3* db, const std::string& code) {
  Stmt s(db, "SELECT code, days, created_at, used_server, used_lskey, used_at FROM card_codes WHERE code = ?;");
  s.Bind(1, code);
  if (!s.Row()) return std::nullopt;
  return ReadCardCode(s);
}

// A player without a credit row gets the default balances of CreditRow together with the given
// server and key. Nothing is inserted, so the result can be changed and handed to PutCreditLocked.
CreditRow CreditLocked(sqlite3* db, const std::string& server, const std::string& lskey) {
  CreditRow r;
  r.server = server;
  r.lskey = lskey;
  Stmt s(db, "SELECT dungeon, adv, stope FROM credits WHERE server = ? AND lskey = ?;");
  s.Bind(1, server).Bind(2, lskey);
  if (s.Row()) {
    r.dungeon = static_cast<int32_t>(s.Int(0));
    r.adv = static_cast<int32_t>(s.Int(1));
    r.stope = static_cast<int32_t>(s.Int(2));
  }
  return r;
}

// Sets all three balances to the given values rather than adding to them. The conflict clause
// relies on the primary key over server and lskey.
bool PutCreditLocked(sqlite3* db, const CreditRow& r) {
  Stmt s(db,
         "INSERT INTO credits (server, lskey, dungeon, adv, stope) VALUES (?, ?, ?, ?, ?) "
         "ON CONFLICT (server, lskey) DO UPDATE SET dungeon = excluded.dungeon, adv = excluded.adv, "
         "stope = excluded.stope;");
  return s.Bind(1, r.server)
      .Bind(2, r.lskey)
      .Bind(3, int64_t{r.dungeon})
      .Bind(4, int64_t{r.adv})
      .Bind(5, int64_t{r.stope})
      .Done();
}

// Runs `body` in a transaction of its own: committed when it returns Ok, rolled back otherwise.
template <class Body>
CodeResult InTransaction(sqlite3* db, Body body) {
  // IMMEDIATE takes the write lock before the body reads, so another connection cannot change the
  // rows between its checks and its updates.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return CodeResult::Failed;
  CodeResult r = body();
  // The body has returned by now, so its statements are finalized. A commit that fails is rolled
  // back and reported as Failed, never as Ok.
  if (r == CodeResult::Ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) return r;
  sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  // Refusals such as Used or Short pass through unchanged, although their transaction was rolled
  // back.
  return r == CodeResult::Ok ? CodeResult::Failed : r;
}

}  // namespace

// Storing a code that exists replaces its whole row, including who used it and when. A row with an
// empty usedLskey can therefore be redeemed again.
bool Storage::PutCardCode(const CardCodeRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_,
         "INSERT OR REPLACE INTO card_codes (code, days, created_at, used_server, used_lskey, used_at) "
         "VALUES (?, ?, ?, ?, ?, ?);");
  return s.Bind(1, row.code)
      .Bind(2, int64_t{row.days})
      .Bind(3, row.createdAt)
      .Bind(4, row.usedServer)
      .Bind(5, row.usedLskey)
      .Bind(6, row.usedAt)
      .Done();
}

std::optional<CardCodeRow> Storage::CardCode(const std::string& code) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  return CardCodeLocked(db_, code);
}

// Marks the code used and credits its days to the player in one transaction, so neither happens
// alone. The player output is filled before the commit and is meaningful only when the result is
// Ok.
CodeResult Storage::RedeemCard(const std::string& server, const std::string& lskey, const std::string& code,
                               int64_t now, int32_t maxDays, PlayerRow& player) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return CodeResult::Failed;
  return InTransaction(db_, [&] {
    std::optional<CardCodeRow> card = CardCodeLocked(db_, code);
    // A code that carries no positive number of days is reported just like one that does not
    // exist.
    if (!card || card->days <= 0) return CodeResult::Unknown;
    // Use is recognised by the stored lskey, not by the time, so the caller has to pass a
    // non-empty lskey for the code to count as spent.
    if (!card->usedLskey.empty()) return CodeResult::Used;
    Stmt use(db_, "UPDATE card_codes SET used_server = ?, used_lskey = ?, used_at = ? WHERE code = ?;");
    if (!use.Bind(1, server).Bind(2, lskey).Bind(3, now).Bind(4, code).Done()) return CodeResult::Failed;
    std::optional<PlayerRow> p = FindPlayerLocked(db_, server, lskey);
    // A player can redeem before any other request has recorded them; the row is then created with
    // an empty uskey.
    if (!p) {
      p = PlayerRow();
      p->server = server;
      p->lskey = lskey;
      if (!InsertPlayerLocked(db_, *p)) return CodeResult::Failed;
    }
    p->cardOn = 1;
    // A negative remainder counts as 0, and the sum is made in 64 bits so it cannot overflow
    // before the cap. With maxDays 365, 350 days left and a 30-day card give 365; -5 left and the
    // same card give 30.
    p->cardDays = static_cast<int32_t>(std::min<int64_t>(int64_t{std::max(p->cardDays, 0)} + card->days, maxDays));
    Stmt set(db_, "UPDATE players SET card_on = ?, card_days = ? WHERE server = ? AND lskey = ?;");
    if (!set.Bind(1, int64_t{p->cardOn}).Bind(2, int64_t{p->cardDays}).Bind(3, server).Bind(4, lskey).Done())
      return CodeResult::Failed;
    player = *p;
    return CodeResult::Ok;
  });
}

// Replacing a code's content does not touch its redemptions, so characters who already redeemed it
// still get Used.
bool Storage::PutGiftCode(const std::string& code, const std::string& content, int64_t now) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_, "INSERT OR REPLACE INTO store_gift_codes (code, content, created_at) VALUES (?, ?, ?);");
  return s.Bind(1, code).Bind(2, content).Bind(3, now).Done();
}

// A gift code can serve many characters, but each of them once. The content output should be read
// only when the result is Ok.
CodeResult Storage::RedeemGift(const std::string& code, const std::string& characterId, int64_t now,
                               std::string& content) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return CodeResult::Failed;
  return InTransaction(db_, [&] {
    Stmt find(db_, "SELECT content FROM store_gift_codes WHERE code = ?;");
    find.Bind(1, code);
    if (!find.Row()) return CodeResult::Unknown;
    // Kept in a local first, so a code already used by this character leaves the caller's content
    // unchanged.
    std::string text = find.Text(0);
    Stmt seen(db_, "SELECT 1 FROM store_gift_redemptions WHERE code = ? AND character_id = ?;");
    seen.Bind(1, code).Bind(2, characterId);
    if (seen.Row()) return CodeResult::Used;
    // The redemption is recorded before the content is handed out; the primary key over code and
    // character rejects a duplicate too.
    Stmt add(db_, "INSERT INTO store_gift_redemptions (code, character_id, redeemed_at) VALUES (?, ?, ?);");
    if (!add.Bind(1, code).Bind(2, characterId).Bind(3, now).Done()) return CodeResult::Failed;
    content = std::move(text);
    return CodeResult::Ok;
  });
}

CreditRow Storage::Credit(const std::string& server, const std::string& lskey) {
  std::lock_guard<std::mutex> lk(mutex_);
  // A closed storage gives the same kind of answer as a player without credit, so the caller
  // cannot tell the two apart.
  if (!db_) return CreditRow{server, lskey};
  return CreditLocked(db_, server, lskey);
}

bool Storage::PutCredit(const CreditRow& row) {
  std::lock_guard<std::mutex> lk(mutex_);
  return db_ && PutCreditLocked(db_, row);
}

// Takes n from the dungeon or stope balance and logs the spending, both or neither. After Ok, left
// is the new balance; after Short, it is the unchanged one. When the arguments are refused, left
// is not written.
CodeResult Storage::SpendCredit(const std::string& server, const std::string& lskey, const std::string& type, int32_t n,
                                int32_t shopid, int64_t now, int32_t& left) {
  std::lock_guard<std::mutex> lk(mutex_);
  // A negative n would raise the balance, so only positive amounts are accepted. The adv balance
  // cannot be spent here.
  if (!db_ || n <= 0 || (type != "dungeon" && type != "stope")) return CodeResult::Failed;
  return InTransaction(db_, [&] {
    CreditRow c = CreditLocked(db_, server, lskey);
    // A reference into c, so the subtraction below changes the row that PutCreditLocked writes.
    // With 50 in dungeon, spending 20 stores 30 and sets left to 30; spending 60 gives Short with
    // left at 50.
    int32_t& balance = type == "dungeon" ? c.dungeon : c.stope;
    left = balance;
    if (balance < n) return CodeResult::Short;
    balance -= n;
    Stmt log(db_,
             "INSERT INTO credit_spends (server, lskey, type, amount, shopid, spent_at) VALUES (?, ?, ?, ?, ?, ?);");
    if (!PutCreditLocked(db_, c) || !log.Bind(1, server)
                                         .Bind(2, lskey)
                                         .Bind(3, type)
                                         .Bind(4, int64_t{n})
                                         .Bind(5, int64_t{shopid})
                                         .Bind(6, now)
                                         .Done())
      return CodeResult::Failed;
    left = balance;
    return CodeResult::Ok;
  });
}

bool Storage::AddTeamReward(const std::string& server, const std::string& lskey, const std::string& reward,
                            int64_t now) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  // A claimed_at of 0 marks the reward as waiting; ClaimTeamRewards looks for exactly that.
  Stmt s(db_, "INSERT INTO team_rewards (server, lskey, reward, created_at, claimed_at) VALUES (?, ?, ?, ?, 0);");
  return s.Bind(1, server).Bind(2, lskey).Bind(3, reward).Bind(4, now).Done();
}

// Hands out the waiting rewards oldest first and marks them claimed in the same transaction, so a
// second call does not return them again. An empty list means either nothing waiting or a failure;
// after a failure the marks are rolled back and the rewards can be claimed later.
std::vector<std::string> Storage::ClaimTeamRewards(const std::string& server, const std::string& lskey, int64_t now) {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<std::string> out;
  if (!db_) return out;
  std::vector<std::string> found;
  CodeResult r = InTransaction(db_, [&] {
    std::vector<int64_t> ids;
    {
      // The rows are collected and this query finalized before the updates, because they change
      // claimed_at, the very column it selects by.
      Stmt s(db_, "SELECT id, reward FROM team_rewards WHERE server = ? AND lskey = ? AND claimed_at = 0 ORDER BY id;");
      s.Bind(1, server).Bind(2, lskey);
      while (s.Row()) {
        ids.push_back(s.Int(0));
        found.push_back(s.Text(1));
      }
    }
    for (int64_t id : ids) {
      Stmt claim(db_, "UPDATE team_rewards SET claimed_at = ? WHERE id = ?;");
      // A time of 0 or less is stored as 1, since 0 would leave the reward unclaimed.
      if (!claim.Bind(1, std::max<int64_t>(now, 1)).Bind(2, id).Done()) return CodeResult::Failed;
    }
    return CodeResult::Ok;
  });
  // The texts leave the method only after a successful commit, so nothing is handed out whose mark
  // was not saved.
  if (r == CodeResult::Ok) out = std::move(found);
  return out;
}

// ---- rankings, mail and reports ----

std::vector<PlayerRow> Storage::Players(const std::string& server) {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<PlayerRow> out;
  if (!db_) return out;
  // Sorted by key, which gives a stable order but no ranking; the statistics come along as stored
  // text.
  Stmt s(db_,
         "SELECT server, lskey, uskey, nickname, card_on, card_days, adv_day, adv_num, stats, stats_at FROM players "
         "WHERE server = ? ORDER BY lskey;");
  s.Bind(1, server);
  while (s.Row()) out.push_back(ReadPlayer(s));
  return out;
}

// Keeps a counter for a single day per player; there is no history of earlier days. The day is a
// number chosen by the caller and must be counted the same way by whoever compares advDay later.
bool Storage::CountAdvert(const std::string& server, const std::string& lskey, const std::string& uskey, int64_t day) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  std::optional<PlayerRow> p = FindPlayerLocked(db_, server, lskey);
  if (!p) {
    PlayerRow r;
    r.server = server;
    r.lskey = lskey;
    r.uskey = uskey;
    r.advDay = day;
    r.advNum = 1;
    return InsertPlayerLocked(db_, r);
  }
  // With day 20000 and count 3 stored, another advert on day 20000 gives 4, and one on day 20001
  // starts again at 1. The count stops at 1000000, which keeps it within the 32-bit field.
  const int64_t num = p->advDay == day ? std::min<int64_t>(int64_t{p->advNum} + 1, 1000000) : 1;
  Stmt s(db_, "UPDATE players SET adv_day = ?, adv_num = ? WHERE server = ? AND lskey = ?;");
  return s.Bind(1, day).Bind(2, num).Bind(3, server).Bind(4, lskey).Done();
}

namespace {

// Ends in a space for the WHERE clause that PendingMail and Mails append; the columns are in the
// order ReadMail takes them.
constexpr const char* kMailColumns =
    "SELECT id, server, lskey, title, content, goods, gem, gold, cred, exp, created_at, claimed_at FROM mails ";

MailRow ReadMail(const Stmt& s) {
  MailRow r;
  r.id = s.Int(0);
  r.server = s.Text(1);
  r.lskey = s.Text(2);
  r.title = s.Text(3);
  r.content = s.Text(4);
  r.goods = s.Text(5);
  r.gem = static_cast<int32_t>(s.Int(6));
  r.gold = static_cast<int32_t>(s.Int(7));
  r.cred = static_cast<int32_t>(s.Int(8));
  r.exp = static_cast<int32_t>(s.Int(9));
  r.createdAt = s.Int(10);
  r.claimedAt = s.Int(11);
  return r;
}

}  // namespace

// Returns the id the database gave the mail, or 0 on failure. The id and claimedAt of the row
// passed in are ignored: a mail begins unclaimed.
int64_t Storage::AddMail(const MailRow& r) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return 0;
  Stmt s(db_,
         "INSERT INTO mails (server, lskey, title, content, goods, gem, gold, cred, exp, created_at, claimed_at) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0);");
  if (!s.Bind(1, r.server)
           .Bind(2, r.lskey)
           .Bind(3, r.title)
           .Bind(4, r.content)
           .Bind(5, r.goods)
           .Bind(6, int64_t{r.gem})
           .Bind(7, int64_t{r.gold})
           .Bind(8, int64_t{r.cred})
           .Bind(9, int64_t{r.exp})
           .Bind(10, r.createdAt)
           .Done())
    return 0;
  // The value belongs to the connection's latest insert, so it has to be read while the lock still
  // keeps other inserts out.
  return sqlite3_last_insert_rowid(db_);
}

// Returns the oldest unclaimed mail without marking it. The same mail comes back until ClaimMail
// succeeds for its id, and only then does the next one appear.
std::optional<MailRow> Storage::PendingMail(const std::string& server, const std::string& lskey) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(
      db_,
      (std::string(kMailColumns) + "WHERE server = ? AND lskey = ? AND claimed_at = 0 ORDER BY id LIMIT 1;").c_str());
  s.Bind(1, server).Bind(2, lskey);
  if (!s.Row()) return std::nullopt;
  return ReadMail(s);
}

// Returns true for the one call that moves the mail from unclaimed to claimed, so a caller can
// grant the contents on true alone. False covers an unknown id, another player's mail, a mail
// already claimed and a database failure.
bool Storage::ClaimMail(const std::string& server, const std::string& lskey, int64_t id, int64_t at) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_, "UPDATE mails SET claimed_at = ? WHERE id = ? AND server = ? AND lskey = ? AND claimed_at = 0;");
  // A time of 0 is stored as 1, because 0 stands for unclaimed.
  if (!s.Bind(1, at == 0 ? int64_t{1} : at).Bind(2, id).Bind(3, server).Bind(4, lskey).Done()) return false;
  // The UPDATE also completes when it matches nothing, so the number of changed rows decides. It
  // is read under the lock, before another statement can replace it.
  return sqlite3_changes(db_) == 1;
}

std::vector<MailRow> Storage::Mails(const std::string& server, const std::string& lskey) {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<MailRow> out;
  if (!db_) return out;
  // Includes claimed mails, unlike PendingMail, oldest first.
  Stmt s(db_, (std::string(kMailColumns) + "WHERE server = ? AND lskey = ? ORDER BY id;").c_str());
  s.Bind(1, server).Bind(2, lskey);
  while (s.Row()) out.push_back(ReadMail(s));
  return out;
}

bool Storage::AddClientReport(const ClientReportRow& r) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return false;
  Stmt s(db_, "INSERT INTO client_reports (kind, server, uskey, fields, received_at) VALUES (?, ?, ?, ?, ?);");
  return s.Bind(1, r.kind).Bind(2, r.server).Bind(3, r.uskey).Bind(4, r.fields).Bind(5, r.receivedAt).Done();
}

// Returns the reports of one kind in the order they were added.
std::vector<ClientReportRow> Storage::ClientReports(const std::string& kind) {
  std::lock_guard<std::mutex> lk(mutex_);
  std::vector<ClientReportRow> out;
  if (!db_) return out;
  Stmt s(db_, "SELECT kind, server, uskey, fields, received_at FROM client_reports WHERE kind = ? ORDER BY id;");
  s.Bind(1, kind);
  while (s.Row()) out.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4)});
  return out;
}

// ---- team and stope snapshots ----

namespace {
// SQLite cannot bind a table name as a parameter, so it is joined into the statement text; it
// comes only from these two constants.
const char* const kSnapshotTables[] = {"team_snapshots", "stope_snapshots"};
const char* SnapshotTable(SnapshotKind kind) { return kSnapshotTables[kind == SnapshotKind::Team ? 0 : 1]; }

// Shared by both tables: column 0 is the id or rowid, and the other six follow in the same order
// in each SELECT.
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

// The conflict clause fits both tables, since each has a unique key over server and lskey: the
// primary key for teams, a UNIQUE constraint for stopes. The id in the row passed in is ignored.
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
  // The team table has no id column, so rowid is read for both; in the stope table id is the
  // INTEGER PRIMARY KEY and therefore the same value as rowid. The stope upload returns this
  // number as tid, and StopeSnapshot looks it up.
  const std::string sql = std::string("SELECT rowid, server, lskey, uskey, power, data, updated_at FROM ") +
                          SnapshotTable(kind) + " WHERE server = ? AND lskey = ?;";
  Stmt s(db_, sql.c_str());
  s.Bind(1, server).Bind(2, lskey);
  if (!s.Row()) return std::nullopt;
  return ReadSnapshot(s);
}

// The snapshot table holds no names, so the name is resolved through players. Names are unique per
// server and a player has one team snapshot there, so at most one row matches; the player's
// present name counts, not the one at upload time.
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

// The id alone is enough because it is unique across servers. AUTOINCREMENT keeps ids of deleted
// rows from being given out again, so an old id cannot lead to another player's snapshot.
std::optional<SnapshotRow> Storage::StopeSnapshot(int64_t id) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!db_) return std::nullopt;
  Stmt s(db_, "SELECT id, server, lskey, uskey, power, data, updated_at FROM stope_snapshots WHERE id = ?;");
  s.Bind(1, id);
  if (!s.Row()) return std::nullopt;
  return ReadSnapshot(s);
}

}  // namespace gameserver
