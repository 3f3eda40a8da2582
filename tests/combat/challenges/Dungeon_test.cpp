// The dungeons and the mystery dungeon: tiers, refills, entry checks, scaled monsters, rewards,
// sweeps and their save sections.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/DunMysteryItem.h"
#include "combat/challenges/DungeonItem.h"
#include "combat/team_battle/AdventurePanel.h"
#include "combat/challenges/DunMysteryModel.h"
#include "combat/challenges/DungeonModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "persistence/save/SaveDataModel.h"
#include "engine/Settings.h"
#include "tests/combat/IdleFixture.h"
#include "tests/persistence/save/SaveCheck.h"

namespace {

// Builds small dungeon worlds in the config tables and plays them through the two model
// singletons, reached as D() and M(). The fixture empties the dungeon, mystery and monster tables
// and adds one monster; the tests then add tiers or floors and, where entry matters, a hero level.
// Rows have to be there first, since a new dungeon state takes its attempt count from its row.
// Time is the plain value ServerTime::time, moved by assignment, with OnTimer or Seconds running
// the ticks. Random draws come from the scripted list rnd->ints.
constexpr int32_t kMon = 900;

class DungeonTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    ConfigData::dungeonDic.Clear();
    ConfigData::dun_mysteryDic.Clear();
    ConfigData::monDic.Clear();
    Base_mon mon;
    mon.id = kMon;
    mon.atk = 100;
    mon.def = 50;
    mon.mhp = 1000;
    mon.hit = 7;
    ConfigData::monDic.Add(kMon, std::make_shared<const Base_mon>(mon));
  }

  static void Map(int32_t id, int32_t type, int32_t level) {
    Base_map row;
    row.id = id;
    row.type = type;
    row.level = level;
    row.name = "秘境" + std::to_string(id);
    ConfigData::mapDic.Add(id, std::make_shared<const Base_map>(row));
  }
  // Appends to the type's list, so add the lowest tier first: GetBasic falls back to the first
  // row. The map id is 5000 + level, so tiers of the same level share one map. A reward row holds
  // a weight, a goods id and the range of the count.
  static void Tier(int32_t type, int32_t level, int32_t maxnum = 3, int32_t time = 3600, int32_t diff = 2,
                   std::vector<int32_t> mons = {kMon}, std::vector<std::vector<int32_t>> reward = {}) {
    Base_dungeon row;
    row.type = type;
    row.level = level;
    row.maxnum = maxnum;
    row.time = time;
    row.mapid = 5000 + level;
    row.diff = diff;
    row.exp = 10;
    row.gold = 20;
    row.mons = std::move(mons);
    row.reward = std::move(reward);
    ConfigData::dungeonDic.GetOrAdd(type).push_back(std::make_shared<const Base_dungeon>(row));
    if (!ConfigData::mapDic.Find(row.mapid)) Map(row.mapid, 5, level);
  }
  // The amounts tell floors and reward kinds apart: snum1 is ten times the floor number, so a
  // sweep paying 20 points to floor 2, and the three fnum values differ so that each can be traced
  // to its goods or gems.
  static void Floor(int32_t id, int32_t lv, int32_t diff = 1) {
    Base_dun_mystery row;
    row.id = id;
    row.lv = lv;
    row.mapid = 7001;
    row.mons = {kMon};
    row.diff = diff;
    row.snum1 = id * 10;
    row.snum2 = id;
    row.fnum1 = 100;
    row.fnum2 = 50;
    row.fnum3 = 10;
    ConfigData::dun_mysteryDic.Add(id, std::make_shared<const Base_dun_mystery>(row));
    if (!ConfigData::mapDic.Find(7001)) Map(7001, 7, 1);
  }
  static void HeroLevel(int32_t lv) {
    HeroModel::Ist().data = std::make_shared<HeroVo>(lv);
    HeroModel::Ist().UpdateHero();
  }
  static DungeonModel& D() { return DungeonModel::Ist(); }
  static DunMysteryModel& M() { return DunMysteryModel::Ist(); }
  // Enters the type's dungeon and wins it.
  static void Win(int32_t type) {
    // A failed ASSERT returns from this helper only; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(D().IntoDungeon(type));
    D().BattleWin();
  }
};

