/*
 * Passes player actions from HTTP worker threads to the frame thread, and encoded screens back the
 * other way, through one mutex-guarded State. A POST to /action only queues an action; Frame
 * drains the queue, applies it, encodes the scene and raises a version number. Each /events stream
 * sleeps on the condition variable until that version passes the one it last sent. Start binds the
 * port before it launches the listening thread and registers Frame, and Stop undoes this in an
 * order that lets no callback outlive the State it refers to.
 */
#include "app/lib/WebServer.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "app/lib/WebPage.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/StopSignals.h"
#include "engine/Time.h"

namespace WebServer {

namespace {

constexpr size_t kMaxQueued = 64;
constexpr int kMaxStreams = 4;
constexpr double kEncodeEvery = 0.1;  // seconds of real time between looks at the screen

struct Page {
  const char* path;
  const char* file;
  const char* type;
};
constexpr Page kPages[] = {
    {"/", "web/index.html", "text/html; charset=utf-8"},
    {"/page.js", "web/page.js", "text/javascript; charset=utf-8"},
    {"/page.css", "web/page.css", "text/css; charset=utf-8"},
};

struct State {
  httplib::Server http;
  std::thread thread;
  // Set before the listening thread starts and not changed afterwards, so the handlers read it
  // without the lock.
  int port = 0;
  int service = 0;
  WebPage::Encoder encoder;  // frame thread only
  double lastEncode = -1;  // frame thread only

  // Guards queue, updates, version, note, streams and stopping, which both the frame thread and
  // the HTTP threads use.
  std::mutex m;
  std::condition_variable changed;
  std::deque<WebPage::Action> queue;
  WebPage::Updates updates;  // the latest screen, whole and as a change from the one before
  uint64_t version = 0;  // of `updates`
  std::string note;  // why the last action did nothing
  int streams = 0;
  bool stopping = false;
};

State* g_state = nullptr;

bool Loopback(const std::string& addr) { return addr == "127.0.0.1" || addr == "::1"; }

// Only this machine may reach the page, and only through its own address (a page of another
// site that names our port by some host name is refused).
bool Allowed(const httplib::Request& req, int port, std::string& why) {
  if (!Loopback(req.remote_addr)) return why = "peer " + req.remote_addr + " is not loopback", false;
  const std::string host = req.get_header_value("Host");
  const std::string p = ":" + std::to_string(port);
  // The port must be part of the header: with port 8080, "localhost:8080" passes and a bare
  // "localhost" is refused.
  if (host != "127.0.0.1" + p && host != "localhost" + p)
    return why = "host header '" + host.substr(0, 64) + "'", false;
  if (req.has_header("Origin")) {
    const std::string origin = req.get_header_value("Origin");
    if (origin != "http://127.0.0.1" + p && origin != "http://localhost" + p)
      return why = "origin '" + origin.substr(0, 64) + "'", false;
  }
  return true;
}

void Frame(State& s) {
  std::deque<WebPage::Action> actions;
  int streams = 0;
  {
    std::lock_guard<std::mutex> lk(s.m);
    // Swapping empties the shared queue in one short step, so the actions run without the lock and
    // HTTP threads can go on queueing.
    actions.swap(s.queue);
    streams = s.streams;
  }
  std::string note;
  for (auto& a : actions) {
    std::string why = WebPage::Apply(a);
    if (!why.empty()) {
      engine::Log::Info("web: action at (" + std::to_string(a.point.x) + ", " + std::to_string(a.point.y) +
                        "): " + why);
      note = why;
    }
  }
  const double now = engine::Time::realtimeSinceStartup();
  // With no stream open nothing is encoded, though the actions above have still run. Otherwise a
  // batch of actions forces a look at once, while an idle screen waits out the interval: after a
  // look at 5.00 s, a frame at 5.05 s returns here.
  if (streams == 0 || (actions.empty() && s.lastEncode >= 0 && now - s.lastEncode < kEncodeEvery)) return;
  s.lastEncode = now;
  nlohmann::json screen = s.encoder.Encode();
  std::lock_guard<std::mutex> lk(s.m);
  // A batch without failures stores an empty note and so clears the old one; a frame without
  // actions leaves it standing.
  if (!actions.empty()) s.note = note;
  // The version rises only when Take reports a difference, so change() always leads from version -
  // 1 to version.
  if (!s.updates.Take(screen, s.note)) return;
  ++s.version;
  s.changed.notify_all();
}

void Routes(State& s) {
  s.http.set_payload_max_length(WebPage::kMaxActionBytes);
  s.http.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
    std::string why;
    if (Allowed(req, s.port, why)) return httplib::Server::HandlerResponse::Unhandled;
    engine::Log::Warn("web: refused a request: " + why);
    res.status = 403;
    return httplib::Server::HandlerResponse::Handled;
  });
  for (const Page& page : kPages) {
    s.http.Get(page.path, [page](const httplib::Request&, httplib::Response& res) {
      auto text = engine::Files::ReadText(engine::Files::DataDir() + "/" + page.file);
      if (!text) {
        engine::Log::Error(std::string("web: cannot read ") + page.file);
        res.status = 404;
        return;
      }
      res.set_header("Cache-Control", "no-store");
      res.set_content(*text, page.type);
    });
  }
  s.http.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  s.http.Post("/action", [&s](const httplib::Request& req, httplib::Response& res) {
    WebPage::Action a;
    std::string error;
    if (!WebPage::ParseAction(req.body, a, error)) {
      engine::Log::Warn("web: refused a message: " + error);
      res.status = 400;
      res.set_content(error, "text/plain");
      return;
    }
    std::lock_guard<std::mutex> lk(s.m);
    if (s.queue.size() >= kMaxQueued) {
      engine::Log::Warn("web: refused a message: too many waiting");
      res.status = 503;
      return;
    }
    s.queue.push_back(std::move(a));
    // 202 because the action is only queued; if it then does nothing, the reason reaches the page
    // as the note of a later screen.
    res.status = 202;
  });
  s.http.Get("/events", [&s](const httplib::Request&, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lk(s.m);
      // An open stream occupies a server worker thread for as long as it lasts, so the limit keeps
      // some free for other requests.
      if (s.streams >= kMaxStreams) {
        engine::Log::Warn("web: refused an event stream: too many open");
        res.status = 503;
        return;
      }
      ++s.streams;
    }
    res.set_header("Cache-Control", "no-store");
    // Shared by the repeated calls of the provider below. Starting at 0, a stream that joins at
    // version 7 gets the full screen; having sent 7, it gets just the change at version 8.
    auto sent = std::make_shared<uint64_t>(0);
    res.set_chunked_content_provider(
        "text/event-stream",
        [&s, sent](size_t, httplib::DataSink& sink) {
          std::string out;
          {
            std::unique_lock<std::mutex> lk(s.m);
            s.changed.wait_for(lk, std::chrono::seconds(10), [&] { return s.stopping || s.version > *sent; });
            if (s.stopping) return false;
            if (s.version > *sent) {
              // A stream that missed a look gets the whole screen again.
              const std::string& data = *sent + 1 == s.version ? s.updates.change() : s.updates.full();
              *sent = s.version;
              out = "event: screen\ndata: " + data + "\n\n";
            } else {
              // A line starting with a colon is a comment that event stream readers ignore.
              // Writing one after ten quiet seconds lets a closed connection show up as a failed
              // write.
              out = ": still here\n\n";
            }
          }
          // Written after the lock is released, so a slow reader can't hold up the frame thread.
          return sink.write(out.data(), out.size());
        },
        [&s](bool) {
          std::lock_guard<std::mutex> lk(s.m);
          --s.streams;
        });
  });
}

}  // namespace

