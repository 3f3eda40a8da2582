// Maps: unlocking with the hero's level, entering by map type, the question before leaving a
// fight, boss respawns and the saved stage.
#include "combat/stages/MapModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/BossModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/fight/GamePlayModel.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

using combattest::AddMap;
using combattest::Seconds;
using combattest::SetHeroLevel;

namespace {

// Drives the MapModel singleton through whole player actions and checks both its state and the
// events it raises. Each case adds its map rows first and then calls StartGame, because unlocking
// and the starting map are worked out from those rows and the hero's level. Three handlers turn
// the static events into short strings in one log, so a single comparison covers which events
// came, with what count and in what order. Toasts are read from the global message list, and the
// fixed server time makes respawn times exact.
class MapModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combattest::ClearRows();
    rnd = &testsupport::UseScriptedRandom();
    ServerTime::time = 1700000000;
    MessageModel::msgList.clear();
    // The order matters: TearDown removes the tokens by position. The handlers capture this while
    // the events are static, so a handler left behind would write into a destroyed fixture during
    // a later test.
    tokens = {MapModel::event_change.Add([this] { log.push_back("change"); }),
              MapModel::event_newmap.Add([this](int32_t n) { log.push_back("new" + std::to_string(n)); }),
              MapModel::event_bossCome.Add([this](int32_t n) { log.push_back("boss" + std::to_string(n)); })};
  }
  void TearDown() override {
    MapModel::event_change.Remove(tokens[0]);
    MapModel::event_newmap.Remove(tokens[1]);
    MapModel::event_bossCome.Remove(tokens[2]);
  }
  MapModel& maps() { return MapModel::Ist(); }
  // Gives 0 while there is no current map, so a failed entry shows as a plain number instead of a
  // null access.
  int32_t MapId() { return maps().currentVo ? maps().currentVo->id : 0; }
  std::string LastToast() const { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }

  testsupport::ScriptedRandom* rnd = nullptr;
  std::vector<std::string> log;
  std::vector<EventToken> tokens;
};

TEST_F(MapModelTest, AGameStartsOnItsSavedStageWithoutNewMarks) {
  // Map 100 + n needs level n, so a hero of level 55 opens maps up to 155 and leaves 156 locked.
  for (int32_t id = 101; id <= 160; ++id) AddMap(id, 1, id - 100, {2001}, 0, 0, id + 1);
  SetHeroLevel(55);
  MapModel::default_id = 150;  // as the save reader sets it
  MapModel::auto_id = 101;
  maps().StartGame();
  EXPECT_EQ(MapId(), 150);
  EXPECT_EQ(MapModel::auto_id, 150);
  EXPECT_EQ(maps().back_id, 150);
  EXPECT_EQ(maps().GetData(155)->isActive, 1);
  EXPECT_EQ(maps().GetData(156)->isActive, 0);
  EXPECT_FALSE(maps().GetData(155)->isNew);
  // The newmap event comes even when nothing is new, with count 0, and before the change event.
  EXPECT_EQ(log, (std::vector<std::string>{"new0", "change"}));

  struct Case {
    int32_t auto_id, default_id, expected;
  };
  // The larger of the two ids wins, and the result is capped: 110 with 120 gives 120, 140 with 120
  // gives 140, and 0 with 350 gives 300.
  for (Case c : {Case{0, 120, 120}, Case{110, 120, 120}, Case{140, 120, 140}, Case{0, 350, 300}}) {
    MapModel::auto_id = c.auto_id;
    MapModel::default_id = c.default_id;
    maps().StartGame();
    EXPECT_EQ(MapModel::auto_id, c.expected) << c.auto_id << " with " << c.default_id;
  }
}

TEST_F(MapModelTest, LevelUpsAfterLoginUnlockInOnePassWithNewMarks) {
  AddMap(101, 1, 1, {2001});
  AddMap(102, 1, 2, {2001});
  AddMap(103, 1, 3, {2001});
  AddMap(104, 1, 5, {2001});
  AddMap(301, 3, 2, {3001}, 3001);
  maps().StartGame();
  AdventureManager::Ist().Init();
  LoginManager::event_loginSuccess.Invoke();
  std::vector<int32_t> updated;
  // The handler holds a reference to a local vector, so it is removed again right after the
  // level-up.
  auto token = MapModel::event_updateVo.Add([&](std::shared_ptr<MapVo> m) { updated.push_back(m->id); });
  // Drops what StartGame and the login raised, so that the log holds the level-up alone.
  log.clear();
  HeroModel::Ist().data->AddExp(int32_t{30});  // level 1 to 3 at once
  MapModel::event_updateVo.Remove(token);
  ASSERT_EQ(HeroModel::HeroLevel(), 3);
  EXPECT_EQ(updated, (std::vector<int32_t>{102, 103, 301}));
  // One event covers both levels. Its count is 2 although three maps were updated, so an update
  // for a map does not by itself add to the count of new ones.
  EXPECT_EQ(log, (std::vector<std::string>{"new2"}));
  EXPECT_TRUE(maps().GetData(103)->isNew);
  EXPECT_EQ(maps().GetData(104)->isActive, 0);
  log.clear();
  maps().ChangeMap(103);
  EXPECT_FALSE(maps().GetData(103)->isNew);
  // Entering a marked map clears its mark first: the count falls from 2 to 1, and the lowered
  // count is raised before the change.
  EXPECT_EQ(log, (std::vector<std::string>{"new1", "change"}));
}

