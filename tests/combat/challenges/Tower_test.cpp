// The tower: its strength curve, the floor's monster, the pot that won floors and resets fill,
// the claim, the daily reset chance, its entry in the adventure panel and a climb through the
// team-battle playback.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/Data_Tower.h"
#include "combat/challenges/TowerItem.h"
#include "combat/challenges/TowerModel.h"
#include "combat/team_battle/AdventureModel.h"
#include "combat/team_battle/AdventurePanel.h"
#include "combat/team_battle/DungeonBattlePlay.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "liveops/tasks/TaskModel.h"
#include "tests/combat/IdleFixture.h"

namespace {

using Pot = std::vector<std::pair<int32_t, int64_t>>;

// Five small tower monsters (atk 100, def 50, life 1000; the fifth atk 105) and the tower map.
class TowerTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    ConfigData::monDic.Clear();
    for (int32_t id : TowerModel::MonIds) Mon(id, id == 405 ? 105 : 100, 1000);
    Base_map row;
    row.id = TowerModel::SCENE_ID;
    row.type = 11;
    row.name = "永恒之塔";
    ConfigData::mapDic.Add(row.id, std::make_shared<const Base_map>(row));
  }
  static void Mon(int32_t id, int32_t atk, int64_t mhp) {
    Base_mon mon;
    mon.id = id;
    mon.type = 1;
    mon.atk = atk;
    mon.def = 50;
    mon.mhp = mhp;
    mon.name = "塔灵" + std::to_string(id);
    // GetOrAdd lets a test overwrite a row from SetUp, as happens with 404 and its very large
    // stats.
    ConfigData::monDic.GetOrAdd(id) = std::make_shared<const Base_mon>(mon);
  }
  static TowerModel& T() { return TowerModel::Ist(); }
  // Keeps the pot's own order, so a comparison also checks that repeated goods stay at the place
  // of their first entry.
  static Pot PotOf() {
    Pot out;
    for (const auto& r : T().rewards) out.emplace_back(r->id, r->num);
    return out;
  }
  // Wins the floors from the current one up to `last`.
  static void WinUpTo(int32_t last) {
    while (T().towerLevel <= last) T().BattleWin();
  }
  // The reward cells the entry shows.
  static size_t Cells(const TowerItem* item) {
    size_t n = 0;
    // Only active children count, because a hidden cell can stay in the layout without being
    // shown.
    for (size_t i = 0; i < item->layout->childCount(); ++i)
      if (item->layout->GetChild(i)->activeSelf()) ++n;
    return n;
  }
  static TowerItem* OpenEntry() {
    AdventureManager::Ist().OpenAdventurePanel(1);
    AdventurePanel* panel = AdventureManager::Ist().adventurePanel;
    engine::Node* n = panel ? panel->node()->FindDeep("tower") : nullptr;
    return n ? n->GetComponent<TowerItem>() : nullptr;
  }
};

TEST(TowerData, RecommendedPowerIsSixtyFourBitAndStepsWhereTheCurveDoes) {
  // Small powers would compare equal even if the function returned 32 bits, so the type is checked
  // on its own.
  static_assert(std::is_same_v<decltype(Data_Tower::Power(1)), int64_t>);
  EXPECT_EQ(Data_Tower::Power(1), 5000);
  EXPECT_EQ(Data_Tower::Power(2), 6500);
  EXPECT_EQ(Data_Tower::Power(21), 950248) << "950247.5 goes to the even neighbour";
  // The bands from 100 on count back from their upper end: the curve steps up at 100 and 150.
  EXPECT_LT(Data_Tower::Rate(99), 9000.0f);
  EXPECT_GT(Data_Tower::Rate(100), 10000.0f);
  EXPECT_LT(Data_Tower::Rate(149), 14900.0f);
  EXPECT_GT(Data_Tower::Rate(150), 16500.0f);
  // Far beyond the float range the power stops at the 64-bit end.
  EXPECT_EQ(Data_Tower::Power(std::numeric_limits<int32_t>::max()), std::numeric_limits<int64_t>::max());
}

