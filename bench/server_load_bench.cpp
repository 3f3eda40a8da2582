// The game server under load on 127.0.0.1: simulated clients at once, each a game install
// sending what a game sends in a session round after round, every client on its own connection
// per request as the game does: the server check, the player record, the statistics upload,
// naming, the upload of its cloud copy, its team snapshot upload and the download of another
// client's, its stope upload and a stope load, a mail fetch and its claim, and the rankings.
// The forms, signatures and authenticators are the game's: the snapshots are made by the game's
// own snapshot writer (a new game on the shipped data), the requests signed and the replies
// checked with the game's keys, and every downloaded snapshot, mail and ranking reply is read
// back by the game's own readers. Before the run every client is a known player with one mail
// per round, sent through the server's operator path. At the end every record is read back from
// the database: the latest cloud copy, statistics, name, team and stope snapshot of each client
// must be the last ones it sent, and each mail claimed once and paid once.
//
//   server_load_bench [--clients=N] [--rounds=N] [--threads=N] [--copy-bytes=N] [benchmark flags]
//
// N of --clients: clients at once (200); --rounds: sessions of each client (5); --threads:
// the server's serving threads (its default, 8); --copy-bytes: size of a cloud copy (40000,
// a save after some hours of play).
//
// Goals, each printed as a ratio (at most 1 meets it): failed requests / 0 (any failure fails),
// lost records / 0, mail claimed or paid other than once / 0, p99 latency / 1000 ms. Also
// counted: answers slower than the game's time-out ("http.timeoutMs"), which a game would have
// given up on, and downloads of a client that had not uploaded yet (answered "error").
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
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/HeadlessGame.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/data/ConfigManager.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/OtherPlayerVo.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "persistence/server/Mail.h"
#include "persistence/server/RankModel.h"
#include "server/GameServer.h"
#include "server/Mail.h"

