// The limit ladder: strength curves, monsters, wins, the weekly step back, its panel entry and
// the save sections of the limit and bronze ladders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/BronzeModel.h"
#include "combat/challenges/LimitItem.h"
#include "combat/challenges/LimitModel.h"
#include "combat/team_battle/AdventurePanel.h"
#include "engine/Settings.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/combat/IdleFixture.h"
#include "tests/persistence/save/SaveCheck.h"

namespace {

// Runs the two ladder singletons, LimitModel and BronzeModel, against a fixed set of monsters and
// one map, and checks the curve functions of Data_Limit and Data_Bronze beside them. On the limit
// ladder the level decides a curve factor, the factor scales a monster row into the model's mon,
// and a win pays goods, raises the level and fires events. The step back spends reset_num, which a
// timer tick grants by comparing the current week with the one stamped in ts. The tests set levels
// and chances directly and refresh the panel entry themselves where that is needed.
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

class LimitTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    ConfigData::monDic.Clear();
    // 401 to 405 serve the limit ladder, 801 to 807 the bronze one. The high hit of 7000 lets a
    // replaced value be told from an added one, and only 806 has a cut_hp, which sets its starting
    // life apart.
    for (int32_t id : {401, 402, 403, 404, 405, 801, 802, 803, 804, 805, 806, 807}) {
      Base_mon mon;
      mon.id = id;
      mon.type = 1;
      mon.atk = 100;
      mon.def = 50;
      mon.mhp = 1000;
      mon.hit = 7000;
      mon.dge = 7;
      mon.cut_hp = id == 806 ? 300 : 0;
      mon.name = "守卫" + std::to_string(id);
      ConfigData::monDic.Add(id, std::make_shared<const Base_mon>(mon));
    }
    Base_map row;
    row.id = LimitModel::SCENE_ID;
    row.type = 4;
    row.level = 1;
    row.name = "极限挑战";
    ConfigData::mapDic.Add(row.id, std::make_shared<const Base_map>(row));
    MapModel::Ist().StartGame();
  }

  static LimitModel& L() { return LimitModel::Ist(); }
  // The goods of reward entries as [id, count] pairs, in order.
  static std::vector<std::pair<int32_t, int64_t>> Pairs(const MixList& list) {
    std::vector<std::pair<int32_t, int64_t>> out;
    for (const auto& e : list) out.emplace_back(e->gvo->id, e->gvo->num);
    return out;
  }
  using Goods = std::vector<std::pair<int32_t, int64_t>>;
  // The alert's yes, a second after the last press (a press within the same second is refused).
  static void Yes() {
    ServerTime::time += 1;
    Alert::ist->OnClickYes();
  }
};

TEST_F(LimitTest, PowerCurvesIn64Bits) {
  struct Case {
    int32_t level;
    int64_t limit;
  } limit[] = {{1, 8000}, {2, 10400}, {21, 1520396}, {41, 10228469}, {61, 27139148}, {81, 49016292}, {101, 72835608}};
  // Level 1 is the base of 8000 and level 2 is 1.3 times that, 10400. Growth flattens later: from
  // 21 to 41 the power rises less than sevenfold, where 1.3^20 would be about 190.
  for (const Case& c : limit) EXPECT_EQ(Data_Limit::Power(c.level), c.limit) << c.level;
  struct BronzeCase {
    int32_t level;
    int64_t power;
  } bronze[] = {{1, 8000}, {51, 26530018}, {101, 304229632}, {201, 5846860800}};
  // 5846860800 at level 201 is beyond 32 bits, so a narrower result type would fail here.
  for (const BronzeCase& c : bronze) EXPECT_EQ(Data_Bronze::Power(c.level), c.power) << c.level;
}

// 1.3^500 and 1.3^1000 are beyond single precision: the last bands run on instead, and no
// level gives an infinite factor or an undefined conversion.
TEST_F(LimitTest, TheLastLevelsAndBeyondStayFinite) {
  EXPECT_EQ(Data_Limit::Power(std::numeric_limits<int32_t>::min()), 0);
  for (int32_t level : {499, 500, 501, 1000, 1001, 100000, kMax32}) {
    EXPECT_TRUE(std::isfinite(Data_Limit::Rate(level))) << level;
    EXPECT_TRUE(std::isfinite(Data_Bronze::Rate(level))) << level;
    EXPECT_GT(Data_Limit::Power(level), 0) << level;
    EXPECT_GT(Data_Bronze::Power(level), 0) << level;
  }
  EXPECT_GT(Data_Limit::Power(501), Data_Limit::Power(500)) << "no fall after the last band";
  EXPECT_GT(Data_Limit::Power(500), Data_Limit::Power(499));
  EXPECT_GT(Data_Bronze::Power(1001), Data_Bronze::Power(1000));
  EXPECT_EQ(Data_Limit::Power(kMax32), std::numeric_limits<int64_t>::max());
}

