// The server's team and stope snapshot endpoints, spoken to as the game speaks to them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "server/GameServer.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

// Vercode stands first on purpose: the list of refused uploads below has an object that differs in
// putting version ahead of it.
const std::string kSnap = R"({"vercode":"0123456789abcdef","version":10042,"lkey":"A","hero":null})";

class SnapshotEndpointsTest : public ::testing::Test {
 protected:
  // Makes the callback client blocking: it polls until the callback has filled the answer. After
  // 20 seconds without one it returns status 0 and an empty body, so a lost answer fails the
  // caller's comparison instead of hanging the test.
  engine::HttpResponse Post(const std::string& path, const engine::HttpFields& fields) {
    std::optional<engine::HttpResponse> got;
    engine::Http::PostForm(server.BaseUrl() + "/tovakmir" + path, fields,
                           [&](const engine::HttpResponse& r) { got = r; });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < end) {
      engine::Http::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got.value_or(engine::HttpResponse{false, 0, "", "no answer"});
  }
  // The uskey is derived from the lskey, so player A uploads as U-A, the pair SetNickname is given
  // further down.
  std::string Upload(const std::string& path, const std::string& lskey, const std::string& data,
                     const std::string& power = "100", const std::string& srv = "default") {
    return Post(path, {{"uskey", "U-" + lskey},
                       {"lskey", lskey},
                       {"power", power},
                       {"aid", TestGameServer::kAppId},
                       {"data", data},
                       {"server", srv}})
        .body;
  }
  // Asks as U-x, a uskey no upload here uses, so the lskey and server have to find the snapshot.
  std::string LoadNew(const std::string& lskey) {
    return Post("/team_load_new.php",
                {{"uskey", "U-x"}, {"aid", TestGameServer::kAppId}, {"lskey", lskey}, {"server", "default"}})
        .body;
  }
  TestGameServer server;
};

TEST_F(SnapshotEndpointsTest, KeepsOneSnapshotPerPlayerAndRefusesWhatIsNone) {
  EXPECT_EQ(Upload("/team_up.php", "A", kSnap), R"({"res":1})");
  std::string later = kSnap;
  // Swaps five characters for five, leaving a snapshot that differs in its version alone.
  later.replace(later.find("10042"), 5, "10043");
  EXPECT_EQ(Upload("/team_up.php", "A", later), R"({"res":1})");
  EXPECT_EQ(LoadNew("A"), later) << "an upload replaces the player's snapshot";
  EXPECT_EQ(LoadNew("B"), "error");

  // Well-formed and led by vercode, so its 307,200 letters of filler are the only ground for
  // refusal.
  const std::string huge = R"({"vercode":"0123456789abcdef","sg":")" + std::string(300 * 1024, 'x') + "\"}";
  // Each row breaks one thing and keeps the rest acceptable: the first four spoil the data, the
  // next two the power, the last the server name.
  for (const auto& [data, power, srv] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"not json", "1", "default"},
           {R"({"version":1,"vercode":"0123456789abcdef"})", "1", "default"},
           {R"({"vercode":"0123456789abcdef",)", "1", "default"},
           {huge, "1", "default"},
           {kSnap, "-1", "default"},
           {kSnap, "1x", "default"},
           {kSnap, "1", "nowhere"}}) {
    EXPECT_EQ(Upload("/team_up.php", "C", data, power, srv), R"({"res":0})") << data.substr(0, 60) << power << srv;
    EXPECT_EQ(Upload("/social/stope_up.php", "C", data, power, srv), R"({"res":0,"msg":"数据错误"})");
  }
  // None of the refused uploads may have left a snapshot behind for C.
  EXPECT_EQ(LoadNew("C"), "error");
  EXPECT_EQ(Post("/team_load_new.php", {{"lskey", "A"}, {"server", "default"}}).status, 403) << "no application id";

  // By nickname: the name the server gave the player, not the one the snapshot claims.
  server.storage().SetNickname("default", "A", "U-A", "甲");
  // Asks as B, who has no snapshot, so the nickname alone can lead to A's.
  auto nick = [&](const std::string& n) {
    return Post("/team_load.php",
                {{"uskey", "U-x"}, {"lskey", "B"}, {"aid", TestGameServer::kAppId}, {"nick", n}, {"server", "default"}})
        .body;
  };
  EXPECT_EQ(nick("甲"), later);
  EXPECT_EQ(nick("乙"), "error");
}

TEST_F(SnapshotEndpointsTest, StopeSnapshotsGoBackByIdSignedWithTheirServer) {
  auto up = ordered_json::parse(Upload("/social/stope_up.php", "A", kSnap));
  // Stops here on a refusal, which carries no tid; converting the missing value to a string would
  // throw.
  ASSERT_EQ(up["res"], 1);
  const std::string tid = up["tid"];
  auto load = [&](const std::string& id) {
    return Post("/social/stope_load.php", {{"uskey", "U-x"}, {"aid", TestGameServer::kAppId}, {"tid", id}}).body;
  };
  // The uploaded vercode gives way to kPkCode and the server name is inserted right after it;
  // version, lkey and hero follow in their uploaded order.
  EXPECT_EQ(load(tid), std::string(R"({"vercode":")") + TestGameServer::kPkCode +
                           R"(","server":"default","version":10042,"lkey":"A","hero":null})");
  // With vercode as the only field, the inserted server name must end the object without a
  // trailing comma.
  Upload("/social/stope_up.php", "A", R"({"vercode":"0123456789abcdef"})");
  EXPECT_EQ(load(tid), std::string(R"({"vercode":")") + TestGameServer::kPkCode + R"(","server":"default"})")
      << "the same id after another upload";
  // The last case appends a digit to a real id, so 1 would become 10, an id never handed out here.
  for (const std::string& bad : {std::string("0"), std::string("-1"), std::string("x"), std::string(""), tid + "0"})
    EXPECT_EQ(load(bad), "error") << bad;
}

}  // namespace
