/*
 * Runs the HTTP server on the loopback address, routes requests to registered handlers and can
 * spoil its replies on purpose to try out a client. The constructor fills the path tables; Start
 * opens the storage, binds the port and runs the library's listener on a thread of its own, and
 * Stop takes this down again. For a request, a worker picks a fault, copies the endpoint from the
 * tables, lets go of the lock, runs the checks and the handler, then shapes the reply. The tables
 * and fault settings share one mutex, the log has another. Answer runs the same checks and handler
 * without a socket or faults.
 */
#include "server/GameServer.h"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <mutex>
#include <random>
#include <string_view>
#include <thread>

#include "engine/Digest.h"

namespace gameserver {
namespace {

// 4 MiB. Both the library's limit and the body reader in Start use it, so it has to stay above the
// largest save upload with its form encoding.
constexpr size_t kMaxRequestBytes = 4 << 20;

// This mutex and the sink below live on the heap and are never destroyed, so a line logged while
// the program exits still finds them.
std::mutex& LogMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::function<void(const std::string&)>& LogSink() {
  static auto* s = new std::function<void(const std::string&)>();
  return *s;
}
// The sink is called with the log mutex held. Lines from several workers do not mix, but a sink
// that logs or sets a new sink would wait for itself.
void LogLine(const std::string& line) {
  std::lock_guard<std::mutex> lk(LogMutex());
  if (LogSink()) LogSink()(line);
  else std::cerr << line << std::endl;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" becomes 'A' and '+' a space. A '%' without two hex digits after it, as in "%4" or "%zz",
// stays as it is, so malformed input is not refused.
std::string FormDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Joins the values in their order with no separator and puts the salt last: "a" and "12" with the
// salt "s" hash as "a12s". Client and server must agree on the order.
std::string Md5Of(const std::vector<std::string>& values, const std::string& salt) {
  std::string text;
  for (const auto& v : values) text += v;
  text += salt;
  return engine::Digest::Md5Hex(text);
}

}  // namespace

// The fields of an application/x-www-form-urlencoded body, after those of the query.
void ParseForm(std::string_view body, std::multimap<std::string, std::string>& params) {
  // Takes one pair per turn: "a=1&&b" adds "a" with "1", skips the empty pair and adds "b" with an
  // empty value. After the last '&' the rest becomes empty, which ends the loop.
  while (!body.empty()) {
    size_t amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    // Decoding comes after the split, so an encoded "%26" or "%3D" inside a value does not cut it.
    // A repeated name is kept each time.
    params.emplace(FormDecode(pair.substr(0, eq)),
                   eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1)));
  }
}

struct Endpoint {
  GameServer::Handler handler;
  EndpointRules rules;
};

namespace {

// The frame's checks, then the endpoint.
Reply Dispatch(const Endpoint& ep, const Request& in, const GameServer& server) {
  // The cheap checks come first and the handler last, so a handler can rely on what its rules
  // demand. No lock of the server is held here, which leaves handlers free to call its methods.
  const EndpointRules& rules = ep.rules;
  // Find returns an endpoint without a handler when no path matches.
  if (!ep.handler) return Reply::Text("not found", 404);
  if (!rules.method.empty() && in.method != rules.method) return Reply::Text("method not allowed", 405);
  if (rules.needsAid && (!in.Field("aid") || *in.Field("aid") != server.config().appId))
    return Reply::Text("refused", 403);
  if (!rules.signedFields.empty()) {
    std::vector<std::string> values;
    // An absent field is signed as an empty string, so leaving one out does not skip the check;
    // the handler then decides what an empty value means.
    for (const auto& name : rules.signedFields) values.push_back(in.Field(name) ? *in.Field(name) : std::string());
    const std::string* mkey = in.Field("mkey");
    if (!mkey || !engine::Digest::EqualConstantTime(*mkey, server.Signature(values)))
      return Reply::Text("refused", 403);
  }
  return ep.handler(in);
}

}  // namespace

