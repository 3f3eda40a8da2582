/*
 * Checks how tracking records turn into query strings, how their values are escaped, and what
 * becomes of them when the server is slow or fails. The fixture points the game at an in-process
 * server, sets the player's keys and adds a LogService to a node; the tests call Logger or
 * LoggerUser and collect the arrived requests with Await. Names and Raw read the target as it was
 * sent, which shows order and escaping, while the request's fields hold the decoded values. The
 * in-flight count is static, so TearDown has to let requests finish before the next test starts.
 */
#include "persistence/tracking/LogService.h"

#include <gtest/gtest.h>

#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/data/ConfigManager.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using gameserver::Fault;
using testsupport::TestGameServer;

const std::string kTrack = "/logstores/vexlog/track";

// The names of a query's pairs in order, and the raw text of one pair's value.
std::vector<std::string> Names(const std::string& target) {
  std::vector<std::string> names;
  std::string q = target.substr(target.find('?') + 1);
  // The bound includes q.size() so that a trailing '&' shows up as an empty name: for "a=1&" the
  // second round starts at 4, the end, and adds "". A target without '?' is taken from its start,
  // since npos + 1 is 0.
  for (size_t pos = 0; pos <= q.size();) {
    size_t amp = q.find('&', pos);
    std::string pair = q.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    names.push_back(pair.substr(0, pair.find('=')));
    if (amp == std::string::npos) break;
    pos = amp + 1;
  }
  return names;
}
std::string Raw(const std::string& target, const std::string& name) {
  size_t p = target.find("&" + name + "=");
  if (p == std::string::npos) return "<none>";
  p += name.size() + 2;
  return target.substr(p, target.find('&', p) - p);
}

class LogServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.PointGameAt();
    // The space is there on purpose: the Server pair must arrive as "local+test".
    engine::Settings::Set("store.channel", "local test");
    ConfigManager::usKey = "U0000001";
    ConfigManager::localKey = "LK000001";
    log = engine::Node::Create("LogService")->AddComponent<LogService>();
  }
  void TearDown() override {
    // Requests held by Fault::Hang would otherwise keep the pending count above zero for the whole
    // wait.
    server.ReleaseHanging();
    frames.RunUntilReal([] { return engine::Http::Pending() == 0; });
    engine::Scene::Reset();
  }
  // Waits for arrival at the server and for the client's count to drop to zero. It returns all
  // track requests since the start of the test, and after a timeout perhaps fewer than n, so
  // callers check the size before they index.
  std::vector<gameserver::Request> Await(size_t n) {
    frames.RunUntilReal([&] { return server.RequestsTo(kTrack).size() >= n && LogService::InFlight() == 0; });
    return server.RequestsTo(kTrack);
  }
  TestGameServer server;
  testsupport::FrameDriver frames;
  LogService* log = nullptr;
};

// Escaping works byte by byte: "中" is E4 B8 AD in UTF-8 and becomes three escapes. '~' is escaped
// as well, though many encoders leave it alone.
TEST(LogServiceEscapeTest, SpacesArePlusOtherBytesLowerCasePercentEscapesOfUtf8) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b", "a+b"},
      {"中", "%e4%b8%ad"},
      {"Az09-_.", "Az09-_."},
      {"&=+%?/~", "%26%3d%2b%25%3f%2f%7e"},
      {"{\"t\":1}", "%7b%22t%22%3a1%7d"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LogService::UrlEncode(c.in), c.out) << c.in;
  // The length is passed because a string built from the bare literal would end at its first byte,
  // the zero. 0xff never occurs in UTF-8, yet it is escaped like any other byte.
  EXPECT_EQ(LogService::UrlEncode(std::string("\x00\xff", 2)), "%00%ff");
}

TEST_F(LogServiceTest, AddressIsProjectDotServiceThenTheLogstoreTrackPath) {
  EXPECT_EQ(log->TrackUrl(), server.BaseUrl() + "/logstores/vexlog/track?APIVersion=0.6.0&");
  log->project = "idlerpg";
  log->serviceAddr = "log.example.org/";
  EXPECT_EQ(log->TrackUrl(), "https://idlerpg.log.example.org/logstores/vexlog/track?APIVersion=0.6.0&");
  log->serviceAddr = "";
  EXPECT_EQ(log->TrackUrl(), "");
  log->Logger(51, 1, 2, "m", "a", "b", "c", "d");
  EXPECT_EQ(engine::Http::Pending(), 0u) << "no address, no request";
}

