/*
 * Sends HTTP requests through one libcurl multi handle without blocking and hands out their
 * results on later frames. The public request calls funnel into Start, which checks the URL, lets
 * a responder answer first and otherwise parks a Transfer in the live map. Poll drives libcurl,
 * turns ended transfers into responses and then runs the callbacks. A request that ends inside
 * Start goes through the failed queue, so it too completes from Poll. The single State behind S
 * has no lock, so everything here belongs on one thread.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ResetHooks.h"
#include "engine/Settings.h"

namespace engine {
namespace {

constexpr int64_t kDefaultConnectMs = 5000;
constexpr int64_t kDefaultTotalMs = 10000;
constexpr int64_t kDefaultMaxReply = 1 << 20;

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string what;  // method and host/path, for the log
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  HttpCallback done;
  // libcurl wants curl_multi_remove_handle before curl_easy_cleanup, so an added handle must have
  // left the multi handle by now. Poll and the reset hook below see to that.
  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

struct Finished {
  HttpCallback done;
  HttpResponse response;
};

// The last failure logged for one request target and how many like it followed unlogged.
struct FailureNote {
  std::string reason;
  int64_t repeats = 0;
};
constexpr size_t kMaxFailureNotes = 256;

// Never destroyed: transfers may still be live when the process ends.
struct State {
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> live;
  std::vector<Finished> failed;  // refused before being sent, or answered here: delivered at the next Poll
  Http::Responder responder;
  std::unordered_map<std::string, FailureNote> failures;  // by method and host/path
};
// From its first use the client is polled every frame, as a frame service ranked before the
// advert stand-in's (200), so network completions run first.
State& S() {
  static State* s = [] {
    Scene::Current().AddFrameService(100, &Http::Poll);
    return new State();
  }();
  return *s;
}

void GlobalInit() {
  static bool done = false;
  if (!done) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    done = true;
  }
}

CURLM* Multi() {
  State& s = S();
  if (!s.multi) {
    GlobalInit();
    s.multi = curl_multi_init();
  }
  return s.multi;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct UrlParts {
  std::string scheme, host, port, path;  // port only when the URL names one
};
// The scheme and host checked by callers are read by the same library that makes the transfer.
// With flags 0 a URL without a scheme is an error, not a guess. Both parts come back in lower case
// because they are compared exactly.
bool ParseUrl(const std::string& url, UrlParts& out) {
  GlobalInit();
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  auto part = [&](CURLUPart p, std::string& dst) {
    char* v = nullptr;
    if (curl_url_get(u, p, &v, 0) != CURLUE_OK) return false;
    dst = v;
    curl_free(v);
    return true;
  };
  ok = ok && part(CURLUPART_SCHEME, out.scheme) && part(CURLUPART_HOST, out.host);
  if (ok && !part(CURLUPART_PATH, out.path)) out.path = "/";
  if (ok && !part(CURLUPART_PORT, out.port)) out.port.clear();
  curl_url_cleanup(u);
  out.scheme = Lower(out.scheme);
  out.host = Lower(out.host);
  return ok;
}

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "[::1]" || host == "localhost"; }

// A zero or negative setting gives def, since libcurl reads 0 as its own connect default or as no
// total limit at all. Larger values stop at ten minutes: 900000 becomes 600000.
int64_t SettingMs(const char* key, int64_t def) {
  int64_t v = Settings::Int(key, def);
  return v > 0 ? std::min<int64_t>(v, 600000) : def;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // The body never grows past cap, so the subtraction cannot wrap. With cap 1048576 and 1048000
  // bytes held, 576 are left and a 1000-byte piece is refused whole.
  if (n > t->cap - t->body.size()) {
    t->tooLarge = true;
    return 0;  // aborts the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

std::string Target(const UrlParts& p) { return p.port.empty() ? p.host + p.path : p.host + ":" + p.port + p.path; }

std::string Unlogged(const FailureNote& n) {
  return " (" + std::to_string(n.repeats) + " more \"" + n.reason + "\" not logged)";
}

// A target that keeps failing for the same reason (a poll while the network is down) is logged
// once; the next line about it says how many like it followed, when the reason changes or
// when the target answers again.
void NoteFailure(const std::string& what, const std::string& reason) {
  auto& notes = S().failures;
  auto it = notes.find(what);
  if (it != notes.end() && it->second.reason == reason) {
    ++it->second.repeats;
    return;
  }
  std::string line = "http " + what + " failed: " + reason;
  // The old note is read before it is overwritten below. After five "HTTP 503" failures, one
  // logged and four counted, the line for a new reason ends in (4 more "HTTP 503" not logged).
  if (it != notes.end() && it->second.repeats > 0) line += Unlogged(it->second);
  if (it == notes.end()) {
    // A full table is emptied as a whole, which bounds its memory; a target still failing is then
    // logged once more and its unlogged count is lost.
    if (notes.size() >= kMaxFailureNotes) notes.clear();
    it = notes.emplace(what, FailureNote{}).first;
  }
  it->second = {reason, 0};
  Log::Warn(line);
}

void NoteSuccess(const std::string& what) {
  auto& notes = S().failures;
  auto it = notes.find(what);
  if (it == notes.end()) return;
  std::string line = "http " + what + " answers again";
  if (it->second.repeats > 0) line += Unlogged(it->second);
  notes.erase(it);
  Log::Info(line);
}

void Fail(const std::string& what, const std::string& reason, HttpCallback done) {
  NoteFailure(what, reason);
  HttpResponse r;
  r.error = reason;
  S().failed.push_back({std::move(done), std::move(r)});
}

enum class Kind { Get, Form, Json };

// Refusals come first, then the responder, then the network, so a responder never sees a URL that
// would be refused. Every way out hands done on once: to the failed queue or, inside the Transfer,
// to the live map.
void Start(Kind kind, const std::string& url, std::string payload, HttpCallback done) {
  const char* method = kind == Kind::Get ? "GET" : "POST";
  UrlParts parts;
  if (!ParseUrl(url, parts)) {
    Fail(std::string(method) + " (bad URL)", "bad URL", std::move(done));
    return;
  }
  std::string what = std::string(method) + " " + Target(parts);
  if (parts.scheme != "https" && !(parts.scheme == "http" && IsLoopback(parts.host))) {
    Fail(what, parts.scheme == "http" ? "plain http refused" : "scheme not allowed", std::move(done));
    return;
  }
  if (S().responder) {
    if (std::optional<HttpResponse> r = S().responder(method, url, payload)) {
      S().failed.push_back({std::move(done), std::move(*r)});
      return;
    }
  }
  CURLM* multi = Multi();
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!multi || !t->easy) {
    Fail(what, "client unavailable", std::move(done));
    return;
  }
  t->what = what;
  t->done = std::move(done);
  int64_t cap = Settings::Int("http.maxReplyBytes", kDefaultMaxReply);
  if (cap <= 0) cap = kDefaultMaxReply;
  t->cap = static_cast<size_t>(cap);

  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect could lead to a URL that has not passed the check above, so a 302 comes back as an
  // answer with the error "HTTP 302".
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(SettingMs("http.connectTimeoutMs", kDefaultConnectMs)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(SettingMs("http.timeoutMs", kDefaultTotalMs)));
  // Ends the transfer early when the server announces a larger size; OnData catches a reply whose
  // size is not announced.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
  // The Transfer lives on the heap, so this pointer stays good when its unique_ptr moves into the
  // live map.
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // Loopback traffic never goes through a proxy, so plain http cannot leave the machine.
  if (parts.scheme == "http") curl_easy_setopt(e, CURLOPT_PROXY, "");
  if (kind != Kind::Get) {
    // Must be set before COPYPOSTFIELDS, which copies that many bytes at once; without a size the
    // copy would stop at the first zero byte.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, payload.c_str());
    // An empty Expect header keeps libcurl from waiting for "100 Continue" before it sends a
    // larger body. A form needs no Content-Type line, as libcurl gives a POST body the url-encoded
    // type by default.
    t->headers = curl_slist_append(t->headers, "Expect:");
    if (kind == Kind::Json) t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
    // libcurl keeps this pointer and makes no copy, so the Transfer owns the list until the
    // request has ended.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  }
  if (curl_multi_add_handle(multi, e) != CURLM_OK) {
    Fail(what, "client unavailable", std::move(t->done));
    return;
  }
  Log::Debug("http " + what);
  S().live.emplace(e, std::move(t));
}

}  // namespace

void Http::Get(const std::string& url, HttpCallback done) { Start(Kind::Get, url, {}, std::move(done)); }

// Escaping both sides keeps separators inside a value from splitting it: the pair "a b" and "1&2"
// becomes a%20b=1%262.
void Http::PostForm(const std::string& url, const HttpFields& fields, HttpCallback done) {
  std::string body;
  for (auto& [k, v] : fields) {
    char* ek = curl_easy_escape(nullptr, k.data(), static_cast<int>(k.size()));
    char* ev = curl_easy_escape(nullptr, v.data(), static_cast<int>(v.size()));
    if (!body.empty()) body += '&';
    if (ek) body += ek;
    body += '=';
    if (ev) body += ev;
    curl_free(ek);
    curl_free(ev);
  }
  Start(Kind::Form, url, std::move(body), std::move(done));
}

void Http::PostJson(const std::string& url, const std::string& json, HttpCallback done) {
  Start(Kind::Json, url, json, std::move(done));
}

void Http::Poll() {
  State& s = S();
  // The queue is taken over before any callback runs, so a callback that starts a refused request
  // appends to s.failed and not to the vector being walked.
  std::vector<Finished> ready = std::move(s.failed);
  s.failed.clear();
  if (s.multi && !s.live.empty()) {
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Handle and result are copied out first, because msg is no longer valid once the handle has
      // been removed.
      CURL* e = msg->easy_handle;
      CURLcode code = msg->data.result;
      auto it = s.live.find(e);
      curl_multi_remove_handle(s.multi, e);
      if (it == s.live.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      s.live.erase(it);
      HttpResponse r;
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        r.transportOk = true;
        r.status = static_cast<int32_t>(status);
        r.body = std::move(t->body);
        if (!r.ok()) r.error = "HTTP " + std::to_string(status);
      } else {
        // A transfer stopped by OnData ends with libcurl's general write error, so tooLarge
        // supplies the real reason.
        r.error = t->tooLarge || code == CURLE_FILESIZE_EXCEEDED ? "reply too large" : curl_easy_strerror(code);
      }
      if (r.ok()) NoteSuccess(t->what);
      else NoteFailure(t->what, r.error);
      ready.push_back({std::move(t->done), std::move(r)});
    }
  }
  // Callbacks may start new requests; those join the next Poll.
  for (auto& f : ready) {
    if (!f.done) continue;
    try {
      f.done(f.response);
    } catch (const std::exception& ex) {
      Log::Error(std::string("http completion threw: ") + ex.what());
    }
  }
}

void Http::SetResponder(Responder r) { S().responder = std::move(r); }

size_t Http::Pending() { return S().live.size() + S().failed.size(); }

bool Http::AllowedUrl(const std::string& url) {
  UrlParts p;
  if (!ParseUrl(url, p)) return false;
  return p.scheme == "https" || (p.scheme == "http" && IsLoopback(p.host));
}

std::string Http::LogName(const std::string& url) {
  UrlParts p;
  return ParseUrl(url, p) ? Target(p) : std::string();
}

// Between tests: the transfers under way and the undelivered failures are dropped; no
// callback runs.
namespace {
const bool kResetHooked = ResetHooks::Add([] {
  State& s = S();
  // The handles leave the multi handle before clear destroys their Transfers. s.multi is set
  // whenever live has entries, as Start fills live only after Multi succeeded.
  for (auto& [easy, transfer] : s.live) curl_multi_remove_handle(s.multi, easy);
  s.live.clear();
  s.failed.clear();
  s.responder = nullptr;
});
}  // namespace

}  // namespace engine
