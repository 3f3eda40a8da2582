/*
 * Hosts a real GameServer for a test and records what passes through it. The constructor
 * configures it with the test ids, installs the log sink and request observer, and only then
 * starts it, so both are in place for the first request. Requests and log lines are kept under
 * separate mutexes and handed out as copies.
 */
#include "tests/support/TestGameServer.h"

#include <chrono>
#include <stdexcept>

#include "engine/Settings.h"

namespace testsupport {

TestGameServer::TestGameServer()
    : log_(std::make_shared<std::vector<std::string>>()), logMutex_(std::make_shared<std::mutex>()) {
  gameserver::ServerConfig c;
  c.port = 0;
  c.dataDir = data_.str();
  c.appId = kAppId;
  c.requestSalt = kRequestSalt;
  c.replySalt = kReplySalt;
  c.storeClientId = kStoreClientId;
  c.pkCode = kPkCode;
  c.threads = 24;
  server_ = std::make_unique<gameserver::GameServer>(c);
  // The sink is static to GameServer, so it shares ownership of the log and its mutex instead of
  // pointing into this object.
  gameserver::GameServer::SetLogSink([log = log_, m = logMutex_](const std::string& line) {
    std::lock_guard<std::mutex> lk(*m);
    log->push_back(line);
  });
  server_->SetObserver([this](const gameserver::Request& r) {
    std::lock_guard<std::mutex> lk(mutex_);
    requests_.push_back(r);
  });
  std::string error;
  if (!server_->Start(error)) throw std::runtime_error("test game server: " + error);
}

TestGameServer::~TestGameServer() {
  // The observer writes into this object's members, so the server stops before they are destroyed.
  server_->Stop();
  gameserver::GameServer::SetLogSink(nullptr);
}

void TestGameServer::PointGameAt() const {
  using engine::Settings;
  Settings::Set("timeHost", BaseUrl());
  Settings::Set("gameServer.host", BaseUrl());
  Settings::Set("tracking.serviceAddr", BaseUrl());
  Settings::Set("tracking.project", "");
  // The server config takes the id as text, the game's setting as a number.
  Settings::Set("gameServer.appId", std::stoll(kAppId));
  Settings::Set("gameServer.requestSalt", kRequestSalt);
  Settings::Set("gameServer.replySalt", kReplySalt);
  Settings::Set("store.giftHost", BaseUrl());
  Settings::Set("store.clientId", kStoreClientId);
  Settings::Set("save.pkCode", kPkCode);
}

void TestGameServer::Answer(const std::string& path, const std::string& body) {
  server_->AddEndpoint(path, [body](const gameserver::Request&) { return gameserver::Reply::Text(body); });
}

void TestGameServer::SetClock(int64_t unixSeconds) {
  auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The server takes an offset, not a time: with the real clock at 1000, asking for 5000 sets 4000
  // and asking for 400 sets -600.
  server_->SetTimeOffset(unixSeconds - now);
}

std::vector<gameserver::Request> TestGameServer::Requests() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return requests_;
}

std::vector<gameserver::Request> TestGameServer::RequestsTo(const std::string& path) const {
  std::vector<gameserver::Request> out;
  for (auto& r : Requests())
    if (r.path == path) out.push_back(r);
  return out;
}

std::vector<std::string> TestGameServer::LogLines() const {
  std::lock_guard<std::mutex> lk(*logMutex_);
  return *log_;
}

}  // namespace testsupport