TEST_F(LogServiceTest, AGeneralRecordArrivesWithItsPairsInOrderAndEscaped) {
  log->Logger(53, 1700000000, 4, "[{\"t\":1,\"v\":20}] 属性", "12", "0", "0", "0");
  auto got = Await(1);
  ASSERT_EQ(got.size(), 1u);
  const auto& r = got[0];
  EXPECT_EQ(Names(r.target),
            (std::vector<std::string>{"APIVersion", "Type", "Value", "Message", "Extra1", "Extra2", "Extra3", "Extra4",
                                      "Time", "Uskey", "Lskey", "Server", "AppVersion", "Device_Model"}));
  // The raw value shows the escapes, the decoded field on the next line that they lead back to the
  // same text.
  EXPECT_EQ(Raw(r.target, "Message"), "%5b%7b%22t%22%3a1%2c%22v%22%3a20%7d%5d+%e5%b1%9e%e6%80%a7");
  EXPECT_EQ(r.fields.at("Message"), "[{\"t\":1,\"v\":20}] 属性");
  EXPECT_EQ(r.fields.at("Extra2") + r.fields.at("Extra3") + r.fields.at("Extra4"), "000");
  EXPECT_EQ(r.fields.at("Type"), "53");
  EXPECT_EQ(r.fields.at("Time"), "1700000000");
  EXPECT_EQ(r.fields.at("Uskey"), "U0000001");
  EXPECT_EQ(r.fields.at("Lskey"), "LK000001");
  EXPECT_EQ(Raw(r.target, "Server"), "local+test");
  EXPECT_EQ(r.fields.at("AppVersion"), "10042");
  EXPECT_FALSE(r.fields.at("Device_Model").empty());
  EXPECT_EQ(server.storage().Tracks().size(), 1u);
}

// The arguments pass star before soul, the query has Soul before Star. The distinct values 77 and
// 88 would reveal a swap. The power of 9000000000 doesn't fit in 32 bits.
TEST_F(LogServiceTest, TheStatisticsRecordCarriesSoulBeforeStarAndAnEmptyMessage) {
  log->LoggerUser(99, 1700000000, 57, 9000000000LL, 1, 2, 3, 4, 5, 6, 13, 17, 19, 101, 102, 103, 104, 105, 3600, 21, 22,
                  31, 32, 33, 34, /*star*/ 77, /*soul*/ 88, 5, 6, "");
  auto got = Await(1);
  ASSERT_EQ(got.size(), 1u);
  const auto& r = got[0];
  EXPECT_EQ(
      Names(r.target),
      (std::vector<std::string>{
          "APIVersion", "Type",  "Value",   "Power",  "Gold",   "Gem",    "Voucher", "BGold",      "BGem",
          "Rmb",        "Gid13", "Gid17",   "Gid19",  "Gid101", "Gid102", "Gid103",  "Gid104",     "Gid105",
          "Ontime",     "Yplv",  "Hflv",    "Atk1lv", "Atk2lv", "Atk3lv", "Atk4lv",  "Soul",       "Star",
          "Vlv",        "Llv",   "Message", "Time",   "Uskey",  "Lskey",  "Server",  "AppVersion", "Device_Model"}));
  EXPECT_NE(r.target.find("&Message=&Time="), std::string::npos);
  EXPECT_EQ(r.fields.at("Power"), "9000000000");
  EXPECT_EQ(r.fields.at("Soul"), "88");
  EXPECT_EQ(r.fields.at("Star"), "77");
  EXPECT_EQ(r.fields.at("Value"), "57");
  EXPECT_EQ(r.fields.at("Ontime"), "3600");
}

TEST_F(LogServiceTest, RecordsInFlightAreCappedAndTheRestDropped) {
  engine::Settings::Set("tracking.maxInFlight", 3);
  server.SetFault(Fault::Hang);
  // With a limit of 3, records 0 to 2 take the places; 3 and 4 are dropped, not queued, and never
  // reach the server even after places come free.
  for (int i = 0; i < 5; ++i) log->Logger(51, 1, i, "m", "", "", "", "");
  EXPECT_EQ(LogService::InFlight(), 3u);
  // The client counts a record at once, the server only on arrival. All three must hang there
  // before the fault is lifted and they are released.
  ASSERT_TRUE(frames.RunUntilReal([&] { return server.InFlight() == 3; }));
  server.SetFault(Fault::None);
  server.ReleaseHanging();
  ASSERT_TRUE(frames.RunUntilReal([&] { return LogService::InFlight() == 0; }));
  log->Logger(51, 1, 9, "m", "", "", "", "");
  auto got = Await(4);
  ASSERT_EQ(got.size(), 4u);
  std::vector<std::string> values;
  for (auto& r : got) values.push_back(r.fields.at("Value"));
  // The first three were sent side by side and may arrive in any order, so only they are sorted;
  // "9" was sent after they had ended.
  std::sort(values.begin(), values.begin() + 3);
  EXPECT_EQ(values, (std::vector<std::string>{"0", "1", "2", "9"}));
}

TEST_F(LogServiceTest, AFailedRecordIsLostQuietlyAndFreesItsPlace) {
  // With a single place, the second record can go out only if the failed one gave its place back.
  engine::Settings::Set("tracking.maxInFlight", 1);
  server.SetFault(Fault::Error);
  log->Logger(51, 1, 1, "m", "", "", "", "");
  ASSERT_TRUE(frames.RunUntilReal([&] { return LogService::InFlight() == 0; }));
  server.SetFault(Fault::None);
  log->Logger(51, 1, 2, "m", "", "", "", "");
  // Two requests reached the server but one was stored: the failed record isn't sent again.
  EXPECT_EQ(Await(2).size(), 2u);
  EXPECT_EQ(server.storage().Tracks().size(), 1u);
}

}  // namespace
