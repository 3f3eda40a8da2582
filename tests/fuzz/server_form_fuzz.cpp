// libFuzzer target of the game server's request parsing: the first byte picks the endpoint (and
// the method), the rest is the form body, parsed as served and answered by the endpoint on a
// fresh-enough database. Each body is answered as it stands and once more with the "aid" and the
// "mkey" the endpoint checks put right, so that the endpoint itself is reached. A crash or a
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "server/GameServer.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

gameserver::GameServer* server = nullptr;
std::vector<std::string> paths;

gameserver::Request FormRequest(const std::string& method, const std::string& path, const std::string& body) {
  gameserver::Request in;
  in.method = method;
  in.path = path;
  in.target = path;
  in.body = body;
  std::multimap<std::string, std::string> params;
  gameserver::ParseForm(body, params);
  for (auto& [k, v] : params) in.fields.emplace(k, v);
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::UsePrivateFolders("server-form");
  gameserver::GameServer::SetLogSink([](const std::string&) {});
  gameserver::ServerConfig config;
  config.dataDir = engine::Files::PersistentDir();
  config.appId = "1234567890";
  config.requestSalt = "Fz0requestSalt00";
  config.replySalt = "Fz0replySalt0000";
  server = new gameserver::GameServer(config);
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(config.dataDir + "/server.sqlite3" + end);
  std::string error;
  if (!server->storage().Open(config.dataDir + "/server.sqlite3", error)) std::abort();
  paths = server->Paths();
  paths.push_back("/tovakmir/copies/x.json");
  paths.push_back("/nowhere");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& path = paths[(data[0] & 0x7F) % paths.size()];
  const std::string method = (data[0] & 0x80) ? "GET" : "POST";
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  gameserver::Request in = FormRequest(method, path, body);
  (void)server->Answer(in);

  gameserver::EndpointRules rules = server->RulesFor(path);
  if (rules.needsAid) in.fields["aid"] = server->config().appId;
  if (!rules.signedFields.empty()) {
    std::vector<std::string> values;
    for (const std::string& name : rules.signedFields)
      values.push_back(in.Field(name) ? *in.Field(name) : std::string());
    in.fields["mkey"] = server->Signature(values);
  }
  if (!rules.method.empty()) in.method = rules.method;
  (void)server->Answer(in);
  return 0;
}
