// The game server under load on 127.0.0.1: simulated clients at once, each a game install
// sending what a game sends in a session (the server check, the player record, the statistics
// upload, naming and the upload of its cloud copy) round after round, every client on its own
// connection per request as the game does. At the end every record is read back from the
// database: the latest cloud copy, statistics and name of each client must be the last ones it
// sent.
//
//   server_load_bench [--clients=N] [--rounds=N] [--threads=N] [--copy-bytes=N] [benchmark flags]
//
// N of --clients: clients at once (200); --rounds: sessions of each client (5); --threads:
// the server's serving threads (its default, 8); --copy-bytes: size of a cloud copy (40000,
// a save after some hours of play).
//
// Goals, each printed as a ratio (at most 1 meets it): failed requests / 0 (any failure fails),
// lost records / 0, p99 latency / 1000 ms.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/GameServer.h"

namespace {

int g_clients = 200;
int g_rounds = 5;
int g_threads = 8;
size_t g_copyBytes = 40000;

constexpr const char* kAppId = "1234567890";
constexpr const char* kServer = "default";

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    for (const std::string* s : {&k, &v}) {
      for (unsigned char c : *s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
          out += static_cast<char>(c);
        } else {
          out += '%';
          out += hex[c >> 4];
          out += hex[c & 15];
        }
      }
      if (s == &k) out += '=';
    }
  }
  return out;
}

struct Answer {
  int status = 0;  // 0: no answer (connection refused, reset, timed out, no status line)
  std::string body;
};

// One POST on a fresh connection, read to the end (the server closes after each answer).
Answer Post(int port, const std::string& path, const std::string& form) {
  Answer a;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return a;
  timeval tv{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return a;
  }
  std::string req =
      "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" +
      form;
  for (size_t sent = 0; sent < req.size();) {
    ssize_t n = ::send(fd, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      ::close(fd);
      return a;
    }
    sent += static_cast<size_t>(n);
  }
  std::string reply;
  char buf[16384];
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, static_cast<size_t>(n));
  ::close(fd);
  size_t head = reply.find("\r\n\r\n");
  if (reply.rfind("HTTP/1.1 ", 0) != 0 || head == std::string::npos) return a;
  a.status = std::atoi(reply.c_str() + 9);
  a.body = reply.substr(head + 4);
  // The whole body: as long as the length the headers promise.
  size_t cl = reply.find("Content-Length: ");
  if (cl != std::string::npos && cl < head && static_cast<size_t>(std::atoll(reply.c_str() + cl + 16)) != a.body.size())
    a.status = 0;
  return a;
}

// What one client sent last, to compare with the database.
struct Sent {
  std::string uskey, lskey, copy, name, level;
};

struct Tally {
  std::mutex mutex;
  std::vector<double> latencyMs;
  int requests = 0, failures = 0;
  std::vector<std::string> failed;  // the first few, for the report
};

void RunClient(gameserver::GameServer& server, int id, Tally& tally, Sent& sent) {
  const int port = server.port();
  sent.uskey = "U" + std::to_string(100000 + id);
  sent.lskey = "LK" + std::to_string(100000 + id);
  std::vector<double> ms;
  int failures = 0;
  std::vector<std::string> failed;
  auto call = [&](const std::string& op, const std::vector<std::pair<std::string, std::string>>& fields, auto&& ok) {
    auto start = std::chrono::steady_clock::now();
    Answer a = Post(port, std::string(gameserver::kBase) + op, FormEncode(fields));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
    if (a.status != 200 || !j.is_object() || !ok(j)) {
      ++failures;
      if (failed.size() < 3) failed.push_back(op + " " + std::to_string(a.status) + " " + a.body.substr(0, 80));
    }
  };
  const std::string pad(g_copyBytes, 'x');
  for (int round = 0; round < g_rounds; ++round) {
    const std::string r = std::to_string(round);
    call("/server.php",
         {{"ts", "1700000000"}, {"k1", sent.uskey}, {"k2", sent.lskey}, {"server", kServer}, {"aid", kAppId}},
         [](const nlohmann::json& j) { return j.contains("pd") && j.contains("sd"); });
    call("/player.php",
         {{"uskey", sent.uskey},
          {"lskey", sent.lskey},
          {"aid", kAppId},
          {"mkey", server.Signature({kAppId, sent.lskey})},
          {"server", kServer}},
         [&](const nlohmann::json& j) {
           return j.value("res", 0) == 1 &&
                  j.value("tastws", "") ==
                      server.Authenticator({sent.lskey, std::to_string(j.value("on", 0)),
                                            std::to_string(j.value("day", 0)), std::to_string(j.value("advnum", 0))});
         });
    sent.level = std::to_string(20 + round);
    call("/player_data.php",
         {{"uskey", sent.uskey},
          {"lskey", sent.lskey},
          {"aid", kAppId},
          {"server", kServer},
          {"lv", sent.level},
          {"bp", std::to_string(1000 * id + round)},
          {"ontime", r}},
         [](const nlohmann::json& j) { return j.value("res", 0) == 1; });
    const std::string name = "旅人" + std::to_string(id) + "-" + r, ts = std::to_string(1700000000 + round);
    call("/reg.php",
         {{"uskey", sent.uskey},
          {"lskey", sent.lskey},
          {"aid", kAppId},
          {"server", kServer},
          {"name", name},
          {"ts", ts},
          {"mkey", server.Signature({sent.lskey, ts})}},
         [&](const nlohmann::json& j) {
           return j.value("res", 0) == 1 && j.value("tastws", "") == server.Authenticator({sent.lskey, name, ts});
         });
    sent.name = name;
    const std::string copy = "{\"vercode\":\"10042\",\"pkey\":\"JX-" + std::to_string(id) + "\",\"round\":" + r +
                             ",\"pad\":\"" + pad + "\"}";
    call("/player_up.php",
         {{"uskey", sent.uskey},
          {"lskey", sent.lskey},
          {"aid", kAppId},
          {"server", kServer},
          {"tran", "0"},
          {"data", copy}},
         [](const nlohmann::json& j) { return j.value("res", 0) == 1; });
    sent.copy = copy;
  }
  std::lock_guard<std::mutex> lk(tally.mutex);
  tally.latencyMs.insert(tally.latencyMs.end(), ms.begin(), ms.end());
  tally.requests += static_cast<int>(ms.size());
  tally.failures += failures;
  for (auto& f : failed)
    if (tally.failed.size() < 5) tally.failed.push_back(f);
}