TEST_F(DungeonTest, AWinUsesAnAttemptAndTheRefillClockStartsWhenFull) {
  HeroLevel(15);
  Tier(1, 10);
  auto vo = D().GetDungeon(1);
  EXPECT_EQ(vo->num, 3) << "a new type starts full";
  Win(1);
  EXPECT_EQ(vo->num, 2);
  EXPECT_EQ(vo->ts, T0 + 3600);
  // If the second win restarted the clock, ts would become T0 + 3700 instead of staying at T0 +
  // 3600.
  ServerTime::time = T0 + 100;
  Win(1);
  EXPECT_EQ(vo->num, 1);
  EXPECT_EQ(vo->ts, T0 + 3600) << "the clock runs on from the first win";
  D().OnTimer();
  EXPECT_EQ(vo->num, 1);
  ServerTime::time = T0 + 3600;
  D().OnTimer();
  EXPECT_EQ(vo->num, 2);
  EXPECT_EQ(vo->ts, T0 + 7200);
  EXPECT_EQ(D().currentVo, nullptr);
  EXPECT_EQ(D().mon, nullptr);
}

TEST_F(DungeonTest, EightHoursAwayRefillOnePerTickUntilFull) {
  Tier(1, 10);
  D().Init();
  auto vo = D().GetDungeon(1);
  vo->num = 0;
  vo->ts = T0;
  // Eight periods have passed, but a tick takes only one step: num goes 0, 1, 2, 3 while ts goes
  // from T0 to T0 + 10800. At maxnum 3 ts is still in the past, and further ticks must not act on
  // it.
  ServerTime::time = T0 + 8 * 3600;
  Seconds(1);
  EXPECT_EQ(vo->num, 1);
  Seconds(2);
  EXPECT_EQ(vo->num, 3);
  Seconds(3);
  EXPECT_EQ(vo->num, 3);
  EXPECT_EQ(vo->ts, T0 + 3 * 3600) << "full, the clock stays where the third step left it";
}

TEST_F(DungeonTest, TierRowsAndTierUpFollowTheHeroLevel) {
  Tier(1, 10);
  Tier(1, 20);
  Tier(1, 30);
  // The tier picked is the highest one not above the given level; 25 lies between 20 and 30, so it
  // is 20.
  EXPECT_EQ(DungeonModel::GetBasic(1, 25)->level, 20);
  EXPECT_EQ(DungeonModel::GetBasic(1, 5)->level, 10) << "below every tier: the first row";
  EXPECT_EQ(DungeonModel::GetBasic(1, 99)->level, 30);
  EXPECT_EQ(DungeonModel::GetBasic(9, 10)->level, 0) << "a type without rows: an empty row";
  HeroLevel(25);
  auto vo = D().GetDungeon(1);
  Win(1);
  EXPECT_EQ(vo->level, 20);
  EXPECT_EQ(vo->next->level, 30);
  Win(1);
  EXPECT_EQ(vo->level, 20) << "the hero is below the next tier";
}

TEST_F(DungeonTest, EntryRefusals) {
  HeroLevel(15);
  Tier(1, 10);
  Tier(2, 20);
  Tier(3, 10, 3, 3600, 2, {});
  Tier(4, 10);
  // Only map 5010 comes back, so type 2's map 5020 is missing as well. Type 2 is still refused
  // with the level message, which shows that the level is checked before the map.
  ConfigData::mapDic.Clear();
  Map(5010, 5, 10);
  // type 4's row points at a map that is missing once the row's map id changes
  Base_dungeon row = *DungeonModel::GetBasic(4, 10);
  // Config rows are shared and const, so a copy is changed and the pointer in the table swapped,
  // before this test first asks for type 4's state.
  row.mapid = 4242;
  ConfigData::dungeonDic.Find(4)->front() = std::make_shared<const Base_dungeon>(row);
  // With maxnum 0 attempts do not limit entry: the case below enters with num 0, while type 1 with
  // 0 of 3 is refused.
  Tier(5, 10, 0);
  struct Case {
    int32_t type;
    int32_t num;
    bool entered;
    const char* toast;
  } cases[] = {
      {1, 0, false, "副本尚未刷新"}, {2, 3, false, "等级不足"}, {3, 3, false, "副本尚未配置"},
      {4, 3, false, "副本尚未配置"}, {5, 0, true, nullptr},     {1, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    MessageModel::msgList.clear();
    D().currentVo = nullptr;
    D().mon = nullptr;
    D().GetDungeon(c.type)->num = c.num;
    EXPECT_EQ(D().IntoDungeon(c.type), c.entered) << c.type;
    if (c.toast) {
      EXPECT_TRUE(Toasted(c.toast)) << c.type;
    }
    EXPECT_EQ(D().mon != nullptr, c.entered) << c.type;
    EXPECT_EQ(D().GetDungeon(c.type)->num, c.num) << "entering uses no attempt";
  }
  // The last case entered type 1 with one attempt, so this win takes it from 1 to 0.
  D().BattleWin();
  EXPECT_EQ(D().GetDungeon(1)->num, 0);
}

TEST_F(DungeonTest, MonsterScaledByDiffNeverOverflows) {
  Tier(1, 10, 3, 3600, 3);
  Tier(2, 10, 3, 3600, std::numeric_limits<int32_t>::max());
  HeroLevel(15);
  ASSERT_TRUE(D().IntoDungeon(1));
  EXPECT_EQ(D().mon->atk, 300);
  EXPECT_EQ(D().mon->def, 150);
  EXPECT_EQ(D().mon->mhp, 3000);
  ASSERT_TRUE(D().IntoDungeon(2));
  EXPECT_EQ(D().mon->atk, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(D().mon->mhp, std::numeric_limits<int32_t>::max()) << "limited to the 32-bit range";
}

TEST_F(DungeonTest, RewardDrawsWalkTheWeights) {
  // Weights are walked in row order: 49 is below 50 and picks goods 11, 50 is past the first share
  // and picks goods 12. Each draw takes two scripted numbers, the row and then the count, even
  // where the count can only be 1.
  Tier(1, 10, 3, 3600, 2, {kMon}, {{50, 11, 1, 1}, {50, 12, 2, 3}});
  Tier(2, 10, 3, 3600, 2, {kMon}, {{30}, {70, 12, 1, 1}});
  rnd->ints = {49, 1, 50, 3};  // first draw: row 1 (count 1); second: row 2 with a count of 3
  MixList got = DungeonModel::DungeonReward(*D().GetDungeon(1));
  // Two fixed entries come first, goods 4 with the row's exp of 10 and goods 2 for its gold; the
  // drawn goods follow in draw order.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0]->gvo->id, 4);
  EXPECT_EQ(got[0]->gvo->num, 10);
  EXPECT_EQ(got[1]->gvo->id, 2);
  EXPECT_EQ(got[2]->gvo->id, 11);
  EXPECT_EQ(got[3]->gvo->id, 12);
  EXPECT_EQ(got[3]->gvo->num, 3);
  rnd->ints = {0, 1, 99, 1};
  got = DungeonModel::DungeonReward(*D().GetDungeon(2));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2]->gvo->id, 12) << "a short row's share falls to the next full row";
  EXPECT_EQ(got[3]->gvo->id, 12);
}