TEST_F(MapModelTest, EnteringByMapType) {
  AddMap(101, 1, 1, {2001});
  AddMap(102, 1, 1, {2001});
  AddMap(105, 1, 9, {2001});
  AddMap(301, 3, 1, {3001}, 3001);
  AddMap(401, 4, 1, {});
  AddMap(901, 9, 1, {3001});
  AddMap(201, 2, 1, {2001});
  maps().StartGame();
  log.clear();

  maps().IntoMap(101);  // the current map
  maps().IntoMap(999);  // not in the table
  EXPECT_TRUE(log.empty());
  // Map 105 needs level 9 and the hero has level 1, so the current map stays 101.
  maps().IntoMap(105);
  EXPECT_EQ(LastToast(), "等级不足");
  EXPECT_EQ(MapId(), 101);

  BossModel::num = 0;
  // The boss is absent here too, yet the toast is about attempts: the attempt count is checked
  // before the boss's presence.
  maps().IntoMap(301);
  EXPECT_EQ(LastToast(), "挑战次数不足");
  MessageModel::msgList.clear();
  BossModel::num = 3;
  maps().IntoMap(301);
  EXPECT_EQ(MapId(), 101) << "no boss present: no entry";
  EXPECT_TRUE(MessageModel::msgList.empty()) << "and no message";
  maps().GetData(301)->bossState = 1;
  maps().IntoMap(301);
  EXPECT_EQ(MapId(), 301);
  EXPECT_EQ(maps().back_id, 101) << "only normal maps are return points";

  // BossModel::num was set to 3 above and does not help here: a type 9 map takes its attempts from
  // VipModel::boss_num.
  maps().IntoMap(901);
  EXPECT_EQ(LastToast(), "挑战次数不足");
  VipModel::Ist().boss_num = 1;
  maps().IntoMap(901);
  EXPECT_EQ(MapId(), 901);
  // IntoMap has no branch for type 2, so it answers with a toast and stays on 901.
  maps().IntoMap(201);
  EXPECT_EQ(LastToast(), "未知类型场景");
  EXPECT_EQ(MapId(), 901);
  maps().IntoMap(401);
  EXPECT_EQ(MapId(), 401);
  // Returns to back_id, which is still 101 after the visits to 301, 901 and 401.
  maps().ReliveToMap();
  EXPECT_EQ(MapId(), 101);
  maps().IntoMap(102);
  EXPECT_EQ(maps().back_id, 102);
  EXPECT_EQ(maps().CurrentType(), 1);
}

TEST_F(MapModelTest, LeavingABossOrDungeonFightAsksFirst) {
  testsupport::UseShippedData();  // the alert's template
  Main::BuildScene();
  AddMap(101, 1, 1, {2001});
  AddMap(102, 1, 1, {2001});
  AddMap(301, 3, 1, {3001}, 3001);
  AddMap(501, 5, 1, {});
  combattest::AddMon(2001, 2, 1, 0, 10, 0, 100);
  combattest::AddMon(3001, 3, 1, 0, 10, 0, 100);
  maps().StartGame();
  GamePlayModel& fight = GamePlayModel::Ist();
  BossModel::num = 3;
  maps().GetData(301)->bossState = 1;

  // The question depends on the fight's state as well as the map's type, so the state is set by
  // hand.
  fight.state = PLAY_STATE::play;
  maps().ChangeMap(102);
  EXPECT_EQ(MapId(), 102) << "a normal map is left without asking";
  maps().ChangeMap(301);
  EXPECT_EQ(MapId(), 301);

  maps().ChangeMap(101);
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_TRUE(Alert::ist->node()->activeSelf());
  EXPECT_EQ(Alert::ist->msg->text, "当前正在挑战BOSS中，是否放弃挑战？");
  EXPECT_EQ(Alert::ist->btnLable1->text, "是");
  EXPECT_EQ(Alert::ist->btnLable2->text, "否");
  EXPECT_EQ(MapId(), 301);
  ASSERT_TRUE(Alert::ist->noBtn->Click());
  EXPECT_EQ(MapId(), 301) << "a refusal changes nothing";
  EXPECT_EQ(fight.state, PLAY_STATE::play);

  maps().ChangeMap(101);
  ASSERT_TRUE(Alert::ist->yesBtn->Click());
  EXPECT_EQ(MapId(), 101);

  // IntoMap enters directly, while ChangeMap is the call that may ask first.
  maps().IntoMap(501);
  maps().ChangeMap(101);
  EXPECT_EQ(Alert::ist->msg->text, "当前正在挑战副本中，是否放弃挑战？");
  ASSERT_TRUE(Alert::ist->noBtn->Click());
  EXPECT_EQ(MapId(), 501);

  // Hidden by hand, so that an active alert after the next ChangeMap could only come from that
  // call.
  Alert::ist->node()->SetActive(false);
  fight.state = PLAY_STATE::stop;  // between monsters, after a death
  maps().ChangeMap(101);
  EXPECT_EQ(MapId(), 101);
  EXPECT_FALSE(Alert::ist->node()->activeSelf()) << "a stopped fight is left without asking";
}

