#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The outcome of one request. A transport failure (refused URL, no connection, time-out,
// reply over the size cap) has transportOk false and a short reason in `error`; an answer with
// any status has transportOk true.
struct HttpResponse {
  bool transportOk = false;
  int32_t status = 0;
  std::string body;
  std::string error;
  bool ok() const { return transportOk && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpFields = std::vector<std::pair<std::string, std::string>>;

// The asynchronous HTTP client (libcurl's multi interface), used on the frame thread only.
//
// Requests never block: they are started by the calls below and advanced by Poll, which runs
// once per frame as a frame service of the scene from the client's first use (rank 100).
// Every completion, failures included, runs its callback from Poll on the frame thread, never
// from inside the call that started it.
//
// Only https URLs are fetched, with peer and host verification; plain http is allowed only to
// 127.0.0.1, ::1 and localhost, and any other URL fails at the next Poll without being sent.
// Redirects are not followed. Settings (with defaults): http.connectTimeoutMs (5000),
// http.timeoutMs (10000), http.maxReplyBytes (1 MiB); a time-out or a larger reply is a
// transport failure. The log names a request by its host, port and path only: never the query,
// the fields, the JSON body or the reply. Every failed request (transport failure or error
// status) is logged with its reason, except a repetition: a target that fails again for the
// same reason is not logged again until the reason changes or it has answered in between, and
// that next line says how many failures went unlogged.
class Http {
 public:
  static void Get(const std::string& url, HttpCallback done);
  // Fields are url-encoded into an application/x-www-form-urlencoded body.
  static void PostForm(const std::string& url, const HttpFields& fields, HttpCallback done);
  // The text is sent as it stands with "Content-Type: application/json".
  static void PostJson(const std::string& url, const std::string& json, HttpCallback done);

  // Answers requests in the process instead of sending them (fuzzing and tests): while set,
  // each request the URL check lets through is handed to it (method, URL, body) and its answer
  // is delivered at the next Poll; nullopt sends the request as usual. Frame thread only.
  using Responder = std::function<std::optional<HttpResponse>(const std::string& method, const std::string& url,
                                                              const std::string& body)>;
  static void SetResponder(Responder r);

  // Advances every transfer and runs the callbacks of those that ended.
  static void Poll();
  // Requests started and not yet completed (their callback has not run).
  static size_t Pending();

  // True for https URLs and for http URLs whose host is a loopback name.
  static bool AllowedUrl(const std::string& url);
  // "host/path" of a URL for the log ("host:port/path" when the URL names a port); empty when
  // it does not parse.
  static std::string LogName(const std::string& url);
};

}  // namespace engine