TEST_F(LimitTest, MonsterRowsAndScaledStats) {
  struct Case {
    int32_t level, row, atk;
  } cases[] = {{1, 401, 130}, {3, 403, 220}, {5, 405, 371}, {6, 401, 483}};
  // The rows repeat every five levels, so 6 is back at 401. The factor is 1.3 to the power of the
  // level, and the stat is rounded to the nearest whole number: level 3 gives 100 * 2.197 = 219.7,
  // so 220.
  for (const Case& c : cases) {
    L().limitLevel = c.level;
    EXPECT_EQ(L().SceneMonsterTeamId(), c.row) << c.level;
    L().InitMons();
    ASSERT_NE(L().mon, nullptr);
    EXPECT_EQ(L().mon->id, c.row) << c.level;
    EXPECT_EQ(L().mon->atk, c.atk) << c.level;
    EXPECT_EQ(L().mon->hit, c.level * 20) << "replaces the row's value";
    EXPECT_EQ(L().mon->dge, c.level * 20);
  }
  L().limitLevel = 500;
  L().InitMons();
  EXPECT_GT(L().mon->atk, 0);
  EXPECT_EQ(L().mon->mhp, kMax32) << "a product beyond 32 bits is the 32-bit maximum";
}

TEST_F(LimitTest, StartEntersTheLimitMapAndReportsItOnce) {
  Base_task row;
  row.id = 1;
  row.condType = static_cast<int32_t>(TASK_COND_TYPE::map);
  row.condNum = 1000000;
  ConfigData::taskDic.Add(1, std::make_shared<const Base_task>(row));
  // The task starts at 1, so one report of map 400 makes 401; a second report would make 801.
  auto task = std::make_shared<TaskVo>(1, 1);
  TaskModel::Ist().consume = {task};  // a list that adds every report
  L().limitLevel = 4;
  L().StartChallenge();
  ASSERT_NE(MapModel::Ist().currentVo, nullptr);
  EXPECT_EQ(MapModel::Ist().currentVo->id, 400);
  EXPECT_EQ(MapModel::Ist().NewMon(), L().mon);
  EXPECT_EQ(task->num, 401) << "map 400 once";
}

TEST_F(LimitTest, AWinPaysMovesUpAndSaves) {
  // The last check reads the written save text, so the save code and the in-game state are set
  // before the first win.
  engine::Settings::Set("save.randCode", savecheck::kRandCode);
  GameModel::GameState = GAME_STATE::in_game;
  int updates = 0, wins = 0;
  L().event_update.Add([&] { ++updates; });
  L().event_battle_win.Add([&] { ++wins; });
  struct Case {
    int32_t level;
    Goods paid;
  } cases[] = {{5, {{12, 10}, {20, 2}}}, {6, {{12, 10}}}};
  // Both wins pay 10 of goods 12, and level 5 adds 2 of goods 20. The bag is not emptied between
  // them, so the totals after the loop are 20 and 2.
  for (const Case& c : cases) {
    L().limitLevel = c.level;
    L().BattleWin();
    EXPECT_EQ(L().limitLevel, c.level + 1);
    ASSERT_NE(Reward::ist, nullptr);
    EXPECT_EQ(Reward::ist->msg->text, "挑战成功");
    EXPECT_EQ(Pairs(Reward::ist->list), c.paid) << c.level;
  }
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(12), 20);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(20), 2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(L().battleRecord.at(5), T0);
  ServerTime::time = T0 + 50;
  L().limitLevel = 5;
  L().BattleWin();
  EXPECT_EQ(L().battleRecord.at(5), T0) << "the first win's time stays";
  // The search text ends in a comma so that the 6 cannot match the start of a longer number.
  EXPECT_NE(SaveDataModel::last_sd.find(R"("limit":{"ll":6,)"), std::string::npos);
}