int Start(int port, std::string& error) {
  if (g_state) return error = "the page is already served", -1;
  if (port < 0 || port > 65535) return error = "no such port", -1;
  auto s = std::make_unique<State>();
  Routes(*s);
  if (port == 0) {
    s->port = s->http.bind_to_any_port("127.0.0.1");
  } else if (s->http.bind_to_port("127.0.0.1", port)) {
    s->port = port;
  }
  // Covers both ways of binding: a failed bind_to_any_port returns -1, and a failed bind_to_port
  // leaves port at 0.
  if (s->port <= 0) return error = "cannot listen on 127.0.0.1:" + std::to_string(port), -1;
  State* raw = s.get();
  raw->thread = std::thread([raw] {
    engine::StopSignals::BlockInThisThread();  // the frame thread takes them (its workers too)
    raw->http.listen_after_bind();
  });
  raw->service = engine::Scene::Current().AddFrameService(50, [raw] { Frame(*raw); });
  g_state = s.release();
  engine::Log::Info("web: the page is at http://127.0.0.1:" + std::to_string(g_state->port) + "/");
  return g_state->port;
}

void Stop() {
  if (!g_state) return;
  std::unique_ptr<State> s(g_state);
  g_state = nullptr;
  // Frame goes first, as it uses the State. The flag is then set under the lock so that a stream
  // about to wait can't miss the wake-up, which would delay the join by up to ten seconds. The
  // State is freed only after the join.
  engine::Scene::Current().RemoveFrameService(s->service);
  {
    std::lock_guard<std::mutex> lk(s->m);
    s->stopping = true;
  }
  s->changed.notify_all();
  s->http.stop();
  if (s->thread.joinable()) s->thread.join();
}

}  // namespace WebServer
