/*
 * Exercises the server's cloud saves over HTTP, from upload to moving a game to another install.
 * Await turns the asynchronous client into blocking calls, and Post, Fetch, Upload and Transfer
 * build on it. Transfer passwords are issued directly on the server's storage, not by a request. A
 * move runs in a fixed order: upload a copy, issue a password, trade it at kLoad for a path, fetch
 * that path, then report to kDone, which closes both the password and the path.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "server/Cloud.h"
#include "server/GameServer.h"
#include "tests/support/TestGameServer.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

const std::string kUp = "/tovakmir/player_up.php";
const std::string kLoad = "/tovakmir/load_data.php";
const std::string kDone = "/tovakmir/load_cp.php";
const std::string kSave = R"({"vercode":"0123456789abcdef","version":10042,"lkey":"LK1","pkey":"JX-AAAAA-BBBBB"})";

class CloudServerTest : public ::testing::Test {
 protected:
  // The callback fills got while the loop polls. After 20 seconds without an answer the caller
  // receives a failed response with status 0, so a test fails on its checks and doesn't hang.
  engine::HttpResponse Await(const std::function<void(engine::HttpCallback)>& start) {
    std::optional<engine::HttpResponse> got;
    start([&](const engine::HttpResponse& r) { got = r; });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < end) {
      engine::Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got.value_or(engine::HttpResponse{false, 0, "", "no answer"});
  }
  // A null result means that the request failed at the HTTP level; a refusal by the endpoint
  // itself comes as JSON with "res" 0. The false passed to parse turns bad JSON into a discarded
  // value in place of an exception.
  ordered_json Post(const std::string& path, const engine::HttpFields& fields) {
    engine::HttpResponse r =
        Await([&](engine::HttpCallback cb) { engine::Http::PostForm(server.BaseUrl() + path, fields, cb); });
    return r.ok() ? ordered_json::parse(r.body, nullptr, false) : ordered_json();
  }
  engine::HttpResponse Fetch(const std::string& vs) {
    return Await([&](engine::HttpCallback cb) { engine::Http::Get(server.BaseUrl() + "/tovakmir/" + vs, cb); });
  }
  ordered_json Upload(const std::string& uskey, const std::string& data, const std::string& serverCode = "default",
                      const std::string& tran = "0") {
    return Post(kUp, {{"uskey", uskey},
                      {"lskey", "LK1"},
                      {"aid", TestGameServer::kAppId},
                      {"tran", tran},
                      {"data", data},
                      {"server", serverCode}});
  }
  // Asks as NEWDEV01, an install that never uploaded, so a copy can be found only through the
  // password.
  ordered_json Transfer(const std::string& path, const std::string& password,
                        const std::string& serverCode = "default") {
    return Post(
        path, {{"uskey", "NEWDEV01"}, {"trankey", password}, {"aid", TestGameServer::kAppId}, {"server", serverCode}});
  }
  // who may be the save's pkey or the install's uskey; an empty password lets the server draw one.
  // The server's own clock is used, so a later time offset ages the password.
  std::string Issue(const std::string& who, const std::string& password = "") {
    std::string error;
    std::string p = gameserver::IssueTransfer(server.storage(), who, password, server.server().Now(), error);
    EXPECT_FALSE(p.empty()) << error;
    return p;
  }
  TestGameServer server;
};

TEST_F(CloudServerTest, UploadKeepsTheLatestSaveOfEachInstallAndRefusesWhatIsNoSave) {
  // A copy larger than the library's own form limit (8 KiB) is taken whole.
  std::string big = kSave.substr(0, kSave.size() - 1) + ",\"pad\":\"" + std::string(50000, 'x') + "\"}";
  EXPECT_EQ(Upload("US000001", kSave), (ordered_json{{"res", 1}}));
  // Same install and server as the upload before, so this save must replace the first one. The
  // larger text is still valid JSON: the closing brace was cut off and put back after the padding.
  EXPECT_EQ(Upload("US000001", big, "default", "1")["res"], 1);
  auto copy = server.storage().CloudCopy("US000001", "default");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->data, big);
  EXPECT_EQ(copy->pkey, "JX-AAAAA-BBBBB");
  EXPECT_EQ(copy->tran, 1);

  for (const auto& [data, code, tran] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"<html>not a save</html>", "default", "0"},
           {R"({"vercode":"0123456789abcdef",)", "default", "0"},  // cut short
           {kSave, "nosuchserver", "0"},
           {kSave, "default", "2"},
           {std::string(gameserver::kMaxCopyBytes + 1, ' '), "default", "0"},
       })
    EXPECT_EQ(Upload("US000002", data, code, tran)["res"], 0) << data.substr(0, 40) << " " << code << " " << tran;
  // The refused uploads must leave nothing behind, not even an empty row.
  EXPECT_FALSE(server.storage().CloudCopy("US000002", "default"));
  EXPECT_EQ(Post(kUp, {{"uskey", "US000002"}, {"data", kSave}, {"server", "default"}, {"tran", "0"}}).is_null(), true)
      << "no application id: refused by the frame";
}

TEST_F(CloudServerTest, PasswordIsKeptSaltedAndHashedAndMovesTheCopyOnce) {
  ASSERT_EQ(Upload("US000001", kSave)["res"], 1);
  // One password is issued by pkey and one by uskey; both must lead to the same install, US000001,
  // and have salts of their own.
  std::string drawn = Issue("JX-AAAAA-BBBBB");
  EXPECT_EQ(drawn.size(), 12u);
  Issue("US000001", "Pw7Transfer");
  auto open = server.storage().OpenTransfers("default", 0);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_NE(open[0].salt, open[1].salt);
  for (const auto& t : open) {
    EXPECT_EQ(t.hash.find("Pw7Transfer"), std::string::npos);
    EXPECT_EQ(t.hash.size(), 64u);
    EXPECT_EQ(t.uskey, "US000001");
  }

  // A wrong password, one of another server and an empty one get nothing.
  for (const auto& [password, code] : std::vector<std::pair<std::string, std::string>>{
           {"Pw7Transfe", "default"}, {"pw7transfer", "default"}, {"", "default"}, {"Pw7Transfer", "s2"}}) {
    // "pw7transfer" differs only in case and "Pw7Transfe" lacks the last letter, so the match has
    // to be exact. The answer must not contain a path at all.
    ordered_json r = Transfer(kLoad, password, code);
    EXPECT_EQ(r["res"], 0) << password;
    EXPECT_FALSE(r.contains("vs")) << password;
  }
  // A wrong password at the completion must not use up the open transfer, which the load below
  // still needs.
  EXPECT_EQ(Transfer(kDone, "Pw7Transfe")["res"], 0);
  EXPECT_EQ(Fetch("copies/00000000000000000000000000000000.json").status, 404);

  ordered_json r = Transfer(kLoad, "Pw7Transfer");
  ASSERT_EQ(r["res"], 1);
  std::string vs = r["vs"];
  // rfind with position 0 looks only at the start, so this is a prefix test.
  EXPECT_EQ(vs.rfind("copies/", 0), 0u);
  engine::HttpResponse copy = Fetch(vs);
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(copy.body, kSave);

  // Loading and fetching leave the password open; the completion spends it. It closes this one
  // password and not the copy, so the drawn one still works afterwards.
  EXPECT_EQ(Transfer(kDone, "Pw7Transfer")["res"], 1);
  EXPECT_EQ(Fetch(vs).status, 404) << "the completion closes the fetch";
  EXPECT_EQ(Transfer(kLoad, "Pw7Transfer")["res"], 0) << "a password moves a game once";
  EXPECT_EQ(Transfer(kLoad, drawn)["res"], 1) << "the other password is still open";
}

TEST_F(CloudServerTest, IssuingNeedsACopyAndAUsablePassword) {
  std::string error;
  EXPECT_EQ(gameserver::IssueTransfer(server.storage(), "JX-NOONE", "", 0, error), "");
  EXPECT_FALSE(error.empty());
  ASSERT_EQ(Upload("US000001", kSave)["res"], 1);
  EXPECT_EQ(gameserver::IssueTransfer(server.storage(), "US000001", "has space", 0, error), "");
  // 65 letters are refused for their length; the other characters tested here fail on the space.
  EXPECT_EQ(gameserver::IssueTransfer(server.storage(), "US000001", std::string(65, 'a'), 0, error), "");
  // A password issued longer ago than its lifetime opens nothing.
  Issue("US000001", "OldPassword");
  auto t = server.storage().OpenTransfers("default", 0);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_TRUE(gameserver::TransferPasswordMatches(t[0], "OldPassword"));
  EXPECT_FALSE(gameserver::TransferPasswordMatches(t[0], "OldPassworD"));
  // Moves the server's clock 10 past the lifetime; the password was issued before the shift, so it
  // is now too old although its text still matches.
  server.server().SetTimeOffset(gameserver::kTransferLifetime + 10);
  EXPECT_EQ(Transfer(kLoad, "OldPassword")["res"], 0);
}

}  // namespace