TEST_F(LimitTest, TheStepBackGoesDownTenAndPaysTheLevelsBelow) {
  struct Case {
    int32_t from, to;
    Goods paid;
  } cases[] = {{37, 27, {{12, 270}, {20, 10}}}, {12, 2, {{12, 20}}}, {11, 1, {}}, {10, 1, {}}, {3, 1, {}}};
  for (const Case& c : cases) {
    // Shown once and hidden again, so that Reward::ist exists and its visibility tells whether
    // this reset opened it.
    Reward::Show("", {}, "确定");
    Reward::ist->node()->SetActive(false);
    L().limitLevel = c.from;
    L().reset_num = 1;
    // 37 goes to 27 and pays levels 1 to 27: 27 * 10 of goods 12, and 2 of goods 20 for each of 5,
    // 10, 15, 20 and 25. 12 goes to 2 and pays 2 * 10. A step that ends on level 1 pays nothing,
    // and the level never drops below 1; the chance is spent in all five cases.
    L().ResetNum();
    EXPECT_EQ(L().limitLevel, c.to) << c.from;
    EXPECT_EQ(L().reset_num, 0);
    EXPECT_EQ(Reward::ist->node()->activeSelf(), !c.paid.empty()) << c.from;
    if (!c.paid.empty()) {
      EXPECT_EQ(Reward::ist->msg->text, "重置完成");
      EXPECT_EQ(Pairs(Reward::ist->list), c.paid) << c.from;
    }
  }
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(12), 290);
}

TEST_F(LimitTest, TheWeeklyChance) {
  L();
  Seconds(1);
  EXPECT_EQ(L().reset_num, 0) << "no chance in a new player's first week";
  EXPECT_EQ(L().ts, TimerModel::Week());
  // ts holds the week stamped by the first tick, so a tick in a later week grants the chance.
  // Going from day 7 to day 21 skips a week and still leaves one.
  ServerTime::time = T0 + 7 * 86400;
  Seconds(1);
  EXPECT_EQ(L().reset_num, 1);
  L().reset_num = 1;
  ServerTime::time = T0 + 21 * 86400;
  Seconds(1);
  EXPECT_EQ(L().reset_num, 1) << "chances do not add up";
  L().ResetNum();
  Seconds(1);
  EXPECT_EQ(L().reset_num, 0) << "used until the next week";
}

TEST_F(LimitTest, PanelEntry) {
  L().limitLevel = 21;
  L().reset_num = 0;
  // With ts on the current week a tick has nothing to grant, so the shown count stays 0.
  L().ts = TimerModel::Week();
  AdventureManager::Ist().OpenAdventurePanel(1);
  AdventurePanel* panel = AdventureManager::Ist().adventurePanel;
  ASSERT_NE(panel, nullptr);
  auto* item = panel->node()->FindDeep("limit")->GetComponent<LimitItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->nameTxt->text, "极限挑战");
  EXPECT_EQ(item->lvTxt->text, "第21关");
  EXPECT_EQ(item->powerTxt->text, "推荐战力:1520396以上");
  EXPECT_EQ(item->numTxt->text, "剩余次数:0");
  ASSERT_EQ(item->cellList.size(), 2u);
  EXPECT_EQ(item->cellList.list()[0]->vo->gvo->id, 12);
  EXPECT_EQ(item->cellList.list()[1]->vo->gvo->id, 20);

  item->OnClick_Raid();
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_TRUE(Alert::ist->node()->activeSelf());
  EXPECT_EQ(L().limitLevel, 21);
  Yes();
  EXPECT_EQ(L().limitLevel, 21) << "the one-button alert changes nothing";

  L().reset_num = 1;
  item->UpdateView();
  item->OnClick_Raid();
  Alert::ist->OnCloseClick();
  EXPECT_EQ(L().limitLevel, 21) << "declined";
  item->OnClick_Raid();
  Yes();
  EXPECT_EQ(L().limitLevel, 11);
  EXPECT_EQ(item->lvTxt->text, "第11关") << "refreshed on the update";
  EXPECT_EQ(item->numTxt->text, "剩余次数:0");

  // 501 is where a win on level 500 leaves the ladder. It is refused with the panel left open,
  // whereas 500 still starts a challenge and closes the panel.
  L().limitLevel = 501;
  item->OnClick_Challenge();
  EXPECT_TRUE(Toasted("超过当前最大关卡，请等待开放再继续挑战！"));
  EXPECT_TRUE(panel->node()->activeSelf());
  L().limitLevel = 500;
  item->OnClick_Challenge();
  EXPECT_FALSE(panel->node()->activeSelf());
  EXPECT_EQ(MapModel::Ist().currentVo->id, 400);
}