struct GameServer::Impl {
  httplib::Server http;
  std::thread thread;

  // Guards the members from the tables down to the chaos counts, apart from listenSocket, which
  // Start uses on its own thread.
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::map<std::string, Endpoint> endpoints;
  std::map<std::string, Endpoint> prefixEndpoints;
  std::map<std::string, std::string> lastBodies;  // per path, for the replay fault
  std::function<void(const Request&)> observer;
  Fault fault = Fault::None;
  int delayMs = 500;
  size_t oversizeBytes = (2 << 20) + 1;
  // A count and not a flag: a hanging request waits for it to change, so a release frees the
  // requests waiting at that moment and later ones hang again.
  uint64_t releases = 0;
  bool stopping = false;
  int listenSocket = -1;
  double chaosRate = 0;
  int chaosHangMs = 0, chaosSlowMs = 1, chaosAfter = 0;
  std::mt19937_64 chaosRng;
  std::map<Fault, int> chaosCounts;

  // The endpoint at the exact path, else the one of the longest prefix (under the lock).
  Endpoint Find(const std::string& path) const {
    // An exact path wins over any prefix. The result is a copy, so the caller can use it after
    // unlocking even if the path is registered anew meanwhile.
    auto found = endpoints.find(path);
    if (found != endpoints.end()) return found->second;
    Endpoint ep;
    size_t best = 0;
    for (const auto& [prefix, e] : prefixEndpoints)
      if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= best) {
        best = prefix.size();
        ep = e;
      }
    return ep;
  }
};

// The paths are registered before the listener thread exists, so no request can meet a half-filled
// table.
GameServer::GameServer(ServerConfig config) : config_(std::move(config)), impl_(std::make_unique<Impl>()) {
  offset_ = config_.timeOffset;
  SetChaos(config_.chaosRate, config_.chaosSeed, config_.chaosHangMs, config_.chaosSlowMs, config_.chaosAfter);
  AddProtocolEndpoints();
  AddCloudEndpoints();
  AddPlayerEndpoints();
  AddCodeEndpoints();
  AddMailEndpoints();
  AddSnapshotEndpoints();
}

GameServer::~GameServer() { Stop(); }

// Meaningful after a successful Start: with port 0 configured, the real port is known once the
// socket is bound.
std::string GameServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string GameServer::Signature(const std::vector<std::string>& values) const {
  return Md5Of(values, config_.requestSalt);
}

// Replies use a salt of their own, so with different salts a request signature does not pass as a
// reply's authenticator over the same values.
std::string GameServer::Authenticator(const std::vector<std::string>& values) const {
  return Md5Of(values, config_.replySalt);
}

// Handlers take their time from here, so an offset in seconds shifts expiry and claim times
// together.
int64_t GameServer::Now() const {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count() + offset_.load();
}

// Registering a path again replaces its endpoint. A request already being answered keeps the copy
// it took.
void GameServer::AddEndpoint(const std::string& path, Handler handler, EndpointRules rules) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->endpoints[path] = Endpoint{std::move(handler), std::move(rules)};
}

void GameServer::AddPrefixEndpoint(const std::string& prefix, Handler handler, EndpointRules rules) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->prefixEndpoints[prefix] = Endpoint{std::move(handler), std::move(rules)};
}

// The lock covers the lookup alone. The mutex is not recursive, so a handler that registers a path
// or sets a fault would block forever if it were still held.
Reply GameServer::Answer(const Request& in) const {
  Endpoint ep;
  {
    std::lock_guard<std::mutex> lk(impl_->mutex);
    ep = impl_->Find(in.path);
  }
  return Dispatch(ep, in, *this);
}

// An unknown path gives default rules and no error.
EndpointRules GameServer::RulesFor(const std::string& path) const {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  return impl_->Find(path).rules;
}

std::vector<std::string> GameServer::Paths() const {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  std::vector<std::string> paths;
  for (const auto& [path, e] : impl_->endpoints) paths.push_back(path);
  for (const auto& [prefix, e] : impl_->prefixEndpoints) paths.push_back(prefix);
  return paths;
}