namespace {

std::string g_data = IDLERPG_ASSET_DIR;
int g_clients = 200;
int g_rounds = 5;
int g_threads = 8;
size_t g_copyBytes = 40000;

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

// One request on a fresh connection, read to the end (the server closes after each answer): a
// form POST, or a GET when there is no form.
Answer Exchange(int port, const std::string& path, const std::optional<std::string>& form) {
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
      form ? "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form->size()) +
                 "\r\n\r\n" + *form
           : "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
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

// One client: what it sends (made before the run) and what it sent last and received, to
// compare with the database and to read back with the game's readers after the run.
struct Client {
  std::string uskey, lskey;
  std::vector<std::string> team;  // the team snapshot of each round (the stope upload sends the same)
  std::vector<int64_t> mails;  // the ids of its mails, oldest first
  int64_t mailGold = 0;  // what its mails grant
  std::string copy, name, level;  // the last ones sent
  int rounds = 0;  // the team snapshots sent
  int64_t tid = 0;  // its stope snapshot's id, as the first upload answered
  std::map<int64_t, int> claimed;  // mail id: claims answered as granted
  int64_t paid = 0;  // gold granted, each mail once as the game grants it
  int paidTwice = 0;  // a fetch or claim of a mail already granted
  std::vector<std::pair<int, std::string>> teams, stopes;  // downloaded snapshots: whose, text
  std::string ranking;  // the last rankings reply
};

struct Tally {
  std::mutex mutex;
  std::vector<double> latencyMs;
  std::map<std::string, std::vector<double>> byOp;
  int requests = 0, failures = 0, notYet = 0;
  std::vector<std::string> failed;  // the first few, for the report
};

std::vector<Client> g_sent;
// Set once a client's first team upload or stope upload was answered: from then on a download
// of it must find it.
std::unique_ptr<std::atomic<bool>[]> g_teamUp;
std::unique_ptr<std::atomic<int64_t>[]> g_tid;
std::string g_power, g_rankingPath;  // the hero's power the uploads send; the rankings' path

bool Authentic(std::initializer_list<std::string_view> values, const std::string& tastws) {
  return GameService::Authentic(values, tastws);
}

void RunClient(int port, int id, Tally& tally) {
  Client& me = g_sent[static_cast<size_t>(id)];
  const std::string aid = GameService::AppId(), &power = g_power;
  std::vector<std::pair<std::string, double>> ms;
  int failures = 0, notYet = 0;
  std::vector<std::string> failed;
  using Fields = std::vector<std::pair<std::string, std::string>>;
  auto fail = [&](const std::string& op, const Answer& a) {
    ++failures;
    if (failed.size() < 3) failed.push_back(op + " " + std::to_string(a.status) + " " + a.body.substr(0, 80));
  };
  // One request; `ok` judges the reply text.
  auto send = [&](const std::string& op, const std::optional<Fields>& fields, auto&& ok) {
    auto start = std::chrono::steady_clock::now();
    Answer a = Exchange(port, std::string(gameserver::kBase) + op,
                        fields ? std::optional<std::string>(FormEncode(*fields)) : std::nullopt);
    ms.emplace_back(op, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (a.status != 200 || !ok(a.body)) fail(op, a);
  };
  // One request whose reply is a JSON object.
  auto call = [&](const std::string& op, const Fields& fields, auto&& ok) {
    send(op, fields, [&](const std::string& body) {
      nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
      return j.is_object() && ok(j);
    });
  };
  // A signed message as GameService::SendMsg sends it.
  auto message = [&](const std::string& op, const std::string& data, auto&& ok) {
    const std::string nonce = "n" + std::to_string(id) + "-" + std::to_string(ms.size()), ts = "1700000000";
    send(op,
         Fields{{"uskey", me.uskey},
                {"lskey", me.lskey},
                {"data", data},
                {"nonce", nonce},
                {"ts", ts},
                {"mkey", GameService::Sign({me.lskey, data, ts, nonce})},
                {"aid", aid},
                {"server", kServer}},
         ok);
  };
  const std::string pad(g_copyBytes, 'x');
  const size_t others = g_sent.size();
  for (int round = 0; round < g_rounds; ++round) {
    const std::string r = std::to_string(round);
    call("/server.php", {{"ts", "1700000000"}, {"k1", me.uskey}, {"k2", me.lskey}, {"server", kServer}, {"aid", aid}},
         [](const nlohmann::json& j) { return j.contains("pd") && j.contains("sd"); });
    call("/player.php",
         {{"uskey", me.uskey},
          {"lskey", me.lskey},
          {"aid", aid},
          {"mkey", GameService::Sign({aid, me.lskey})},
          {"server", kServer}},
         [&](const nlohmann::json& j) {
           return j.value("res", 0) == 1 &&
                  Authentic({me.lskey, std::to_string(j.value("on", 0)), std::to_string(j.value("day", 0)),
                             std::to_string(j.value("advnum", 0))},
                            j.value("tastws", ""));
         });
    me.level = std::to_string(20 + round);
    call("/player_data.php",
         {{"uskey", me.uskey},
          {"lskey", me.lskey},
          {"aid", aid},
          {"server", kServer},
          {"lv", me.level},
          {"bp", std::to_string(1000 * id + round)},
          {"ontime", r}},
         [](const nlohmann::json& j) { return j.value("res", 0) == 1; });
    const std::string name = "旅人" + std::to_string(id) + "-" + r, ts = std::to_string(1700000000 + round);
    call("/reg.php",
         {{"uskey", me.uskey},
          {"lskey", me.lskey},
          {"aid", aid},
          {"server", kServer},
          {"name", name},
          {"ts", ts},
          {"mkey", GameService::Sign({me.lskey, ts})}},
         [&](const nlohmann::json& j) {
           return j.value("res", 0) == 1 && Authentic({me.lskey, name, ts}, j.value("tastws", ""));
         });
    me.name = name;
    const std::string copy = "{\"vercode\":\"10042\",\"pkey\":\"JX-" + std::to_string(id) + "\",\"round\":" + r +
                             ",\"pad\":\"" + pad + "\"}";
    call("/player_up.php",
         {{"uskey", me.uskey}, {"lskey", me.lskey}, {"aid", aid}, {"server", kServer}, {"tran", "0"}, {"data", copy}},
         [](const nlohmann::json& j) { return j.value("res", 0) == 1; });
    me.copy = copy;

    // The team snapshot and the stope upload, with the fields of GameService::UpTeam and UpStope.
    const std::string& snapshot = me.team[static_cast<size_t>(round)];
    const Fields upload{{"uskey", me.uskey}, {"lskey", me.lskey}, {"power", power},
                        {"aid", aid},        {"data", snapshot},  {"server", kServer}};
    call("/team_up.php", upload, [](const nlohmann::json& j) { return j.value("res", 0) == 1; });
    me.rounds = round + 1;
    g_teamUp[static_cast<size_t>(id)] = true;
    // Another client's, by its key (DownTeamNew); one that has not uploaded yet answers "error".
    const size_t other = (static_cast<size_t>(id) + 1 + static_cast<size_t>(round)) % others;
    const bool mustHold = g_teamUp[other];
    send("/team_load_new.php",
         Fields{{"uskey", me.uskey}, {"aid", aid}, {"lskey", g_sent[other].lskey}, {"server", kServer}},
         [&](const std::string& text) {
           if (text == "error" && !mustHold) {
             ++notYet;
             return true;
           }
           const auto& theirs = g_sent[other].team;
           if (std::find(theirs.begin(), theirs.end(), text) == theirs.end()) return false;
           me.teams.emplace_back(static_cast<int>(other), text);
           return true;
         });

    call("/social/stope_up.php", upload, [&](const nlohmann::json& j) {
      const std::string tid = j.value("tid", "");
      if (j.value("res", 0) != 1 || tid.empty() || tid.size() > 18 ||
          tid.find_first_not_of("0123456789") != std::string::npos)
        return false;
      // The stope snapshot keeps its id over uploads.
      const int64_t n = std::atoll(tid.c_str());
      if (me.tid == 0) me.tid = n;
      g_tid[static_cast<size_t>(id)] = n;
      return n == me.tid;
    });
    // The stope of another client when it has uploaded one, else the own (DownStopePlayer).
    const int64_t theirTid = g_tid[other];
    const size_t owner = theirTid > 0 ? other : static_cast<size_t>(id);
    const int64_t tid = theirTid > 0 ? theirTid : me.tid;
    send("/social/stope_load.php",
         Fields{{"uskey", me.uskey}, {"aid", aid}, {"tid", std::to_string(std::max<int64_t>(tid, 1))}},
         [&](const std::string& text) {
           if (tid <= 0 || text == "error") return false;
           me.stopes.emplace_back(static_cast<int>(owner), text);
           return true;
         });

    // The mail exchange: the oldest mail fetched (MailSvr) and claimed (MailRecvSvr) as the game
    // reads both replies; the mail is granted once.
    int32_t mailId = 0, mailGold = 0;
    message(MailSvr::URL, "", [&](const std::string& text) {
      std::optional<MailSmd> m = ParseMailSmd(text);
      if (!m || !m->InRange() || !Authentic({me.lskey, m->SignedText()}, m->tastws)) return false;
      if (me.claimed.count(m->id)) ++me.paidTwice;
      mailId = m->id;
      mailGold = m->gold;
      return static_cast<size_t>(round) < me.mails.size() && m->id == me.mails[static_cast<size_t>(round)];
    });
    if (mailId > 0)
      message(MailRecvSvr::URL, std::to_string(mailId), [&](const std::string& text) {
        std::optional<MailSmd> m = ParseMailSmd(text);
        if (!m || m->res != 1 || m->id != mailId || !Authentic({me.lskey, std::to_string(m->id)}, m->tastws))
          return false;
        if (me.claimed[m->id]++ == 0) me.paid += mailGold;
        else ++me.paidTwice;
        return true;
      });

    // The rankings (GameService::Ranking_list), read back after the run.
    send(g_rankingPath, std::nullopt, [&](const std::string& text) {
      nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      if (!j.is_object() || !j["time"].is_number_integer()) return false;
      for (const char* list : {"list", "lv", "pow_new", "lv_new"})
        if (!j[list].is_array() || j[list].empty() || j[list].size() > 100) return false;
      me.ranking = text;
      return true;
    });
  }
  std::lock_guard<std::mutex> lk(tally.mutex);
  for (auto& [op, t] : ms) {
    tally.latencyMs.push_back(t);
    tally.byOp[op].push_back(t);
  }
  tally.requests += static_cast<int>(ms.size());
  tally.failures += failures;
  tally.notYet += notYet;
  for (auto& f : failed)
    if (tally.failed.size() < 5) tally.failed.push_back(f);
}

double At(std::vector<double> ms, double q) {
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
}

// The clients and what they send: keys, a team snapshot per round made by the game's snapshot
// writer with the client's key, name and a signature of the round, and a player row on the
// server with one mail per round sent through the operator path.
bool Prepare(gameserver::GameServer& server, std::string& error) {
  g_sent.assign(static_cast<size_t>(g_clients), Client());
  g_teamUp = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(g_clients));
  g_tid = std::make_unique<std::atomic<int64_t>[]>(static_cast<size_t>(g_clients));
  g_power = std::to_string(HeroModel::Ist().data ? HeroModel::Ist().data->power : 0);
  g_rankingPath = GameService::RankingPath();
  for (int i = 0; i < g_clients; ++i) {
    Client& c = g_sent[static_cast<size_t>(i)];
    c.uskey = "U" + std::to_string(100000 + i);
    c.lskey = "LK" + std::to_string(100000 + i);
    ConfigManager::localKey = c.lskey;
    ConfigManager::nickname = "旅人" + std::to_string(i);
    for (int r = 0; r < g_rounds; ++r) {
      ConfigManager::signature = "第" + std::to_string(r + 1) + "轮";
      c.team.push_back(SaveDataModel::SaveTeam());
      if (c.team.back().empty()) {
        error = "no team snapshot (save.randCode is not set)";
        return false;
      }
    }
    if (!server.storage().TouchPlayer(kServer, c.lskey, c.uskey)) {
      error = "the player row of " + c.lskey + " was not made";
      return false;
    }
    for (int r = 0; r < g_rounds; ++r) {
      nlohmann::json mail = {{"to", c.lskey},    {"server", kServer},
                             {"title", "补偿"},  {"content", "第" + std::to_string(r + 1) + "封"},
                             {"gold", 1000 + r}, {"goods", {1001, 2, 0}}};
      const int64_t mid = gameserver::SendMail(server.storage(), mail.dump(), server.Now(), error);
      if (mid == 0) return false;
      c.mails.push_back(mid);
      c.mailGold += 1000 + r;
    }
  }
  return true;
}

void ServerLoad(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("server-load-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  engine::Log::SetMinLevel(engine::LogLevel::Warn);
  engine::Files::SetPersistentDir((dir / "save").string());
  bench::StartHeadlessGame(g_data);
  gameserver::ServerConfig config;
  config.dataDir = (dir / "db").string();
  config.appId = GameService::AppId();
  config.requestSalt = engine::Settings::String("gameServer.requestSalt");
  config.replySalt = engine::Settings::String("gameServer.replySalt");
  config.pkCode = SaveDataModel::PkCode();
  config.threads = g_threads;
  gameserver::GameServer::SetLogSink([](const std::string&) {});
  gameserver::GameServer server(config);
  std::string error;
  if (!server.Start(error) || !Prepare(server, error)) {
    state.SkipWithError(error.c_str());
    server.Stop();
    fs::remove_all(dir);
    return;
  }

  Tally tally;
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
        RunClient(server.port(), i, tally);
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

  // Every client's latest records, as the database holds them, and what it downloaded, read by
  // the game's readers.
  int lost = 0, unverified = 0, mailWrong = 0;
  for (const Client& s : g_sent) {
    auto copy = server.storage().CloudCopy(s.uskey, kServer);
    auto player = server.storage().FindPlayer(kServer, s.lskey);
    nlohmann::json stats = player ? nlohmann::json::parse(player->stats, nullptr, false) : nlohmann::json();
    if (!copy || copy->data != s.copy) ++lost;
    if (!player || player->nickname != s.name) ++lost;
    if (!stats.is_object() || stats.value("lv", "") != s.level) ++lost;
    const std::string& last = s.team[static_cast<size_t>(std::max(s.rounds, 1) - 1)];
    auto team = server.storage().Snapshot(gameserver::SnapshotKind::Team, kServer, s.lskey);
    auto stope = server.storage().Snapshot(gameserver::SnapshotKind::Stope, kServer, s.lskey);
    auto readTeam = team ? SaveDataModel::ParseTeam(team->data) : nullptr;
    if (!team || team->data != last || !readTeam || readTeam->lk != s.lskey) ++lost;
    if (!stope || stope->data != last || stope->id != s.tid) ++lost;
    for (const auto& [whose, text] : s.teams) {
      auto vo = SaveDataModel::ParseTeam(text);
      if (!vo || vo->lk != g_sent[static_cast<size_t>(whose)].lskey) ++unverified;
    }
    for (const auto& [whose, text] : s.stopes) {
      auto vo = SaveDataModel::ParseStope(text);
      if (!vo || vo->lk != g_sent[static_cast<size_t>(whose)].lskey || vo->server != kServer) ++unverified;
    }
    if (!s.ranking.empty()) {
      RankModel::Ist().ranking_list.reset();
      GameService::Ranking_listBack(s.ranking);
      if (!RankModel::Ist().ranking_list || RankModel::Ist().ranking_list->empty()) ++unverified;
    }
    // Each of its mails claimed, each claim granted once, each paid once.
    std::vector<gameserver::MailRow> mails = server.storage().Mails(kServer, s.lskey);
    int claimedRows = 0;
    for (const auto& row : mails) claimedRows += row.claimedAt > 0;
    if (claimedRows != g_rounds || static_cast<int>(mails.size()) != g_rounds) ++mailWrong;
    for (int64_t mid : s.mails) {
      auto it = s.claimed.find(mid);
      if (it == s.claimed.end() || it->second != 1) ++mailWrong;
    }
    if (s.claimed.size() != s.mails.size() || s.paid != s.mailGold || s.paidTwice > 0) ++mailWrong;
  }
  server.Stop();
  fs::remove_all(dir);

  for (const auto& f : tally.failed) std::fprintf(stderr, "failed: %s\n", f.c_str());
  for (const auto& [op, t] : tally.byOp)
    std::fprintf(stderr, "%-40s %6zu requests  p50 %7.1f ms  p99 %7.1f ms  max %7.1f ms\n", op.c_str(), t.size(),
                 At(t, 0.5), At(t, 0.99), At(t, 1.0));
  const double p99 = At(tally.latencyMs, 0.99);
  // Answers a game would have given up on: after its total time-out.
  const double timeoutMs = static_cast<double>(engine::Settings::Int("http.timeoutMs", 10000));
  const auto late =
      std::count_if(tally.latencyMs.begin(), tally.latencyMs.end(), [&](double t) { return t > timeoutMs; });
  state.counters["clients"] = g_clients;
  state.counters["requests"] = tally.requests;
  state.counters["failed"] = tally.failures;
  state.counters["lost_records"] = lost;
  state.counters["unverified"] = unverified;
  state.counters["mail_not_once"] = mailWrong;
  state.counters["not_yet_uploaded"] = tally.notYet;
  state.counters["after_game_timeout"] = static_cast<double>(late);
  state.counters["requests_per_s"] = seconds > 0 ? tally.requests / seconds : 0;
  state.counters["p50_ms"] = At(tally.latencyMs, 0.5);
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = At(tally.latencyMs, 1.0);
  state.counters["goal_failed"] = tally.failures > 0 ? 1e9 : 0;
  state.counters["goal_lost"] = lost + unverified > 0 ? 1e9 : 0;
  state.counters["goal_mail"] = mailWrong > 0 ? 1e9 : 0;
  state.counters["goal_p99"] = p99 / 1000;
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