TEST_F(LimitTest, BronzeTeamAndRewards) {
  BronzeModel& b = BronzeModel::Ist();
  b.bronzeLevel = 7;
  b.InitMons();
  ASSERT_EQ(b.mons.size(), 3u);
  EXPECT_EQ(b.mons[0]->id, 802);
  EXPECT_EQ(b.mons[1]->id, 806);
  EXPECT_EQ(b.mons[2]->id, 807);
  // Here the level's share is added to the row's value instead of replacing it: 7000 + 140 - 8000
  // = -860, so a hit can be negative.
  EXPECT_EQ(b.mons[0]->hit, 7000 + 7 * 20 - 8000);
  EXPECT_EQ(b.mons[1]->hp, b.mons[1]->mhp - 300);
  EXPECT_EQ(b.mons[2]->hp, b.mons[2]->mhp);
  struct Case {
    int32_t level;
    Goods ex;
  } cases[] = {{4, {}},
               {5, {{22, 10}, {13, 1}, {23, 5}}},
               {15, {{22, 20}, {13, 2}, {23, 10}}},
               {20, {{101, 10}, {13, 4}, {19, 2}}}};
  // Extra goods depend on the level: 4 has none, 15 has twice the amounts of 5, and 20 switches to
  // a different set. The loop leaves the level at 20 for the checks after it.
  for (const Case& c : cases) {
    b.bronzeLevel = c.level;
    EXPECT_EQ(Pairs(b.GetRewardEX()), c.ex) << c.level;
  }
  EXPECT_EQ(Pairs(b.GetRewardNormal()), (Goods{{2, 2000000}, {18, 2000}, {12, 4000}}));
  b.BattleWin();
  EXPECT_EQ(b.bronzeLevel, 21);
}

// A map task of the bronze ladder's scene is seeded as done only at the ladder's top level.
TEST_F(LimitTest, BronzeTopLevelSeedsItsMapTask) {
  Base_task row;
  row.id = 2;
  row.condType = static_cast<int32_t>(TASK_COND_TYPE::map);
  row.condNum = BronzeModel::SCENE_ID;
  ConfigData::taskDic.Add(2, std::make_shared<const Base_task>(row));
  // The seed is read while a TaskVo is being built, so a new one is made for each state of the
  // ladder.
  EXPECT_EQ(TaskVo(2, 0).num, 0);
  BronzeModel::Ist().bronzeLevel = BronzeModel::max_level;
  EXPECT_EQ(TaskVo(2, 0).num, BronzeModel::SCENE_ID);
}

TEST_F(LimitTest, SavedLaddersLoadBackEqual) {
  L().limitLevel = 37;
  L().reset_num = 1;
  L().ts = T0 - 100;
  BronzeModel::Ist().bronzeLevel = 9;
  engine::Settings::Set("save.randCode", savecheck::kRandCode);
  const std::string text = SaveDataModel::GameData();
  L().limitLevel = 2;
  L().reset_num = 0;
  L().ts = 0;
  BronzeModel::Ist().bronzeLevel = 1;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(L().limitLevel, 37);
  EXPECT_EQ(L().reset_num, 1);
  EXPECT_EQ(L().ts, T0 - 100);
  EXPECT_EQ(BronzeModel::Ist().bronzeLevel, 9);
}

TEST_F(LimitTest, SectionValuesAreChecked) {
  engine::Settings::Set("save.randCode", savecheck::kRandCode);
  struct Case {
    std::string members;
    bool ok;
  } cases[] = {
      {R"(,"limit":{"ll":12})", true},
      {R"(,"limit":{"ll":501,"rn":null,"ts":5})", true},
      {R"(,"limit":{"rn":1,"ts":5})", false},
      {R"(,"limit":{"ll":0})", false},
      {R"(,"limit":{"ll":-4})", false},
      {R"(,"limit":{"ll":502})", false},
      {R"(,"limit":{"ll":3,"rn":2})", false},
      {R"(,"bronze":{"bl":0})", false},
      {R"(,"bronze":{})", false},
      {R"(,"bronze":{"bl":1001})", true},
  };
  // "ll" is required and runs from 1 to 501, one past the last playable level, so a finished
  // ladder can be loaded. "rn" may be missing or null but not 2, and "bl" is required and at least
  // 1.
  for (const Case& c : cases) {
    L().limitLevel = 7;
    L().reset_num = 1;
    EXPECT_EQ(savecheck::LoadLeavesModelsOnFailure(savecheck::Placeholder(c.members)), c.ok) << c.members;
  }
  ASSERT_TRUE(savecheck::LoadLeavesModelsOnFailure(savecheck::Placeholder(R"(,"limit":{"ll":12})")));
  EXPECT_EQ(L().limitLevel, 12);
  EXPECT_EQ(L().reset_num, 1) << "without \"rn\" the chance stays";
}

}  // namespace
