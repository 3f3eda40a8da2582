/*
 * Plays real game actions, from spending gems to playing an advert, and checks that each one moves
 * the progress of the matching task. The set-up replaces the achievement and daily lists with
 * extra tasks, one per condition code, so a code's number shows what its own reporter sent. The
 * test is one long session: progress adds up and later steps live on what earlier ones left, such
 * as the gold added near the start, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/stages/MapModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/ServerTime.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/SkillModel.h"
#include "growth/stones/GbadgeModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

using C = TASK_COND_TYPE;

// A new game with one extra achievement and one extra daily task per condition code, each far
// from its target: the game's own reporters must reach both lists with the amount of their code.
class TaskReportsTest : public NewGameTest {
 protected:
  void SetUp() override {
    NewGameTest::SetUp();
    // A failed ASSERT in the base set-up only leaves that function, so without this check the
    // lists would be filled on a half-built game.
    if (HasFatalFailure()) return;
    TaskModel& m = TaskModel::Ist();
    m.achievement.clear();
    m.daily.clear();
    for (C code : {C::gem, C::gold, C::xuantie, C::mysteryzhang, C::level, C::puton, C::stren, C::skill, C::sell,
                   C::map, C::pass, C::adv}) {
      const int32_t c = static_cast<int32_t>(code);
      // The two lists use separate id ranges: a code of 7 would give achievement 90007 and daily
      // task 91007.
      Add(90000 + c, 1, c);
      Add(91000 + c, 2, c);
      m.achievement.push_back(std::make_shared<TaskVo>(90000 + c, 1));
      m.daily.push_back(std::make_shared<TaskVo>(91000 + c, 1));
    }
  }
  static void Add(int32_t id, int32_t type, int32_t code) {
    Base_task r;
    r.id = id;
    r.type = type;
    r.condType = code;
    r.condNum = 1000000000;
    ConfigData::taskDic.Add(id, std::make_shared<const Base_task>(r));
  }
  // Progress of the extra task of a code in a list (each started at 1).
  static int64_t Ach(C code) { return Find(TaskModel::Ist().achievement, 90000 + static_cast<int32_t>(code)); }
  static int64_t Daily(C code) { return Find(TaskModel::Ist().daily, 91000 + static_cast<int32_t>(code)); }
  // Returns -1 for a missing task, which cannot be mistaken for progress because that starts at 1.
  static int64_t Find(const TaskVoList& l, int32_t id) {
    for (const auto& t : l)
      if (t->id == id) return t->num;
    return -1;
  }
};

TEST_F(TaskReportsTest, TheGamesReportersReachTheLists) {
  GameModel& g = GameModel::Ist();
  ASSERT_TRUE(g.CostGem(int32_t{30}));
  // The starting 1 plus the 30 gems spent.
  EXPECT_EQ(Ach(C::gem), 31);
  EXPECT_EQ(Daily(C::gem), 31);
  // This pays for the later upgrades as well. Income must not count as spending: the gold task
  // moves by the 100 spent, from 1 to 101.
  g.AddGold(int64_t{1000000000});
  ASSERT_TRUE(g.CostGold(int32_t{100}));
  EXPECT_EQ(Ach(C::gold), 101);

  GoodsModel::Ist().AddData(GoodsModel::MMK_ID, 5);
  GoodsModel::Ist().AddData(GoodsModel::MQU_ID, 5);
  ASSERT_TRUE(GoodsModel::Ist().UseGoods(GoodsModel::MMK_ID, 2));
  ASSERT_TRUE(GoodsModel::Ist().UseGoods(GoodsModel::MQU_ID, 3));
  // Only use counts, not the 5 received: 1 + 2 gives 3, and 1 + 3 gives 4.
  EXPECT_EQ(Ach(C::xuantie), 3);
  EXPECT_EQ(Ach(C::mysteryzhang), 4);

  // Level-ups report the new level: set for achievements and daily tasks.
  HeroModel::Ist().data->AddExp(int64_t{100000});
  const int32_t level = HeroModel::HeroLevel();
  // Progress already stands at 1, so a hero still at level 1 would pass the next checks without
  // any report.
  ASSERT_GT(level, 10);
  EXPECT_EQ(Ach(C::level), level);
  EXPECT_EQ(Daily(C::level), level);

  std::shared_ptr<EquipVo> bagItem;
  for (const auto& e : EquipModel::Ist().list)
    if (e->pos == static_cast<int32_t>(EQUIP_POS::bag)) bagItem = e;
  ASSERT_NE(bagItem, nullptr);
  ASSERT_TRUE(EquipModel::Ist().OnEquip(bagItem->id));
  EXPECT_EQ(Ach(C::puton), 2);

  // The row names the goods this step consumes; they are stocked first so that the upgrade cannot
  // fail for lack of them.
  auto row = ForgeModel::StrenBasic(bagItem->basic->type, 1, false);
  ASSERT_TRUE(row);
  GoodsModel::Ist().AddData(row->stid, 1000);
  ASSERT_TRUE(ForgeModel::Ist().Stren(bagItem->basic->type));
  EXPECT_EQ(Ach(C::stren), 2);

  const auto& skills = HeroModel::Ist().data->skills;
  ASSERT_FALSE(skills.empty());
  // The total is read afresh because earlier steps may have spent gold too.
  const int64_t goldSpent = Ach(C::gold);
  ASSERT_EQ(SkillModel::Ist().UpLevel(skills[0]), UpResult::done);
  EXPECT_EQ(Ach(C::skill), 2);
  EXPECT_GT(Ach(C::gold), goldSpent) << "the skill's gold counts as gold spent";
  // A badge step is paid in gold, which the gold tasks count.
  const int64_t beforeBadge = Ach(C::gold);
  auto& badge = HeroModel::Ist().data->gbadge;
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(badge->UpLevel());
  EXPECT_GT(Ach(C::gold), beforeBadge);

  // Guarantees at least three pieces to sell; with exactly three sold, progress would be 4.
  for (int i = 0; i < 3; ++i) {
    auto extra = std::make_shared<EquipVo>(160001, EQUIP_POS::bag);
    extra->Calculate();
    EquipModel::Ist().SetData(extra);
  }
  const int32_t sold = EquipModel::Ist().SellEquip(4);
  ASSERT_GE(sold, 3);
  EXPECT_EQ(Ach(C::sell), 1 + sold);

  std::shared_ptr<MapVo> next;
  for (const auto& m : MapModel::Ist().list)
    if (m->Type() == MAP_TYPE::normal && m->isActive && m != MapModel::Ist().currentVo) next = m;
  ASSERT_NE(next, nullptr);
  MapModel::Ist().IntoMap(next->id);
  ASSERT_EQ(MapModel::Ist().currentVo, next);
  // The extra row sets no map id, so entering this map leaves the achievement at its starting 1.
  EXPECT_EQ(Ach(C::map), 1) << "an achievement takes only its own map id";
  EXPECT_EQ(Daily(C::pass), 1 + next->basic->level) << "a daily pass task adds the map's level";

  VipModel::Ist().on = true;  // adverts are skipped and paid at once
  ServerTime::time = 1700000000;
  AdvertModel::Ist().Play(AdvertType::gem);
  EXPECT_EQ(Ach(C::adv), 2);
}

}  // namespace
