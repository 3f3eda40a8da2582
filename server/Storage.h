#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace gameserver {

// One row of the server table.
struct ServerRow {
  int32_t id = 0;
  std::string code;
  std::string name;
  std::string status;  // "enable" for a server players can choose
  int32_t state = 0;  // reported by the server check
};

// One tracking record as the log service received it.
struct TrackRow {
  int64_t receivedAt = 0;
  std::string logstore;
  int64_t type = 0;
  std::string fields;  // the query pairs as a JSON object
};

// The server's data: one SQLite database file. The schema is created and migrated on open;
// every statement is plain SQL with bound parameters, so that the tables can move to a server
// database. Safe to use from several threads (one connection, one lock).
class Storage {
 public:
  Storage() = default;
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Opens (creating when missing) the database file and brings its schema up to date.
  bool Open(const std::string& file, std::string& error);
  void Close();
  int32_t SchemaVersion();

  std::vector<ServerRow> Servers();
  std::optional<ServerRow> FindServer(const std::string& code);
  // Adds or replaces a server by id.
  bool PutServer(const ServerRow& row);

  // The server's own configuration values (switches, versions, notices), as text.
  std::string Config(const std::string& name, const std::string& fallback = "");
  int64_t ConfigInt(const std::string& name, int64_t fallback = 0);
  bool SetConfig(const std::string& name, const std::string& value);

  bool AddTrack(const TrackRow& row);
  std::vector<TrackRow> Tracks();

 private:
  bool Migrate(std::string& error);
  bool ExecLocked(const std::string& sql, std::string& error);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace gameserver
