#include "engine/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/support/StandInServer.h"

namespace {
using engine::Http;
using engine::HttpResponse;
using testsupport::Fault;
using testsupport::StandInReply;
using testsupport::StandInRequest;
using testsupport::StandInServer;

// Polls as the frame would until the reply arrives (or 10 s of real time pass).
bool PollUntil(const std::optional<HttpResponse>& reply, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!reply && std::chrono::steady_clock::now() < end) {
    Http::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asks the optional and not the clock, so a reply delivered by the last poll still counts.
  return reply.has_value();
}

// The lambda keeps a reference, so slot has to stay alive until the completion has run.
auto Into(std::optional<HttpResponse>& slot) {
  return [&slot](const HttpResponse& r) { slot = r; };
}

TEST(HttpUrlTest, OnlyHttpsOrPlainHttpToLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://time.example.org/timestamp.php", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://localhost/x", true},
      {"http://LOCALHOST:1/x", true},
      {"http://[::1]:9/x", true},
      {"http://example.org/x", false},
      {"http://10.0.0.1/x", false},
      {"http://127.0.0.2/x", false},
      {"http://127.0.0.1.example.org/x", false},
      {"http://127.0.0.1@example.org/x", false},  // user info, the host is example.org
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"127.0.0.1/x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Http::AllowedUrl(c.url), c.allowed) << c.url;
}

TEST(HttpTest, RefusedUrlFailsAtTheNextPollAsATransportFailureWithoutBeingSent) {
  std::optional<HttpResponse> plain, bad;
  Http::PostForm("http://example.org/timestamp.php", {{"uskey", "k"}}, Into(plain));
  Http::Get("not a url", Into(bad));
  EXPECT_FALSE(plain);  // never from inside the call
  // Refused requests count as pending until a poll delivers their failure; a single poll delivers
  // both.
  EXPECT_EQ(Http::Pending(), 2u);
  Http::Poll();
  ASSERT_TRUE(plain && bad);
  EXPECT_FALSE(plain->transportOk);
  EXPECT_FALSE(plain->ok());
  EXPECT_EQ(plain->error, "plain http refused");
  EXPECT_FALSE(bad->transportOk);
  EXPECT_EQ(Http::Pending(), 0u);
}

TEST(HttpTest, FormGetAndJsonRequestsReachTheServerAndCompleteOnTheFrameThread) {
  StandInServer server;
  server.Route("/echo", [](const StandInRequest& r) {
    StandInReply out;
    out.body = r.method + "|" + r.contentType + "|" + r.body;
    return out;
  });
  std::optional<HttpResponse> form, get, json;
  std::thread::id where;
  // The space, "&", "=" and non-ASCII text come back intact only if names and values are escaped
  // when sent.
  Http::PostForm(server.BaseUrl() + "/echo", {{"uskey", "a b&c=d"}, {"名", "值"}}, [&](const HttpResponse& r) {
    where = std::this_thread::get_id();
    form = r;
  });
  Http::Get(server.BaseUrl() + "/echo?x=1&y=%E5%80%BC", Into(get));
  Http::PostJson(server.BaseUrl() + "/echo", R"({"a":1})", Into(json));
  // The waits run one after another, but each poll serves all the requests, so the later replies
  // may already be there.
  ASSERT_TRUE(PollUntil(form) && PollUntil(get) && PollUntil(json));
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_TRUE(form->ok());
  EXPECT_EQ(form->status, 200);

  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 3u);
  // Requests may arrive in any order, so each is recognised by its method and content type and not
  // by its position.
  for (auto& r : reqs) {
    if (r.method == "GET") {
      EXPECT_EQ(r.params["x"], "1");
      EXPECT_EQ(r.params["y"], "值");
    } else if (r.contentType == "application/json") {
      EXPECT_EQ(r.body, R"({"a":1})");
    } else {
      EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
      EXPECT_EQ(r.params["uskey"], "a b&c=d");
      EXPECT_EQ(r.params["名"], "值");
    }
  }
  EXPECT_EQ(json->body, "POST|application/json|{\"a\":1}");
}

TEST(HttpTest, ErrorStatusIsAnAnswerButNotOk) {
  StandInServer server;
  server.SetFault(Fault::Error);
  std::optional<HttpResponse> r;
  Http::Get(server.BaseUrl() + "/x", Into(r));
  ASSERT_TRUE(PollUntil(r));
  EXPECT_TRUE(r->transportOk);
  EXPECT_EQ(r->status, 503);
  EXPECT_FALSE(r->ok());
  EXPECT_EQ(r->error, "HTTP 503");
}

TEST(HttpTest, RepliesOverTheSizeCapAreTransportFailures) {
  // 1000 bytes is the largest body that passes; 1001 is the first that fails.
  engine::Settings::Set("http.maxReplyBytes", 1000);
  StandInServer server;
  // A chunked reply announces no total length, so the cap has to be applied as the body comes in
  // and not just to a header.
  for (bool chunked : {false, true}) {
    for (size_t size : {size_t{1000}, size_t{1001}, size_t{50000}}) {
      std::string path = "/body" + std::to_string(size) + (chunked ? "c" : "");
      server.Route(path, [size, chunked](const StandInRequest&) {
        StandInReply out;
        out.body.assign(size, 'x');
        out.chunked = chunked;
        return out;
      });
      std::optional<HttpResponse> r;
      Http::Get(server.BaseUrl() + path, Into(r));
      ASSERT_TRUE(PollUntil(r)) << path;
      if (size <= 1000) {
        EXPECT_TRUE(r->ok()) << path;
        EXPECT_EQ(r->body.size(), size) << path;
      } else {
        EXPECT_FALSE(r->transportOk) << path;
        EXPECT_EQ(r->error, "reply too large") << path;
        // What had arrived before the cap was hit is not handed over.
        EXPECT_TRUE(r->body.empty()) << path;
      }
    }
  }
}