TEST_F(TowerTest, TheFloorsMonsterComesInACycleOfFiveWithItsFloorsStrength) {
  T().towerLevel = 6;
  T().InitMonData();
  ASSERT_NE(T().mon, nullptr);
  EXPECT_EQ(T().mon->id, 401);
  EXPECT_EQ(T().mon->atk, 483);  // 1.3^6 = 4.826808
  // Each of these stats is the row's value times 1.3^6, rounded to the nearest whole number: 50 *
  // 4.826808 = 241.3 gives 241, and 1000 * 4.826808 gives 4827. hit and dge are 20 per floor, crit
  // and ten 40 per floor.
  EXPECT_EQ(T().mon->def, 241);
  EXPECT_EQ(T().mon->mhp, 4827);
  EXPECT_EQ(T().mon->hit, 120);
  EXPECT_EQ(T().mon->dge, 120);
  EXPECT_EQ(T().mon->crit, 240);
  EXPECT_EQ(T().mon->ten, 240);

  // A floor of 0 or less still names one of the five.
  const std::pair<int32_t, int32_t> ids[] = {{5, 405}, {0, 405}, {-4, 401}, {std::numeric_limits<int32_t>::min(), 402}};
  // The ids fit an index of floor minus 1, taken modulo 5 into 0 to 4 even when negative: floor 0
  // gives -1, which becomes 4 and names 405, and -4 gives -5, which becomes 0 and names 401. For
  // the smallest int, subtracting 1 in 32 bits would overflow.
  for (auto [floor, id] : ids) {
    T().towerLevel = floor;
    EXPECT_EQ(T().SceneMonsterTeamId(), id) << floor;
  }

  // A product beyond the 32-bit range stops at its end; life takes 64 bits.
  Mon(404, std::numeric_limits<int32_t>::max(), 1000000000000);
  // (199 - 1) % 5 is 3, the fourth monster, which is why row 404 was given the large stats.
  T().towerLevel = 199;
  T().InitMonData();
  EXPECT_EQ(T().mon->atk, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(T().mon->mhp, 22169259677319168);  // 22169.26 x 1e12 in single precision
}

TEST_F(TowerTest, WonFloorsFillThePotAndMoveTheClimbOn) {
  Base_task row;  // an achievement of the tower's task code
  row.id = 95014;
  row.type = 1;
  row.condType = static_cast<int32_t>(TASK_COND_TYPE::tower);
  row.condNum = 100;
  ConfigData::taskDic.Add(row.id, std::make_shared<const Base_task>(row));
  auto task = std::make_shared<TaskVo>(row.id, 1);
  TaskModel::Ist().achievement = {task};
  int changes = 0;
  // The callback refers to a local counter, so it is removed again at the end of the test.
  auto token = TowerModel::Event_DataChange.Add([&] { ++changes; });
  // Only every fifth floor draws here, so ten wins use up just these two numbers.
  rnd->ints = {3, 3};  // goods 23 at floors 5 and 10
  WinUpTo(5);
  EXPECT_EQ(T().towerLevel, 6);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(task->num, 1 + 2 + 3 + 4 + 5 + 6) << "each win reports the floor after it; achievements add";
  EXPECT_EQ(PotOf(), (Pot{{2, 5000000}, {23, 1}}));
  WinUpTo(10);
  EXPECT_EQ(PotOf(), (Pot{{2, 10000000}, {23, 2}})) << "a second draw of the same goods adds up";

  // Floor 20 adds the mystery box and draws nothing.
  T().towerLevel = 20;
  const int draws = rnd->intCalls;
  T().BattleWin();
  EXPECT_EQ(rnd->intCalls, draws);
  EXPECT_EQ(PotOf(), (Pot{{2, 11000000}, {23, 2}, {301, 1}}));
  EXPECT_EQ(T().towerLevel, 21);
  TowerModel::Event_DataChange.Remove(token);
}

TEST_F(TowerTest, TheClimbEndsAtTheLastFloor) {
  T().towerLevel = 199;
  T().BattleWin();
  EXPECT_EQ(T().towerLevel, 200);
  T().BattleWin();
  EXPECT_EQ(T().towerLevel, 200) << "never past the last floor";

  // At the last floor the challenge is refused before any monsters are handed to the team battle.
  T().StartChallenge();
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "已经达到最高关数！");
  EXPECT_TRUE(AdventureModel::Ist().nextMonsters.empty()) << "no battle";
}