TEST_F(DungeonTest, EntriesInTheAdventurePanel) {
  HeroLevel(1);
  Tier(1, 10);
  Tier(2, 10, 0);
  Floor(1, 40);
  auto vo = D().GetDungeon(1);
  vo->num = 2;
  vo->ts = T0 + 3660;
  AdventureManager::Ist().OpenAdventurePanel(1);
  AdventurePanel* panel = AdventureManager::Ist().adventurePanel;
  ASSERT_NE(panel, nullptr);
  auto* first = panel->node()->FindDeep("dungeon1")->GetComponent<DungeonItem>();
  auto* second = panel->node()->FindDeep("dungeon2")->GetComponent<DungeonItem>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->nameTxt->text, "秘境5010");
  EXPECT_EQ(first->lv->text, "Lv.10");
  EXPECT_NE(first->txt->text.find("2次\n"), std::string::npos) << first->txt->text;
  EXPECT_NE(first->txt->text.find("(1小时1分后次数+1)"), std::string::npos) << first->txt->text;
  EXPECT_TRUE(first->red->activeSelf());
  EXPECT_EQ(second->txt->text.find("后次数+1"), std::string::npos) << "no attempt count, no countdown";
  EXPECT_FALSE(second->red->activeSelf());
  MessageModel::msgList.clear();
  second->OnClickDown();
  EXPECT_TRUE(Toasted("已降至最低难度"));

  auto* mystery = panel->node()->FindDeep("dunMystery")->GetComponent<DunMysteryItem>();
  ASSERT_NE(mystery, nullptr);
  // The entry names the floor after dunLevel, here 0 + 1, while its first cell list is taken from
  // floor dunLevel itself.
  EXPECT_EQ(mystery->nameTxt->text, "封魔战场 第1关");
  EXPECT_EQ(mystery->lvTxt->text, "40级可进入");
  EXPECT_EQ(mystery->cellList1.size(), 2u) << "the empty row of floor 0";
  EXPECT_EQ(mystery->cellList2.size(), 3u);
  std::vector<std::string> shown;
  MessageModel::Event_SystemMessage.Add([&](std::string m) { shown.push_back(m); });
  mystery->OnClickInto();
  EXPECT_TRUE(Toasted("等级不足"));
  EXPECT_TRUE(shown.empty()) << "no floor message for a refused entry";
  EXPECT_FALSE(panel->node()->activeSelf());
  HeroLevel(40);
  AdventureManager::Ist().OpenAdventurePanel(1);
  mystery->OnClickInto();
  EXPECT_EQ(shown, std::vector<std::string>{"秘境1层"});
}

