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

// An advert-free card code: redeemed once, it adds its days to the player's card.
struct CardCodeRow {
  std::string code;
  int32_t days = 0;
  int64_t createdAt = 0;
  std::string usedServer, usedLskey;  // empty while unused
  int64_t usedAt = 0;
};

// A player's server credit balances.
struct CreditRow {
  std::string server;
  std::string lskey;
  int32_t dungeon = 0;
  int32_t adv = 0;
  int32_t stope = 0;
};

// The outcome of redeeming a code or spending credit.
enum class CodeResult { Ok, Unknown, Used, Short, Failed };

// One mail an operator sent to a player; claimedAt 0 while it waits to be claimed.
struct MailRow {
  int64_t id = 0;
  std::string server;
  std::string lskey;  // the player's local key
  std::string title;
  std::string content;
  std::string goods = "[]";  // JSON array of integers: (goods id, count, unused) triples
  int32_t gem = 0, gold = 0, cred = 0, exp = 0;
  int64_t createdAt = 0;
  int64_t claimedAt = 0;
};

// One report a game sent: an advert outcome ("adv"), a player report ("report") or a log
// record ("log"), its fields as a JSON object.
struct ClientReportRow {
  std::string kind;
  std::string server;
  std::string uskey;
  std::string fields = "{}";
  int64_t receivedAt = 0;
};

// The server's data: one SQLite database file, written through a write-ahead log beside it
// ("-wal") that closing folds back into the file. The schema is created and migrated on open;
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
  // Every player of a server.
  std::vector<PlayerRow> Players(const std::string& server);
  // Counts one watched advert for the player on `day`, starting the count again on a new day.
  bool CountAdvert(const std::string& server, const std::string& lskey, const std::string& uskey, int64_t day);

  // Mail: AddMail stores a new mail (its id is drawn) and returns the id, 0 on failure.
  int64_t AddMail(const MailRow& row);
  // The player's oldest mail still to be claimed.
  std::optional<MailRow> PendingMail(const std::string& server, const std::string& lskey);
  // Claims the player's mail `id` once: true only for the claim that found it unclaimed. `at`
  // is the claim time; a negative one marks a mail refused unpaid.
  bool ClaimMail(const std::string& server, const std::string& lskey, int64_t id, int64_t at);
  std::vector<MailRow> Mails(const std::string& server, const std::string& lskey);

  bool AddClientReport(const ClientReportRow& row);
  std::vector<ClientReportRow> ClientReports(const std::string& kind);

  // Card codes, store gift codes (the store's stand-in: once per character), server credit and
  // team rewards.
  bool PutCardCode(const CardCodeRow& row);  // adds or replaces by code
  std::optional<CardCodeRow> CardCode(const std::string& code);
  // Marks the code used by the player and adds its days to the player's card (at most maxDays
  // left), all or nothing; `player` is the row after it. Unknown, Used or Failed otherwise.
  CodeResult RedeemCard(const std::string& server, const std::string& lskey, const std::string& code, int64_t now,
                        int32_t maxDays, PlayerRow& player);
  bool PutGiftCode(const std::string& code, const std::string& content, int64_t now);  // content: JSON array text
  // The code's content for a character that has not redeemed it yet, recorded as redeemed.
  CodeResult RedeemGift(const std::string& code, const std::string& characterId, int64_t now, std::string& content);
  CreditRow Credit(const std::string& server, const std::string& lskey);  // zeros for a player without one
  bool PutCredit(const CreditRow& row);
  // Takes n (> 0) of the balance "dungeon" or "stope" when it holds n, and records the spending;
  // `left` is the balance after it (or as it stands when Short).
  CodeResult SpendCredit(const std::string& server, const std::string& lskey, const std::string& type, int32_t n,
                         int32_t shopid, int64_t now, int32_t& left);
  bool AddTeamReward(const std::string& server, const std::string& lskey, const std::string& reward, int64_t now);
  // The unclaimed rewards of the player (JSON arrays of integers), oldest first, marked claimed.
  std::vector<std::string> ClaimTeamRewards(const std::string& server, const std::string& lskey, int64_t now);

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
