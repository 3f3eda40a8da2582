/*
 * Runs a scriptable HTTP server for tests, plus a port that refuses connections. Every GET or POST
 * goes through Impl::Serve, which records the request, waits if the fault asks for it, looks up
 * the route and builds the reply. Server threads and the test share the routes, records and fault
 * settings under one mutex, and a condition variable ends the waits early. Shutdown has to wake
 * the waiting requests before it joins the listening thread.
 */
#include "tests/support/StandInServer.h"

#include <arpa/inet.h>
#include <signal.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {

struct StandInServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;

  // Guards the fields below it. The server, thread and port above are set up by the constructor
  // before a caller can use the object.
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::map<std::string, Handler> routes;
  std::vector<StandInRequest> requests;
  Fault fault = Fault::None;
  int delayMs = 500;
  int inFlight = 0;
  // A count rather than a flag: a hanging request waits for it to differ from the value it saw, so
  // one release frees those waiting now while later requests hang again.
  uint64_t releases = 0;
  bool stopping = false;

  void Serve(const httplib::Request& req, httplib::Response& res) {
    StandInRequest in;
    in.method = req.method;
    in.path = req.path;
    in.body = req.body;
    in.contentType = req.get_header_value("Content-Type");
    // A field sent more than once keeps the value visited last.
    for (auto& [k, v] : req.params) in.params[k] = v;

    std::unique_lock<std::mutex> lk(mutex);
    requests.push_back(in);
    ++inFlight;
    // Copied before the wait, so SetFault does not change a request already under way. The route
    // is looked up after the wait and may have been set meanwhile.
    Fault f = fault;
    if (f == Fault::Slow) {
      // The wait gives up the mutex, so other requests proceed. Only shutdown cuts it short;
      // ReleaseHanging does not.
      wake.wait_for(lk, std::chrono::milliseconds(delayMs), [&] { return stopping; });
    } else if (f == Fault::Hang) {
      uint64_t seen = releases;
      // After 60 seconds without a release the request goes on to its normal answer.
      wake.wait_for(lk, std::chrono::seconds(60), [&] { return stopping || releases != seen; });
    }
    auto route = routes.find(in.path);
    Handler h = route == routes.end() ? Handler() : route->second;
    // Handlers run unlocked, so one may call Requests() or Route() on this server without
    // deadlocking.
    lk.unlock();

    StandInReply out;
    if (f == Fault::Garbage) {
      // The length 17 takes in the 16 visible and control bytes and the literal's closing zero
      // byte.
      out.body = std::string("<html>\x01\xff garbage", 17);
    } else if (f == Fault::Error) {
      out.status = 503;
      out.body = "unavailable";
    } else if (h) {
      out = h(in);
    } else {
      out.status = 404;
    }
    res.status = out.status;
    if (out.chunked) {
      // The provider runs after Serve has returned and its reply is gone, so it shares ownership
      // of a copy of the body.
      auto body = std::make_shared<std::string>(out.body);
      res.set_chunked_content_provider(out.contentType, [body](size_t offset, httplib::DataSink& sink) {
        // A 1200-byte body goes out as 512, 512 and 176 bytes, and the last call ends the stream.
        // An empty body writes nothing and ends at once.
        size_t n = std::min<size_t>(512, body->size() - offset);
        if (n > 0) sink.write(body->data() + offset, n);
        if (offset + n >= body->size()) sink.done();
        return true;
      });
    } else {
      res.set_content(out.body, out.contentType.c_str());
    }
    lk.lock();
    // Counted down before httplib sends the reply, so InFlight() can be 0 while the client is
    // still waiting for its bytes.
    --inFlight;
  }
};

StandInServer::StandInServer() : impl_(std::make_unique<Impl>()) {
  Impl& i = *impl_;
  // A client that gave up closes its socket; answering it must not kill the test process.
  ::signal(SIGPIPE, SIG_IGN);
  // A delayed or hanging request occupies a worker, so 24 can wait at once before further ones
  // queue.
  i.server.new_task_queue = [] { return new httplib::ThreadPool(24); };
  // One request per connection, so an idle kept-alive connection does not hold a worker.
  i.server.set_keep_alive_max_count(1);
  i.server.set_read_timeout(1, 0);
  auto serve = [&i](const httplib::Request& req, httplib::Response& res) { i.Serve(req, res); };
  i.server.Get(".*", serve);
  i.server.Post(".*", serve);
  // Binding before the thread starts makes the port known, and a failure throwable, in the
  // constructor.
  i.port = i.server.bind_to_any_port("127.0.0.1");
  if (i.port <= 0) throw std::runtime_error("stand-in server: cannot bind 127.0.0.1");
  i.thread = std::thread([&i] { i.server.listen_after_bind(); });
  while (!i.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StandInServer::~StandInServer() {
  {
    // Set under the mutex so that a request between checking its condition and falling asleep
    // cannot miss the wake-up.
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int StandInServer::port() const { return impl_->port; }
std::string StandInServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void StandInServer::Route(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->routes[path] = std::move(handler);
}

void StandInServer::SetFault(Fault f) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->fault = f;
}

void StandInServer::SetDelayMs(int ms) {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  impl_->delayMs = ms;
}

void StandInServer::ReleaseHanging() {
  {
    std::lock_guard<std::mutex> lk(impl_->mutex);
    ++impl_->releases;
  }
  impl_->wake.notify_all();
}

int StandInServer::RequestCount() const {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  return static_cast<int>(impl_->requests.size());
}

int StandInServer::InFlight() const {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  return impl_->inFlight;
}

std::vector<StandInRequest> StandInServer::Requests() const {
  std::lock_guard<std::mutex> lk(impl_->mutex);
  return impl_->requests;
}

RefusingPort::RefusingPort() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("refusing port: cannot bind 127.0.0.1");
  }
  port_ = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RefusingPort::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace testsupport
