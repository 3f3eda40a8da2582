#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Storage.h"

namespace gameserver {

// What the server needs to run. The ids and salts are the ones the game holds too.
struct ServerConfig {
  int port = 0;  // loopback port; 0 takes any free one
  std::string dataDir;  // the database folder, created when missing
  std::string appId;  // the 10-digit application id the game sends as "aid"
  std::string requestSalt;  // checks "mkey"
  std::string replySalt;  // computes "tastws"
  int64_t timeOffset = 0;  // seconds added to the machine clock
  std::string pkCode;  // the snapshot code the game accepts from the server; empty: none
  int threads = 8;
  std::string storeClientId;  // the game's client id at the store; the gift-code stand-in is off without it
  // Misbehaving at random (off at 0): this share of requests (0 to 1) is answered with a fault
  // drawn from a generator seeded with chaosSeed, so a run can be repeated; a drawn hang lasts
  // chaosHangMs, a drawn slow answer up to chaosSlowMs. The first chaosAfter requests are
  // answered as usual (a game's login, say).
  double chaosRate = 0;
  uint64_t chaosSeed = 1;
  int chaosAfter = 0;
  int chaosHangMs = 15000;
  int chaosSlowMs = 3000;
};

// Ways to misbehave, for the game's tests. Every request is answered this way while it is set.
enum class Fault {
  None,
  Slow,  // answers after the delay
  Hang,  // holds the request until released or the server stops
  Reset,  // drops the connection in the middle of the reply
  Garbage,  // status 200 with a body that is no JSON
  Error,  // status 503
  WrongAuthenticator,  // one character of "tastws" changed
  Replay,  // the previous reply to the same path again
  Oversize,  // a reply of oversizeBytes
};

// One request as an endpoint sees it: the decoded query and form fields (the first value of
// each name).
struct Request {
  std::string method;
  std::string path;
  std::string target;  // path and query as sent
  std::string body;  // as sent (a form body keeps its field order)
  std::map<std::string, std::string> fields;
  const std::string* Field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
  }
};

// An endpoint's answer: a JSON object (written compactly, keys in the order they were added)
// or a plain text body.
struct Reply {
  int status = 200;
  std::optional<nlohmann::ordered_json> json;
  std::string text;
  static Reply Json(nlohmann::ordered_json j) {
    Reply r;
    r.json = std::move(j);
    return r;
  }
  static Reply Text(std::string t, int status = 200) {
    Reply r;
    r.status = status;
    r.text = std::move(t);
    return r;
  }
};

// What the frame checks before an endpoint runs: the method (405 otherwise; empty for any),
// the application id as "aid" (403 otherwise), and, with signed fields, that "mkey" is the
// signature of those fields' values in that order, a missing field counting as empty (403
// otherwise).
struct EndpointRules {
  std::string method = "POST";
  bool needsAid = false;
  std::vector<std::string> signedFields;
};

// The game server: the client's protocol over HTTP on 127.0.0.1, data in SQLite.
//
// The frame: game-server operations live under "/tovakmir"; a request must carry the
// application id as "aid" where its operation sends one, and an endpoint declared with signed
// fields refuses a request whose "mkey" is not the MD5 of those fields' values and the request
// salt. Replies that carry "tastws" compute it with Authenticator (values and the reply salt).
// Nothing the requests carry is logged: the log names method, path and status only.
class GameServer {
 public:
  using Handler = std::function<Reply(const Request&)>;

  explicit GameServer(ServerConfig config);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Opens the database and starts serving on background threads.
  bool Start(std::string& error);
  // Stops serving (requests under way are answered first) and closes the database.
  void Stop();
  int port() const { return port_; }
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"

  // An endpoint at the exact path; a later one at the same path replaces it.
  void AddEndpoint(const std::string& path, Handler handler, EndpointRules rules = EndpointRules());
  // An endpoint for every path under the prefix that has no exact endpoint (the longest prefix
  // wins).
  void AddPrefixEndpoint(const std::string& prefix, Handler handler, EndpointRules rules = EndpointRules());

  // The signature of values with the request salt, and the reply authenticator with the reply
  // salt: MD5 of the values concatenated and the salt, as lower-case hex.
  std::string Signature(const std::vector<std::string>& values) const;
  std::string Authenticator(const std::vector<std::string>& values) const;

  // Answers one request as served, without the faults and the log line (fuzzing and tests):
  // the endpoint the path reaches, the frame's checks, then the endpoint. The storage must be
  // open (Start, or storage().Open).
  Reply Answer(const Request& in) const;
  // The rules of the endpoint the path reaches, and every endpoint path and prefix.
  EndpointRules RulesFor(const std::string& path) const;
  std::vector<std::string> Paths() const;

  // The server clock: Unix seconds of the machine plus the offset.
  int64_t Now() const;
  void SetTimeOffset(int64_t seconds) { offset_ = seconds; }

  void SetFault(Fault f);
  void SetDelayMs(int ms);
  void SetOversizeBytes(size_t n);
  void ReleaseHanging();
  // The random misbehaviour of ServerConfig (rate 0 turns it off). A fault set with SetFault
  // comes first.
  void SetChaos(double rate, uint64_t seed, int hangMs = 15000, int slowMs = 3000, int after = 0);
  // How many requests the random misbehaviour answered with each fault.
  std::map<Fault, int> ChaosCounts() const;
  static const char* FaultName(Fault f);
  // Sees every request before it is answered (on the server's threads).
  void SetObserver(std::function<void(const Request&)> observer);
  int RequestCount() const { return requests_; }
  int InFlight() const { return inFlight_; }

  Storage& storage() { return storage_; }
  const ServerConfig& config() const { return config_; }

  // The log line for one answered request, and where the lines go (standard error unless set).
  static void SetLogSink(std::function<void(const std::string&)> sink);
  // One line of the server's own (an operator's note), to the same place.
  static void LogNote(const std::string& line);

 private:
  struct Impl;
  void AddProtocolEndpoints();
  void AddCloudEndpoints();
  void AddPlayerEndpoints();  // configuration, player record, statistics, naming
  void AddCodeEndpoints();  // card codes, credit, team rewards, the store's gift codes
  void AddMailEndpoints();  // advert, player and log reports, rankings, mail
  void AddSnapshotEndpoints();  // team and stope snapshots
  ServerConfig config_;
  Storage storage_;
  std::unique_ptr<Impl> impl_;
  std::atomic<int64_t> offset_{0};
  std::atomic<int> requests_{0};
  std::atomic<int> inFlight_{0};
  int port_ = 0;
};

// The fields of an application/x-www-form-urlencoded body ("+" and %XX decoded), added to params.
void ParseForm(std::string_view body, std::multimap<std::string, std::string>& params);

// The base path of the game-server operations.
inline constexpr const char* kBase = "/tovakmir";

}  // namespace gameserver
