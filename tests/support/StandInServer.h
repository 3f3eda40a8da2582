#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// What a stand-in server received.
struct StandInRequest {
  std::string method, path, body, contentType;
  std::map<std::string, std::string> params;  // query and url-encoded form fields, decoded
};

struct StandInReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  bool chunked = false;  // sent without a length, in pieces
};

enum class Fault {
  None,
  Slow,  // answers after delayMs
  Hang,  // never answers until released (or the server stops)
  Garbage,  // status 200 with a body of junk
  Error,  // status 503
};

// An HTTP server on 127.0.0.1 with an ephemeral port, run on background threads for the
// lifetime of the value. Handlers run on the server's threads.
class StandInServer {
 public:
  using Handler = std::function<StandInReply(const StandInRequest&)>;
  StandInServer();
  ~StandInServer();
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  int port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  // Answers requests to this path (any method); other paths get 404.
  void Route(const std::string& path, Handler handler);

  void SetFault(Fault f);
  void SetDelayMs(int ms);
  // Lets every hanging request answer normally.
  void ReleaseHanging();

  int RequestCount() const;  // requests received so far
  int InFlight() const;  // requests received and not yet answered
  std::vector<StandInRequest> Requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }
  std::string BaseUrl() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