TEST_F(TowerTest, ResetDropsToThreeQuartersAndPaysTheFloorsUpToItAgain) {
  struct Case {
    int32_t from, to;
    Pot pot;
    int draws;
    bool toast;
  } cases[] = {
      {41, 30, {{2, 30000000}, {13, 1}, {101, 2}, {22, 5}, {301, 1}, {23, 1}, {19, 1}}, 5, true},
      {2, 1, {}, 0, false},
      {1, 1, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    T().rewards.clear();
    T().towerLevel = c.from;
    T().reset_num = 1;
    MessageModel::msgList.clear();
    rnd->ints = {0, 1, 2, 3, 4};
    const int draws = rnd->intCalls;
    // Three quarters of 41 is 30.75, cut to 30, and floors 1 to 30 pay 30 million gold. Floors 5,
    // 10, 15, 25 and 30 draw with 0 to 4 in turn, giving goods 13, 101, 22, 23 and 19, while 20
    // gives 301; hence five draws.
    T().ResetNum();
    EXPECT_EQ(T().towerLevel, c.to);
    EXPECT_EQ(PotOf(), c.pot);
    EXPECT_EQ(rnd->intCalls - draws, c.draws);
    EXPECT_EQ(Toasted("重置完成"), c.toast);
    // From 2 the result is 1.5, cut to 1, and from 1 it is held at 1. Neither case pays or shows
    // the message, yet the chance is spent.
    EXPECT_EQ(T().reset_num, 0);
  }
}

TEST_F(TowerTest, OneResetADayFromTheGamesSecondDay) {
  T();  // the refresh runs from the model's creation on
  Seconds(1);
  EXPECT_EQ(T().ts, TimerModel::Today());
  EXPECT_EQ(T().reset_num, 0) << "the first tick of a new game only stamps the day";
  ServerTime::time = T0 + 86400;
  Seconds(1);
  EXPECT_EQ(T().reset_num, 1);
  EXPECT_EQ(T().ts, TimerModel::Today());
  // Two more days pass in one step, so a chance added for each day would show up as more than 1.
  ServerTime::time = T0 + 3 * 86400;
  Seconds(1);
  EXPECT_EQ(T().reset_num, 1) << "resets not taken do not add up";
  T().reset_num = 0;
  Seconds(1);
  EXPECT_EQ(T().reset_num, 0) << "the same day gives no second one";
}

TEST_F(TowerTest, ClaimPaysThePotIntoTheWalletAndTheBag) {
  T().AddReward(GoodsVo(2, 2000000));
  T().AddReward(GoodsVo(13, 1));
  T().AddReward(GoodsVo(301, 1));
  // The second entry for goods 13 joins the first, so the claim lists three rewards, not four,
  // with 3 of goods 13.
  T().AddReward(GoodsVo(13, 2));
  const int64_t gold = GameModel::Ist().gold;
  T().RewardGoods();
  EXPECT_EQ(GameModel::Ist().gold, gold + 2000000);
  EXPECT_EQ(GoodsModel::Ist().GetNum(13), 3);
  EXPECT_EQ(GoodsModel::Ist().GetNum(301), 1);
  EXPECT_TRUE(T().rewards.empty());
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_EQ(Reward::ist->msg->text, "领取爬塔累计奖励");
  EXPECT_EQ(Reward::ist->list.size(), 3u);
}

TEST_F(TowerTest, TheEntryShowsTheClimbAndRefusesWhatCannotBeDone) {
  TowerItem* item = OpenEntry();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->nameTxt->text, "永恒之塔");
  EXPECT_EQ(item->lvTxt->text, "第1关");
  EXPECT_EQ(item->powerTxt->text, "推荐战力:5000以上");
  EXPECT_EQ(item->numTxt->text, "剩余次数:0");
  EXPECT_EQ(Cells(item), 0u);

  ASSERT_TRUE(item->rewardBtn->Click());
  EXPECT_TRUE(Toasted("暂无奖励可领取"));
  ASSERT_TRUE(item->raidBtn->Click());
  EXPECT_EQ(Alert::ist->msg->text, "重置机会不足！请等待刷新！");
  Alert::ist->node()->SetActive(false);

  // Winning floor 5 draws, so the scripted 11 decides which goods stand beside the gold.
  rnd->ints = {11};
  T().towerLevel = 5;
  T().BattleWin();  // the entry follows the change
  EXPECT_EQ(item->lvTxt->text, "第6关");
  EXPECT_EQ(item->powerTxt->text, "推荐战力:" + std::to_string(Data_Tower::Power(6)) + "以上");
  EXPECT_EQ(Cells(item), 2u) << "gold and the drawn goods 84";
  // A chance alone is not enough: the reset is refused while the pot holds anything, and its own
  // pay would go into that same pot.
  T().reset_num = 1;
  ASSERT_TRUE(item->raidBtn->Click());
  EXPECT_EQ(Alert::ist->msg->text, "重置前请先领取完奖励");
  Alert::ist->node()->SetActive(false);

  ASSERT_TRUE(item->rewardBtn->Click());
  EXPECT_EQ(GoodsModel::Ist().GetNum(84), 1);
  EXPECT_EQ(Cells(item), 0u);
  Reward::ist->node()->SetActive(false);
  // The chance given above is still there after the refusal and after the answer no; only yes uses
  // it, taking 41 to 30.
  T().towerLevel = 41;
  ASSERT_TRUE(item->raidBtn->Click());
  EXPECT_EQ(Alert::ist->msg->text, "确定重置并扫荡到上一次最高层的一半层吗，每天获取一次重置机会");
  ASSERT_TRUE(Alert::ist->noBtn->Click());
  EXPECT_EQ(T().towerLevel, 41) << "any answer but yes changes nothing";
  ASSERT_TRUE(item->raidBtn->Click());
  ASSERT_TRUE(Alert::ist->yesBtn->Click());
  EXPECT_EQ(T().towerLevel, 30);
  EXPECT_EQ(item->numTxt->text, "剩余次数:0");

  T().towerLevel = 201;
  ASSERT_TRUE(item->challengeBtn->Click());
  EXPECT_TRUE(Toasted("超过当前最大关卡，请等待开放再继续挑战！"));
}

