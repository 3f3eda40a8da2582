// The advert outcome report, the player report, the log record and the rankings against the
// game server (in process), and crafted ranking replies.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GameModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/server/GameService.h"
#include "persistence/server/RankModel.h"
#include "tests/support/ServerClientTest.h"
#include "tests/support/TestGameServer.h"
#include "tests/support/TestSupport.h"

namespace {
using nlohmann::ordered_json;
using testsupport::TestGameServer;

// Checks what the report calls and the ranking download leave behind: reports go out through
// GameService and are read back as rows from the server's storage, while rankings are fetched, or
// handed directly to Ranking_listBack, and read from RankModel. The fixture gives the player a
// name and a power of 4321, then settles so that start-up traffic is finished before a test
// begins. Fields parses a row's stored JSON, which makes comparisons independent of key order.
// RankModel's event and the server code outlive a test, so listeners are removed and the code is
// put back.
class ReportsTest : public testsupport::ServerClientTest {
 protected:
  void SetUp() override {
    ServerClientTest::SetUp();
    ConfigManager::nickname = "勇者";
    StartScene();
    HeroModel::Ist().data->power = 4321;
    Settle();
  }
  static nlohmann::json Fields(const gameserver::ClientReportRow& r) { return nlohmann::json::parse(r.fields); }
};

TEST_F(ReportsTest, AdvertPlayerAndLogReportsReachTheServer) {
  GameService::Adv_login(1, 0, 1, "0");
  // The first advert report arrives before the second is sent, which fixes the order of the two
  // rows checked below.
  Settle();
  GameService::Adv_login(2, 3, 0, "12.50");
  GameService::Report("");  // nothing
  GameService::Report("坏人");
  GameService::Logger(5, 6, "before the check");  // nothing while UpPlayer is 0
  GameService::UpPlayer = 1;
  engine::Time::Reset();
  // The clock stands at 10 and the start at 7.5, so the play time is 2.5 seconds; rounding a half
  // to the even number gives the "2" expected in the record, where rounding up would give 3.
  engine::Time::BeginFrame(10, 10);
  GameModel::StartTime = 7.5f;
  GameService::Logger(7, 8, "记录");
  Settle();

  std::vector<gameserver::ClientReportRow> adv = server.storage().ClientReports("adv");
  ASSERT_EQ(adv.size(), 2u);
  EXPECT_EQ(Fields(adv[0]), nlohmann::json::parse(R"({"play":"1","type":"0","click":"1","cpm":"0"})"));
  EXPECT_EQ(Fields(adv[1]), nlohmann::json::parse(R"({"play":"2","type":"3","click":"0","cpm":"12.50"})"));
  EXPECT_EQ(adv[1].uskey, "U0000001");
  // Only the watched advert counts towards today's adverts.
  EXPECT_EQ(server.storage().FindPlayer("default", "LK000001")->advNum, 1);

  std::vector<gameserver::ClientReportRow> reports = server.storage().ClientReports("report");
  // One row from two calls: the empty name produced no report.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Fields(reports[0]), nlohmann::json::parse(R"({"nick":"坏人"})"));

  std::vector<gameserver::ClientReportRow> logs = server.storage().ClientReports("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(Fields(logs[0]), nlohmann::json::parse(R"({"name":"勇者","t":"7","v":"8","p":"4321","m":"记录","ts":"2",)"
                                                   R"("ver":"10042"})"))
      << "the play time is taken to the nearest second, a half to the even one";
  // Counting requests as well as rows shows that the call made while the switch was off was never
  // sent, not merely ignored by the server.
  EXPECT_EQ(server.RequestsTo("/tovakmir/logger.php").size(), 1u);
}

// Four players are stored and the server computes the lists, so this covers both its ranking rules
// and the client's reading of the reply.
TEST_F(ReportsTest, RankingsAreBuiltFromTheServersPlayers) {
  auto& db = server.storage();
  // The server's own clock, because it decides who was seen recently. 30 * 86400 seconds puts one
  // player 30 days back, outside the weekly lists.
  const int64_t now = server.server().Now();
  struct P {
    const char* lskey;
    const char* name;
    const char* stats;
    int64_t at;
  } players[] = {
      {"LA", "甲", R"({"lv":"30","bp":"900","rein":"1"})", now},
      {"LB", "乙", R"({"lv":"50","bp":"500"})", now - 30 * 86400},  // not seen this week
      {"LC", "丙", R"({"lv":"40","bp":"5000000000"})", now},
      {"LD", "", R"({"lv":"99","bp":"99999"})", now},  // unnamed: not ranked
  };
  for (const P& p : players) {
    gameserver::PlayerRow row;
    row.server = "default";
    row.lskey = p.lskey;
    row.uskey = p.lskey;
    row.nickname = p.name;
    row.stats = p.stats;
    row.statsAt = p.at;
    ASSERT_TRUE(db.PutPlayer(row));
  }
  std::vector<RANK_TYPE> events;
  EventToken t = RankModel::event_update.Add([&](RANK_TYPE type) { events.push_back(type); });
  GameService::Ranking_list();
  Settle();
  RankModel::event_update.Remove(t);
  ASSERT_EQ(server.RequestsTo("/tovakmir/loadjson/ranking_list_default.json").size(), 1u);
  // One event per list, in the order of handling. There is no arena event, as the reply holds no
  // such list.
  EXPECT_EQ(events,
            (std::vector<RANK_TYPE>{RANK_TYPE::power, RANK_TYPE::level, RANK_TYPE::power_new, RANK_TYPE::level_new}));
  RankModel& m = RankModel::Ist();
  EXPECT_GT(m.ranking_flashtime, 0);
  // Joins place and name into one string, so order, numbering and membership are compared
  // together. An absent list reads as an empty string.
  auto names = [](const std::optional<RankList>& list) {
    std::string s;
    for (const RankVo& e : list.value_or(RankList{})) s += std::to_string(e.index) + e.nickname;
    return s;
  };
  // By power: 5000000000, 900, 500. By level the order is 50, 40, 30. The weekly lists keep the
  // same ranking without 乙.
  EXPECT_EQ(names(m.ranking_list), "1丙2甲3乙");
  EXPECT_EQ(names(m.ranking_lv), "1乙2丙3甲");
  EXPECT_EQ(names(m.ranking_pow_new), "1丙2甲");
  EXPECT_EQ(names(m.ranking_lv_new), "1丙2甲");
  EXPECT_FALSE(m.ranking_arena);
  EXPECT_EQ(m.ranking_list->at(0).value, 5000000000);
  // 5000000000 does not fit and is held at the largest 32-bit value, whereas the full list above
  // keeps it whole.
  EXPECT_EQ(m.ranking_pow_new->at(0).power, 2147483647) << "the new lists carry 32-bit powers";
  EXPECT_EQ(m.ranking_lv->at(2).value, 30);
  EXPECT_EQ(m.ranking_lv->at(2).rein, 1);
  EXPECT_EQ(m.ranking_lv->at(2).type, RANK_TYPE::level);
}

// The code becomes part of a path, so one with dots or slashes yields an empty path. "test" is the
// exception that maps to the file without a suffix.
TEST_F(ReportsTest, TheRankingPathTakesOnlyAValidServerCode) {
  struct Case {
    const char* code;
    const char* path;
  } cases[] = {
      {"default", "/loadjson/ranking_list_default.json"},
      {"test", "/loadjson/ranking_list.json"},
      {"../etc", ""},
      {"a/b", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    ConfigManager::servercode = c.code;
    EXPECT_EQ(GameService::RankingPath(), c.path) << c.code;
  }
  const size_t before = GameService::requests.size();
  GameService::Ranking_list();
  // The request history must not grow: the empty path of the last case stops the call before
  // anything is queued.
  EXPECT_EQ(GameService::requests.size(), before) << "nothing is fetched for an invalid code";
  ConfigManager::servercode = "default";
}

TEST_F(ReportsTest, CraftedRankingReplies) {
  RankModel& m = RankModel::Ist();
  std::vector<RANK_TYPE> events;
  EventToken t = RankModel::event_update.Add([&](RANK_TYPE type) { events.push_back(type); });
  m.ranking_flashtime = 77;
  // Seeds the power list with one entry, to show later that a reply without "list" leaves it
  // alone. Events raised by the seeding are dropped on the next line.
  m.SetData({RankVo{}});
  events.clear();
  GameService::Ranking_listBack(R"( {"time":0,"arena":[{"i":1,"v":9,"p":8,"n":"甲","m":5}]} )");
  // A time of 0 does not replace the 77 set above; the 90 of the next reply does.
  EXPECT_EQ(m.ranking_flashtime, 77);
  EXPECT_EQ(events, std::vector<RANK_TYPE>{RANK_TYPE::arena});
  ASSERT_EQ(m.ranking_arena->size(), 1u);
  // The entry does carry "m":5, the field that the power list reads as the VIP value.
  EXPECT_EQ(m.ranking_arena->at(0).vip, 0) << "the arena list reads no VIP value";
  EXPECT_EQ(m.ranking_arena->at(0).rein, 0);
  EXPECT_EQ(m.ranking_list->size(), 1u) << "a list absent from the reply keeps its content";

  // A "p" beyond 32 bits is kept in "list" and ends the handling in "pow_new"; lists handed
  // over before it stay.
  events.clear();
  GameService::Ranking_listBack(
      R"({"time":90,"pow_new":[{"i":1,"p":5000000000,"n":"乙","m":0}],"list":[{"i":1,"p":5000000000,"n":"乙","m":2}]})");
  EXPECT_EQ(m.ranking_flashtime, 90);
  // "pow_new" stands first in the reply, yet "list" was still delivered: the client follows its
  // own order, not that of the text.
  EXPECT_EQ(events, std::vector<RANK_TYPE>{RANK_TYPE::power});
  EXPECT_EQ(m.ranking_list->at(0).value, 5000000000);
  EXPECT_EQ(m.ranking_list->at(0).vip, 2);
  EXPECT_FALSE(m.ranking_pow_new);

  events.clear();
  // An array at the root and text that is not JSON are tried too. None of the four may throw out
  // of the handler or raise an event.
  for (const char* bad : {"[]", "not json", R"({"lv":[{"i":1,"p":2,"n":"x","m":0}]})", R"({"limit":{}})"})
    GameService::Ranking_listBack(bad);
  EXPECT_TRUE(events.empty()) << "an entry without \"v\", a list that is no array";
  RankModel::event_update.Remove(t);
}

}  // namespace