TEST_F(MapModelTest, BossesFarBelowTheHeroNeitherRespawnNorCount) {
  AddMap(101, 1, 1, {2001});
  // The limit lies between these two rows: at hero level 100, map 340 is 60 levels below and drops
  // out, while map 341 is 59 below and stays.
  AddMap(340, 3, 40, {3001}, 3001, 600);
  AddMap(341, 3, 41, {3001}, 3001, 600);
  AddMap(399, 3, 150, {3001}, 3001, 600);  // locked
  SetHeroLevel(100);
  maps().StartGame();
  AdventureManager::Ist().Init();
  LoginManager::event_loginSuccess.Invoke();
  std::vector<int32_t> listed;
  for (const auto& m : maps().MapList(3)) listed.push_back(m->id);
  // A locked boss map is still listed, although the tick below brings it no boss.
  EXPECT_EQ(listed, (std::vector<int32_t>{341, 399}));
  log.clear();
  Seconds(1);
  EXPECT_EQ(maps().GetData(340)->bossState, 0);
  EXPECT_EQ(maps().GetData(341)->bossState, 1);
  EXPECT_EQ(maps().GetData(399)->bossState, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"boss1"}));

  // The kill: gone until the kill time plus the respawn seconds.
  BossModel::num = 1;
  maps().IntoMap(341);
  ASSERT_EQ(MapId(), 341);
  // Cleared after the entry, so the log shows what the kill alone raises.
  log.clear();
  auto boss = std::make_shared<BattleUnit>();
  boss->type = 3;
  GamePlayModel::event_kill_mon.Invoke(boss);
  // A reference to the live map object, so the later checks see what the kill and the ticks change
  // in it.
  const auto& m = *maps().GetData(341);
  EXPECT_EQ(m.bossState, 0);
  EXPECT_EQ(m.ftime, 1700000000 + 600);
  EXPECT_EQ(m.pass, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"boss0"}));
  Seconds(5);
  EXPECT_EQ(m.bossState, 0);
  // The respawn needs both steps: the clock has to reach ftime, and a tick has to run for the
  // model to notice it.
  ServerTime::time += 600;
  Seconds(1);
  EXPECT_EQ(m.bossState, 1);

  auto elite = std::make_shared<BattleUnit>();
  elite->type = 2;
  GamePlayModel::event_kill_mon.Invoke(elite);
  EXPECT_EQ(m.bossState, 1) << "only boss kills count";
}

TEST_F(MapModelTest, OpponentsOfTheCurrentMap) {
  AddMap(101, 1, 1, {11, 12, 13}, 31);
  AddMap(102, 1, 1, {});
  AddMap(401, 4, 1, {11});
  EXPECT_EQ(maps().NewMon(), nullptr) << "no current map";
  EXPECT_EQ(maps().NewBoss(), nullptr);
  maps().StartGame();
  // NewMon uses a drawn number as an index into the map's monsters: 0 gives 11 and 2 gives 13.
  rnd->ints = {0, 2};
  EXPECT_EQ(maps().NewMon()->id, 11);
  EXPECT_EQ(maps().NewMon()->id, 13);
  EXPECT_EQ(maps().NewBoss()->id, 31);
  maps().IntoMap(102);
  EXPECT_EQ(maps().NewMon(), nullptr) << "a map without monsters gives none";
  maps().IntoMap(401);
  // Map 401 has monster 11 in its row, but on this type NewMon hands out the very object held by
  // LimitModel.
  LimitModel::Ist().mon = std::make_shared<MonVo>(77);
  EXPECT_EQ(maps().NewMon(), LimitModel::Ist().mon) << "the prepared monster";
}

TEST_F(MapModelTest, MapsMissingFromTheListAreAddedWhenNormalOrBoss) {
  AddMap(101, 1, 1, {});
  // The list already exists with one entry here, so the rows added below can get in only through a
  // later lookup.
  EXPECT_EQ(maps().list.size(), 1u);
  AddMap(102, 1, 1, {});
  AddMap(302, 3, 1, {});
  AddMap(402, 4, 1, {});
  EXPECT_EQ(maps().GetData(102)->id, 102);
  EXPECT_EQ(maps().GetData(302)->id, 302);
  EXPECT_EQ(maps().GetData(402)->id, 402);
  // The three are 101, 102 and 302. Map 402 was found and returned, but a type 4 map is not kept
  // in the list.
  EXPECT_EQ(maps().list.size(), 3u);
  EXPECT_EQ(maps().GetData(403), nullptr);
  // The write reaches the stored entry, since a fresh lookup gives the new values back.
  maps().UpdateFtime(302, 1234, 1);
  EXPECT_EQ(maps().GetData(302)->ftime, 1234);
  EXPECT_EQ(maps().GetData(302)->pass, 1);
}

}  // namespace
