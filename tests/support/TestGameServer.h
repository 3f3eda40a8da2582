#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "server/GameServer.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The game server, started in-process on an ephemeral port of 127.0.0.1 with its database in a
// temporary folder, for the lifetime of the value. Its ids and salts are the test values below,
// which PointGameAt also gives the game's settings, together with the hosts.
class TestGameServer {
 public:
  static constexpr const char* kAppId = "1234567890";
  static constexpr const char* kRequestSalt = "ReqSalt0123456Ab";
  static constexpr const char* kReplySalt = "RepSalt6543210Cd";
  static constexpr const char* kStoreClientId = "teststore0client01";
  static constexpr const char* kPkCode = "SnapPk0Code9Test";  // signs the stope snapshots it hands out

  TestGameServer();
  ~TestGameServer();
  TestGameServer(const TestGameServer&) = delete;
  TestGameServer& operator=(const TestGameServer&) = delete;

  gameserver::GameServer& server() { return *server_; }
  gameserver::Storage& storage() { return server_->storage(); }
  std::string BaseUrl() const { return server_->BaseUrl(); }
  // Sets "timeHost", "gameServer.host", "tracking.serviceAddr", "store.giftHost", the
  // application id, both salts, the store client id and the snapshot code of the game's
  // settings to this server.
  void PointGameAt() const;
  // Replies to the path with this text (status 200), in place of its endpoint.
  void Answer(const std::string& path, const std::string& body);
  // The server clock from now on reads `unixSeconds`, and runs on.
  void SetClock(int64_t unixSeconds);

  void SetFault(gameserver::Fault f) { server_->SetFault(f); }
  void SetDelayMs(int ms) { server_->SetDelayMs(ms); }
  void ReleaseHanging() { server_->ReleaseHanging(); }
  int RequestCount() const { return server_->RequestCount(); }
  int InFlight() const { return server_->InFlight(); }
  std::vector<gameserver::Request> Requests() const;
  std::vector<gameserver::Request> RequestsTo(const std::string& path) const;
  // The log lines of the server so far.
  std::vector<std::string> LogLines() const;

 private:
  TempDir data_;
  std::unique_ptr<gameserver::GameServer> server_;
  mutable std::mutex mutex_;
  std::vector<gameserver::Request> requests_;
  std::shared_ptr<std::vector<std::string>> log_;
  std::shared_ptr<std::mutex> logMutex_;
};

}  // namespace testsupport