TEST(HttpTest, NoAnswerWithinTheTimeOutIsATransportFailure) {
  engine::Settings::Set("http.timeoutMs", 300);
  StandInServer server;
  server.SetFault(Fault::Hang);
  std::optional<HttpResponse> r;
  auto start = std::chrono::steady_clock::now();
  Http::Get(server.BaseUrl() + "/x", Into(r));
  ASSERT_TRUE(PollUntil(r, 5));
  EXPECT_FALSE(r->transportOk);
  // Slightly under the 300 ms setting, to allow for timer slack. It shows that the request really
  // waited and did not fail at once.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(server.InFlight(), 1);  // the server is still holding it
  server.ReleaseHanging();
}

TEST(HttpTest, ClosedPortIsATransportFailure) {
  testsupport::RefusingPort closed;
  std::optional<HttpResponse> r;
  Http::Get(closed.BaseUrl() + "/x", Into(r));
  ASSERT_TRUE(PollUntil(r));
  EXPECT_FALSE(r->transportOk);
  // The wording is left open; a caller can rely only on there being some.
  EXPECT_FALSE(r->error.empty());
}

TEST(HttpTest, CompletionMayStartTheNextRequest) {
  StandInServer server;
  server.Route("/n", [](const StandInRequest&) { return StandInReply{200, "n"}; });
  std::optional<HttpResponse> second;
  // The inner Get is called while Poll is running completions, so the client must accept new
  // requests at that point.
  Http::Get(server.BaseUrl() + "/n", [&](const HttpResponse&) { Http::Get(server.BaseUrl() + "/n", Into(second)); });
  ASSERT_TRUE(PollUntil(second));
  EXPECT_TRUE(second->ok());
  EXPECT_EQ(server.RequestCount(), 2);
}

TEST(HttpTest, ATargetThatKeepsFailingIsLoggedOncePerReasonUntilItAnswers) {
  std::vector<std::string> lines;
  auto old = engine::Log::SetSink([&](engine::LogLevel level, const std::string& m) {
    if (level != engine::LogLevel::Debug) lines.push_back(m);
  });
  StandInServer server;
  // Shared with the route handler, and atomic so that the test can change the status between
  // requests whatever thread the handler runs on.
  auto status = std::make_shared<std::atomic<int>>(503);
  server.Route("/poll", [status](const StandInRequest&) { return StandInReply{status->load(), "t"}; });
  // Waits for each reply before returning, so the statuses reach the log in the order of the list
  // below.
  auto request = [](const std::string& url) {
    std::optional<HttpResponse> r;
    Http::Get(url, Into(r));
    return PollUntil(r);
  };
  // The first 503 is logged and two are counted; the first 500 reports those 2, the next is
  // counted, and the first 200 reports that 1. The second 200 logs nothing, and the last 500
  // starts afresh without a count.
  for (int code : {503, 503, 503, 500, 500, 200, 200, 500}) {
    status->store(code);
    ASSERT_TRUE(request(server.BaseUrl() + "/poll")) << code;
  }
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(request("http://example.org/poll"));  // refused unsent, the same rule
  // The sink writes to lines, a local, so the old one goes back before the test ends.
  engine::Log::SetSink(old);
  const std::string t = "http GET 127.0.0.1:" + std::to_string(server.port()) + "/poll";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       t + " failed: HTTP 503",
                       t + " failed: HTTP 500 (2 more \"HTTP 503\" not logged)",
                       t + " answers again (1 more \"HTTP 500\" not logged)",
                       t + " failed: HTTP 500",
                       "http GET example.org/poll failed: plain http refused",
                   }));
}

TEST(HttpTest, TheLogNamesHostAndPathButNeverFieldsQueriesOrReplies) {
  std::vector<std::string> lines;
  // Debug lines are let through so that the search for secrets covers them as well.
  engine::Log::SetMinLevel(engine::LogLevel::Debug);
  auto old = engine::Log::SetSink([&](engine::LogLevel, const std::string& m) { lines.push_back(m); });
  StandInServer server;
  server.Route("/secret", [](const StandInRequest&) { return StandInReply{500, "reply-secret"}; });
  // Each request carries its marker in a different place: form field, query, JSON body and the
  // query of a refused URL. The server's reply body holds the fifth.
  std::optional<HttpResponse> a, b, c, d;
  Http::PostForm(server.BaseUrl() + "/secret", {{"uskey", "field-secret"}}, Into(a));
  Http::Get(server.BaseUrl() + "/secret?key=query-secret", Into(b));
  Http::PostJson(server.BaseUrl() + "/secret", R"({"k":"json-secret"})", Into(c));
  Http::Get("http://example.org/p?key=refused-secret", Into(d));
  ASSERT_TRUE(PollUntil(a) && PollUntil(b) && PollUntil(c) && PollUntil(d));
  engine::Log::SetSink(old);
  // Without this the test would also pass if nothing at all were logged.
  bool named = false;
  for (auto& l : lines) {
    for (const char* s : {"field-secret", "query-secret", "json-secret", "reply-secret", "refused-secret"})
      EXPECT_EQ(l.find(s), std::string::npos) << l;
    named = named || l.find("127.0.0.1:" + std::to_string(server.port()) + "/secret") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

}  // namespace
