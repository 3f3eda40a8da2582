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

// A player's cloud copy of the save on one server: the whole save text as uploaded.
struct CloudCopyRow {
  std::string uskey;  // the install's user key
  std::string server;  // the server code
  std::string lskey;  // the game's local key
  std::string pkey;  // the player code the save holds (empty when it holds none)
  int32_t tran = 0;  // 1: uploaded as a transfer copy
  std::string data;
  int64_t updatedAt = 0;
};

// A transfer password issued for one copy: salted PBKDF2-HMAC-SHA256, never the password
// itself. A correct password opens a fetch token for a short time; the completion closes it.
struct TransferRow {
  int64_t id = 0;
  std::string uskey, server;  // the copy
  std::string salt, hash;  // hex
  int32_t iterations = 0;
  int64_t createdAt = 0, usedAt = 0;  // usedAt 0: still open
  std::string fetchToken;
  int64_t fetchUntil = 0;
};

// One row of the voucher shop the configuration hands out, in position order.
struct VdShopRow {
  int32_t id = 0;
  int32_t position = 0;
  std::string name;
  int32_t type = 0;
  std::string goods = "[]";  // JSON array of integers: (goods id, count, unused) triples
  int32_t price = 0;
};

// One gift offer of a festival activity.
struct FestivalGiftRow {
  int32_t id = 0;
  int32_t position = 0;
  std::string name;
  std::string desc;
  int32_t type = 0;
  int32_t gold = 0;
  int32_t gbox = 0;
  int32_t price = 0;
  int32_t num = 0;
};

// One festival activity with its gifts.
struct FestivalRow {
  int32_t id = 0;
  int32_t position = 0;
  std::string name;
  int32_t type = 0;
  std::optional<std::string> period;  // JSON array of texts; none: sent as null
  std::vector<FestivalGiftRow> gifts;
};

// One player of one server, keyed by the server code and the game's local key.
struct PlayerRow {
  std::string server;
  std::string lskey;
  std::string uskey;
  std::string nickname;  // empty until named
  int32_t cardOn = 0;  // the advert-free card
  int32_t cardDays = 0;  // its days left
  int64_t advDay = 0;  // the day (UTC+8) advNum counts
  int32_t advNum = 0;  // adverts watched that day
  std::string stats = "{}";  // the latest statistics upload, as a JSON object
  int64_t statsAt = 0;
};

// A player's uploaded snapshot on one server, the text as uploaded. A stope snapshot's id is
// the "tid" it is downloaded by.
enum class SnapshotKind { Team, Stope };
struct SnapshotRow {
  int64_t id = 0;
  std::string server, lskey, uskey;
  int64_t power = 0;
  std::string data;
  int64_t updatedAt = 0;
};

// The outcome of a naming.
enum class NameResult { Ok, Taken, Failed };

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
  static int32_t LatestSchema();  // the version Open brings a database to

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

  // Cloud copies (one per user key and server) and transfer passwords.
  bool PutCloudCopy(const CloudCopyRow& row);
  std::optional<CloudCopyRow> CloudCopy(const std::string& uskey, const std::string& server);
  // The latest copy whose user key or player code is `who`.
  std::optional<CloudCopyRow> LatestCloudCopyOf(const std::string& who);
  bool AddTransfer(const TransferRow& row);
  // The open transfers of a server issued at or after `since`, newest first.
  std::vector<TransferRow> OpenTransfers(const std::string& server, int64_t since);
  std::optional<TransferRow> TransferByToken(const std::string& token);
  bool SetTransferToken(int64_t id, const std::string& token, int64_t until);
  bool CloseTransfer(int64_t id, int64_t at);
  // The voucher shop and the festival activities, by position; Put adds or replaces by id.
  std::vector<VdShopRow> VdShop();
  bool PutVdShop(const VdShopRow& row);
  std::vector<FestivalRow> Festivals();
  bool PutFestival(const FestivalRow& row);  // with its gifts, which replace the stored ones

  std::optional<PlayerRow> FindPlayer(const std::string& server, const std::string& lskey);
  // The player's row, made (unnamed, no card) when missing.
  std::optional<PlayerRow> TouchPlayer(const std::string& server, const std::string& lskey, const std::string& uskey);
  // Adds or replaces the whole row (an operator's edit).
  bool PutPlayer(const PlayerRow& row);
  // Names the player; names are unique per server (Taken when another player holds it).
  NameResult SetNickname(const std::string& server, const std::string& lskey, const std::string& uskey,
                         const std::string& name);
  bool PutPlayerStats(const std::string& server, const std::string& lskey, const std::string& uskey,
                      const std::string& stats, int64_t at);

  // Snapshots: one per player and kind, replaced by each upload (a stope snapshot keeps its id).
  bool PutSnapshot(SnapshotKind kind, const SnapshotRow& row);
  std::optional<SnapshotRow> Snapshot(SnapshotKind kind, const std::string& server, const std::string& lskey);
  // The team snapshot of the player of the server who holds the nickname.
  std::optional<SnapshotRow> TeamSnapshotByNickname(const std::string& server, const std::string& nickname);
  std::optional<SnapshotRow> StopeSnapshot(int64_t id);

 private:
  bool Migrate(std::string& error);
  bool ExecLocked(const std::string& sql, std::string& error);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace gameserver