// The entry's challenge opens the playback over the panel; the hero beats the floor's monster
// and the floor is credited when the result shows.
TEST_F(TowerTest, AWonTeamBattleOnTheTowerCreditsTheFloor) {
  // Far above the floor 1 monster's life of 1000 * 1.3 = 1300, so a single hit is more than
  // enough.
  HeroModel::Ist().data->atk = 100000;
  HeroModel::Ist().data->exp_lim = 1000000;
  TowerItem* item = OpenEntry();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->challengeBtn->Click());
  DungeonBattlePlay* play = AdventureManager::Ist().dungeonBattlePlay;
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->node()->activeSelf());
  EXPECT_EQ(AdventureModel::Ist().heroList[0], HeroModel::Ist().data) << "the hero at team position 1";
  ASSERT_EQ(AdventureModel::Ist().nextMonsters.size(), 1u);
  // The same pointer, so the battle fights the monster the model has already scaled for this
  // floor.
  EXPECT_EQ(AdventureModel::Ist().nextMonsters[0], T().mon);

  testsupport::FrameDriver frames;
  frames.dt = 0.25f;
  // The checks that follow run before OK is clicked, so the win must be credited by the time the
  // result panel shows and not by the button.
  ASSERT_TRUE(frames.RunUntil([&] { return play->battleEnd->node()->activeSelf(); }, 200));
  EXPECT_EQ(play->battleResult, BATTLE_RESULT::a_win);
  EXPECT_EQ(T().towerLevel, 2);
  // Floor 1 is no multiple of five, so it pays gold alone and draws nothing.
  EXPECT_EQ(PotOf(), (Pot{{2, 1000000}}));
  EXPECT_EQ(item->lvTxt->text, "第2关");
  ASSERT_TRUE(play->battleEnd->okBtn->Click());
  EXPECT_FALSE(play->node()->activeSelf());
  EXPECT_TRUE(item->node()->activeInHierarchy()) << "the panel is still open beneath";
}

}  // namespace