void GameServer::SetFault(Fault f) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->fault = f;
}

void GameServer::SetDelayMs(int ms) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->delayMs = ms;
}

void GameServer::SetOversizeBytes(size_t n) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->oversizeBytes = n;
}

// The count changes under the lock, so a request about to wait cannot miss it between testing the
// condition and going to sleep.
void GameServer::ReleaseHanging() {
  {
    std::lock_guard<std::mutex> lk(impl_->mutex);
    ++impl_->releases;
  }
  impl_->wake.notify_all();
}

// Seeding the generator and clearing the counts starts a new run: the same seed, settings and
// order of requests draw the same faults.
void GameServer::SetChaos(double rate, uint64_t seed, int hangMs, int slowMs, int after) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->chaosAfter = std::max(0, after);
  impl_->chaosHangMs = std::max(0, hangMs);
  // At least 1, because the slow delay is drawn from 1 to this number and an upper end below 1
  // would not be a valid range.
  impl_->chaosSlowMs = std::max(1, slowMs);
  // Clamped to 0 to 1: 0.25 stays, 3 becomes 1, and a negative number or NaN gives 0, which turns
  // chaos off.
  impl_->chaosRate = rate > 0 && rate <= 1 ? rate : rate > 1 ? 1.0 : 0.0;
  impl_->chaosRng.seed(seed);
  impl_->chaosCounts.clear();
}

std::map<Fault, int> GameServer::ChaosCounts() const {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  return impl_->chaosCounts;
}

const char* GameServer::FaultName(Fault f) {
  switch (f) {
    case Fault::None: return "none";
    case Fault::Slow: return "slow";
    case Fault::Hang: return "hang";
    case Fault::Reset: return "reset";
    case Fault::Garbage: return "garbage";
    case Fault::Error: return "error";
    case Fault::WrongAuthenticator: return "wrong-authenticator";
    case Fault::Replay: return "replay";
    case Fault::Oversize: return "oversize";
  }
  return "?";
}

void GameServer::SetObserver(std::function<void(const Request&)> observer) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->observer = std::move(observer);
}

void GameServer::LogNote(const std::string& line) { LogLine(line); }

// An empty function sends the lines to standard error again.
void GameServer::SetLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lk(LogMutex());
  LogSink() = std::move(sink);
}