void ServerLoad(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("server-load-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  gameserver::ServerConfig config;
  config.dataDir = dir.string();
  config.appId = kAppId;
  config.requestSalt = "ReqSalt0123456Ab";
  config.replySalt = "RepSalt6543210Cd";
  config.threads = g_threads;
  gameserver::GameServer::SetLogSink([](const std::string&) {});
  gameserver::GameServer server(config);
  std::string error;
  if (!server.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }

  Tally tally;
  std::vector<Sent> sent(static_cast<size_t>(g_clients));
  double seconds = 0;
  for (auto _ : state) {
    // Every client starts at once.
    std::mutex m;
    std::condition_variable go;
    bool started = false;
    std::vector<std::thread> clients;
    for (int i = 0; i < g_clients; ++i)
      clients.emplace_back([&, i] {
        {
          std::unique_lock<std::mutex> lk(m);
          go.wait(lk, [&] { return started; });
        }
        RunClient(server, i, tally, sent[static_cast<size_t>(i)]);
      });
    auto start = std::chrono::steady_clock::now();
    {
      std::lock_guard<std::mutex> lk(m);
      started = true;
    }
    go.notify_all();
    for (auto& t : clients) t.join();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }

  // Every client's latest records, as the database holds them.
  int lost = 0;
  for (const Sent& s : sent) {
    auto copy = server.storage().CloudCopy(s.uskey, kServer);
    auto player = server.storage().FindPlayer(kServer, s.lskey);
    nlohmann::json stats = player ? nlohmann::json::parse(player->stats, nullptr, false) : nlohmann::json();
    if (!copy || copy->data != s.copy) ++lost;
    if (!player || player->nickname != s.name) ++lost;
    if (!stats.is_object() || stats.value("lv", "") != s.level) ++lost;
  }
  server.Stop();
  fs::remove_all(dir);

  std::vector<double> ms = tally.latencyMs;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
  };
  for (const auto& f : tally.failed) std::fprintf(stderr, "failed: %s\n", f.c_str());
  state.counters["clients"] = g_clients;
  state.counters["requests"] = tally.requests;
  state.counters["failed"] = tally.failures;
  state.counters["lost_records"] = lost;
  state.counters["requests_per_s"] = seconds > 0 ? tally.requests / seconds : 0;
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
  state.counters["goal_failed"] = tally.failures > 0 ? 1e9 : 0;
  state.counters["goal_lost"] = lost > 0 ? 1e9 : 0;
  state.counters["goal_p99"] = at(0.99) / 1000;
}
BENCHMARK(ServerLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--clients=", 10) == 0) g_clients = std::max(1, std::atoi(argv[i] + 10));
    else if (std::strncmp(argv[i], "--rounds=", 9) == 0) g_rounds = std::max(1, std::atoi(argv[i] + 9));
    else if (std::strncmp(argv[i], "--threads=", 10) == 0) g_threads = std::max(1, std::atoi(argv[i] + 10));
    else if (std::strncmp(argv[i], "--copy-bytes=", 13) == 0)
      g_copyBytes = static_cast<size_t>(std::max(0, std::atoi(argv[i] + 13)));
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