TEST_F(DungeonTest, MysteryFloorMonsterHitAndFirstClear) {
  HeroLevel(50);
  for (int32_t id = 1; id <= 11; ++id) Floor(id, 40, 2);
  // dunLevel counts cleared floors, so 10 enters floor 11 and 0 enters floor 1. The hit follows
  // the climb and not the monster row's 7, while atk is the row's 100 times diff 2.
  M().dunLevel = 10;
  ASSERT_TRUE(M().IntoDungeon());
  EXPECT_EQ(M().mon->hit, 250);
  EXPECT_EQ(M().mon->atk, 200);
  M().dunLevel = 0;
  ASSERT_TRUE(M().IntoDungeon());
  EXPECT_EQ(M().mon->hit, 0);
  const int64_t gems = GameModel::Ist().gem;
  M().BattleWin();
  EXPECT_EQ(M().dunLevel, 1);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(18), 100);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(17), 50);
  EXPECT_EQ(GameModel::Ist().gem, gems + 10);
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_EQ(Reward::ist->list.size(), 3u);
}

TEST_F(DungeonTest, MysteryRefusals) {
  HeroLevel(30);
  Floor(1, 40);
  Floor(2, 1);
  Base_dun_mystery empty = *DunMysteryModel::GetBasic(2, false);
  empty.mons.clear();
  *ConfigData::dun_mysteryDic.Find(2) = std::make_shared<const Base_dun_mystery>(empty);
  struct Case {
    int32_t dunLevel;
    // The floor entered is dunLevel + 1: floor 1 asks for level 40, floor 2 has lost its monsters
    // and floor 3 has no row. The last two give the same message.
    const char* toast;
  } cases[] = {{0, "等级不足"}, {1, "副本尚未配置"}, {2, "副本尚未配置"}};
  for (const Case& c : cases) {
    MessageModel::msgList.clear();
    M().dunLevel = c.dunLevel;
    EXPECT_FALSE(M().IntoDungeon()) << c.dunLevel;
    EXPECT_TRUE(Toasted(c.toast)) << c.dunLevel;
  }
  M().dunLevel = DunMysteryModel::MAX_LEVEL;
  EXPECT_FALSE(M().IntoDungeon());
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_TRUE(Alert::ist->node()->activeSelf());
}

TEST_F(DungeonTest, SweepsPayTheHighestFloorOncePerDay) {
  Floor(1, 1);
  Floor(2, 1);
  M().Scan();
  M().AdvScan();
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(18), 0) << "nothing before the first clear";
  EXPECT_EQ(M().scaned, 0);
  AdvertModel::dun_mystery_num = 0;
  // Floor 2 pays its snum1 of 2 * 10 = 20, not the 10 + 20 of both floors. The second Scan pays
  // nothing, and the advert sweep has a count of its own, which brings the total to 40.
  M().dunLevel = 2;
  M().Scan();
  M().Scan();
  EXPECT_EQ(M().scaned, 1);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(18), 20);
  M().AdvScan();
  M().AdvScan();
  EXPECT_EQ(AdvertModel::dun_mystery_num, 1);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(18), 40) << "one advert sweep a day";
  ServerTime::time = T0 + 86400;
  Seconds(1);
  EXPECT_EQ(M().scaned, 0) << "a new day";
}

TEST_F(DungeonTest, SavedStatesLoadBackEqual) {
  Tier(1, 10);
  Tier(1, 20);
  Tier(3, 10);
  HeroLevel(25);
  Win(1);
  D().GetDungeon(3)->num = 1;
  M().dunLevel = 7;
  M().scaned = 1;
  M().ts = T0 - 5;
  engine::Settings::Set("save.randCode", savecheck::kRandCode);
  const std::string text = SaveDataModel::GameData();
  // Everything the save should bring back is wiped first; otherwise the expectations below would
  // pass on the old state.
  D().list.clear();
  M().dunLevel = M().scaned = M().ts = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  ASSERT_EQ(D().list.size(), 2u);
  EXPECT_EQ(D().list[0]->type, 1);
  EXPECT_EQ(D().list[0]->level, 20);
  // A loaded state needs its config row again, and it must be the row of the saved level, not the
  // first tier.
  EXPECT_EQ(D().list[0]->basic->level, 20);
  EXPECT_EQ(D().list[0]->num, 2);
  EXPECT_EQ(D().list[0]->ts, T0 + 3600);
  EXPECT_EQ(D().list[1]->num, 1);
  EXPECT_EQ(M().dunLevel, 7);
  EXPECT_EQ(M().scaned, 1);
  EXPECT_EQ(M().ts, T0 - 5);
}

}  // namespace