bool GameServer::Start(std::string& error) {
  // A second call while the server runs changes nothing and reports success.
  if (impl_->thread.joinable()) return true;
  std::error_code ec;
  if (config_.dataDir.empty()) {
    error = "no data folder";
    return false;
  }
  // The error_code form does not throw; a folder that could not be made shows when the database in
  // it is opened.
  std::filesystem::create_directories(config_.dataDir, ec);
  if (!storage_.Open(config_.dataDir + "/server.sqlite3", error)) return false;

  // A client that gave up closes its socket; answering it must not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  Impl& i = *impl_;
  int threads = config_.threads > 0 ? config_.threads : 8;
  // The library takes ownership of the pool. A slow or hanging request occupies one of these
  // threads, so enough of them at once hold up the rest.
  i.http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  i.http.set_payload_max_length(kMaxRequestBytes);
  i.http.set_read_timeout(5, 0);
  i.http.set_write_timeout(5, 0);
  // One request per connection: the game sends a few a minute, and stopping never waits for an
  // idle connection.
  i.http.set_keep_alive_max_count(1);
  // Setting this replaces the library's own options, so they are applied first. The socket is
  // noted for the second listen call below.
  i.http.set_socket_options([&i](socket_t sock) {
    httplib::default_socket_options(sock);
    i.listenSocket = sock;
  });

  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    Impl& im = *impl_;
    ++requests_;
    ++inFlight_;
    Request in;
    in.method = req.method;
    in.path = req.path;
    in.target = req.target;
    in.body = req.body;
    for (auto& [k, v] : req.params) in.fields.emplace(k, v);

    std::unique_lock<std::mutex> lk(im.mutex);
    // The observer is copied and called unlocked, so it may use the setters of this class. The
    // lock is taken again before the fault is read, so a fault it sets already applies to this
    // request.
    if (im.observer) {
      auto observe = im.observer;
      lk.unlock();
      observe(in);
      lk.lock();
    }
    Fault f = im.fault;
    int slowMs = im.delayMs, hangMs = 60000;
    // Counts down while above zero: with 2, the first two requests are spared and the third may be
    // hit. Requests answered under a fixed fault use up the count too.
    const bool spared = im.chaosAfter > 0 && im.chaosAfter-- > 0;
    // A fixed fault takes precedence over chaos. The draw lies below 1, so a rate of 1 hits each
    // request that is not spared.
    const bool chaos = f == Fault::None && im.chaosRate > 0 && !spared &&
                       std::uniform_real_distribution<double>(0, 1)(im.chaosRng) < im.chaosRate;
    if (chaos) {
      static constexpr Fault kDrawn[] = {Fault::Slow,  Fault::Hang,   Fault::Reset,    Fault::Garbage,
                                         Fault::Error, Fault::Replay, Fault::Oversize, Fault::WrongAuthenticator};
      f = kDrawn[std::uniform_int_distribution<size_t>(0, std::size(kDrawn) - 1)(im.chaosRng)];
      slowMs = std::uniform_int_distribution<int>(1, im.chaosSlowMs)(im.chaosRng);
      hangMs = im.chaosHangMs;
      ++im.chaosCounts[f];
    }
    if (f == Fault::Slow) {
      // Waiting gives up the lock, so other requests go on, and Stop can end the wait early.
      im.wake.wait_for(lk, std::chrono::milliseconds(slowMs), [&] { return im.stopping; });
    } else if (f == Fault::Hang) {
      uint64_t seen = im.releases;
      im.wake.wait_for(lk, std::chrono::milliseconds(hangMs), [&] { return im.stopping || im.releases != seen; });
    }
    // Looked up after the wait, so changes made to the tables meanwhile count.
    Endpoint ep = im.Find(in.path);
    std::string previous = im.lastBodies.count(in.path) ? im.lastBodies[in.path] : std::string();
    size_t oversize = im.oversizeBytes;
    lk.unlock();

    // A broken server answers before anything runs; a replay repeats the last answer instead.
    bool broken =
        f == Fault::Error || f == Fault::Garbage || f == Fault::Oversize || (f == Fault::Replay && !previous.empty());
    // Error, garbage and oversize leave the stored data untouched. Slow, hang, reset and a wrong
    // authenticator do run the handler, so its changes stay even if the client cannot use the
    // reply. A replay with no earlier body is answered normally.
    Reply out = broken ? Reply::Text("") : Dispatch(ep, in, *this);

    if (f == Fault::WrongAuthenticator && out.json && out.json->is_object()) {
      auto t = out.json->find("tastws");
      if (t != out.json->end() && t->is_string() && !t->get<std::string>().empty()) {
        std::string s = t->get<std::string>();
        // Always a different character and the same length: a final 'a' becomes '0', a final '0'
        // becomes '1'.
        s.back() = s.back() == '0' ? '1' : '0';
        *t = s;
      }
    }
    // Bytes that are not valid UTF-8 are replaced; the default setting would throw.
    std::string body =
        out.json ? out.json->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) : out.text;
    std::string type = out.json ? "application/json; charset=utf-8" : "text/plain; charset=utf-8";
    if (!broken && out.status == 200 && ep.handler) {
      lk.lock();
      im.lastBodies[in.path] = body;
      lk.unlock();
    }

    switch (f) {
      case Fault::Garbage:
        out.status = 200;
        // The length of 17 takes in the literal's closing zero, so the body holds a control byte,
        // a byte invalid in UTF-8 and a zero.
        body = std::string("<html>\x01\xff garbage", 17);
        type = "text/html";
        break;
      case Fault::Error:
        out.status = 503;
        body = "unavailable";
        type = "text/plain";
        break;
      case Fault::Replay:
        if (!previous.empty()) {
          body = previous;
          type = "application/json; charset=utf-8";
        }
        break;
      case Fault::Oversize: {
        std::string pad = "{\"pad\":\"";
        // The frame takes 10 bytes, 8 before the padding and 2 after, so the default 2097153 gives
        // 2097143 letters and a body of exactly that size. The comparison keeps the unsigned
        // subtraction from wrapping when the size is below 10.
        body = pad + std::string(oversize > pad.size() + 2 ? oversize - pad.size() - 2 : 0, 'x') + "\"}";
        out.status = 200;
        break;
      }
      default: break;
    }
    res.status = out.status;
    if (f == Fault::Reset) {
      // Headers promise the whole body; half of it is sent and the connection dropped.
      auto data = std::make_shared<std::string>(body.empty() ? std::string("{}") : body);
      // The library calls this after serve has returned, so the provider shares ownership of the
      // data. A body of 100 bytes announces 164 and sends 51; returning false then ends the
      // connection.
      res.set_content_provider(data->size() + 64, type, [data](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) sink.write(data->data(), data->size() / 2 + 1);
        return false;
      });
    } else {
      res.set_content(body, type);
    }
    // Counted down once the reply is prepared; the library sends it after this function returns.
    --inFlight_;
    // The path is logged without the query or body, which keeps player keys and passwords out of
    // the log.
    LogLine(in.method + " " + in.path + " " + std::to_string(out.status) +
            (chaos ? std::string(" chaos ") + FaultName(f) : ""));
  };
  i.http.Get(".*", serve);
  // Form bodies are read and parsed here rather than by the library, whose own parsing refuses
  // forms over 8 KiB (a save copy is larger).
  i.http.Post(".*", [serve](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    std::string body;
    bool whole = read([&body](const char* data, size_t n) {
      // Stops the read as soon as the limit would be passed, so no more than 4 MiB is gathered.
      if (body.size() + n > kMaxRequestBytes) return false;
      body.append(data, n);
      return true;
    });
    // Answered here directly: such a request is neither counted, observed nor logged.
    if (!whole) {
      res.status = 413;
      return;
    }
    // The library's request is const, so the body and the form fields go into a copy.
    httplib::Request full = req;
    full.body = std::move(body);
    // Compares the start of the header, so a "; charset=" after the type is accepted. Other
    // bodies, such as the gift service's JSON, reach the handler just as raw text.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
      ParseForm(full.body, full.params);
    serve(full, res);
  });

  // Port 0 lets the system choose a free one. A configured port that is out of range or taken ends
  // in -1 and the error below.
  if (config_.port == 0) {
    port_ = i.http.bind_to_any_port("127.0.0.1");
  } else if (config_.port > 0 && config_.port < 65536 && i.http.bind_to_port("127.0.0.1", config_.port)) {
    port_ = config_.port;
  } else {
    port_ = -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(config_.port);
    storage_.Close();
    return false;
  }
  // The library listens with a backlog of 5: clients arriving together beyond it would wait a
  // second or more for their connection request to be sent again.
  if (i.listenSocket >= 0) ::listen(i.listenSocket, SOMAXCONN);
  // Binding was done on the calling thread, so its failure could still be returned. Start then
  // waits until the listener runs, so that a client or a Stop straight after it finds the server
  // up.
  i.thread = std::thread([&i] { i.http.listen_after_bind(); });
  while (!i.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// The order matters. The flag and the wake-up free delayed requests first, or the workers would
// sit out their waits. The listener is then stopped and its thread joined, and the storage is
// closed last because handlers may use it until then. The destructor calls this too, so the thread
// may never have started.
void GameServer::Stop() {
  {
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  storage_.Close();
}

}  // namespace gameserver
