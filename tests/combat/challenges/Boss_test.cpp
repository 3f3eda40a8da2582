// Bosses: the day's counters, the drop rates by level, the boss list with its cells, sweeps and
// the adverts that respawn a boss or buy sweeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/BossMapList.h"
#include "combat/challenges/BossModel.h"
#include "combat/drops/DropModel.h"
#include "combat/stages/MapModel.h"
#include "combat/team_battle/AdventurePanel.h"
#include "framework/core/ServerTime.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/framework/adverts/AdvertFixture.h"

using combattest::AddMap;
using combattest::AddMon;

namespace {

TEST(BossModelTest, RatesByLevelBand) {
  struct Case {
    int32_t level, voucher, gem;
  };
  const Case cases[] = {{1, 0, 0},         {29, 0, 0},        {30, 10, 0},       {39, 10, 0},      {40, 20, 0},
                        {59, 30, 0},       {60, 40, 500},     {89, 60, 750},     {129, 100, 2000}, {130, 150, 2500},
                        {199, 450, 10000}, {200, 500, 10000}, {250, 500, 10000}, {-5, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(BossModel::BossVoucherRate(c.level), c.voucher) << c.level;
    EXPECT_EQ(BossModel::BossGemRate(c.level), c.gem) << c.level;
  }
}

TEST(BossModelTest, TheDailyResetRefillsChallengesAndKeepsSweeps) {
  ServerTime::time = 1700000000;
  int updates = 0;
  BossModel::event_update.Add([&] { ++updates; });
  BossModel::Ist().Init();
  BossModel::raid_num = 12;
  combattest::Seconds(1);
  EXPECT_EQ(BossModel::num, 35);
  EXPECT_EQ(BossModel::ts, TimerModel::Today());
  EXPECT_EQ(updates, 1);
  BossModel::Ist().KillBoss();
  combattest::Seconds(1);
  EXPECT_EQ(BossModel::num, 34) << "no second reset on the same day";
  ServerTime::time += 86400;
  combattest::Seconds(1);
  EXPECT_EQ(BossModel::num, 35);
  EXPECT_EQ(BossModel::raid_num, 12) << "bought sweeps carry over";
  BossModel::num = 0;
  BossModel::Ist().KillBoss();
  EXPECT_EQ(BossModel::num, 0) << "never below 0";
}

// The boss view of the adventure panel over small map rows, with the advert-free card so an
// accepted advert pays at once.
class BossListTest : public AdvertFixture {
 protected:
  void SetUp() override {
    AdvertFixture::SetUp();
    combattest::ClearRows();
    AddMon(3001, 3, 20, 500, 10, 10, 100);
    // Three unlocked boss maps (levels 10, 15, 20), then two locked ones.
    for (int32_t i = 0; i < 5; ++i) AddMap(901 + i, 3, 10 + 5 * i, {3001}, 3001, 600);
    AddMap(906, 3, 12, {});  // no monsters
    combattest::SetHeroLevel(22);
    MapModel::Ist().list.clear();
    for (int32_t id : {906, 901, 902, 903, 904, 905}) MapModel::Ist().GetData(id);
    // Purple items of level 20 only; no orange groups.
    ConfigData::bossDropDic.Clear();
    Base_equip equip;
    equip.typeid_ = 110020;
    equip.type = 1;
    equip.level = 20;
    equip.name = "装备";
    DropModel::Ist().equips = {std::make_shared<const Base_equip>(equip)};
    MapModel::Ist().UpdateMapActive(false);
    VipModel::Ist().on = true;
    BossModel::num = 35;
    MessageModel::msgList.clear();
  }
  BossMapList* List() {
    AdventureManager::Ist().OpenAdventurePanel(2);
    return AdventureManager::Ist().adventurePanel->bossView->GetComponent<BossMapList>();
  }
  BossMapItem* Cell(BossMapList* list, int32_t i) { return list->layout->GetChild(i)->GetComponent<BossMapItem>(); }
  int32_t ShownCells(BossMapList* list) {
    int32_t n = 0;
    for (size_t i = 0; i < list->layout->childCount(); ++i) n += list->layout->GetChild(i)->activeSelf() ? 1 : 0;
    return n;
  }
  std::string LastToast() const { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  bool AlertShows(const std::string& text) const {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() && Alert::ist->msg->text == text;
  }
};

TEST_F(BossListTest, ListsUnlockedMapsUpToTheFirstLockedOneWithTheCounterLine) {
  BossModel::raid_num = 10;
  AdvertModel::boss_raid_num = 2;
  BossMapList* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(ShownCells(list), 5) << "the map without monsters, three unlocked, the first locked";
  BossMapItem* locked = Cell(list, 4);
  EXPECT_EQ(locked->nameTxt->text, "地图904");
  EXPECT_EQ(locked->levelTxt->text, "Lv.25");
  EXPECT_TRUE(locked->unOpenBox->activeSelf());
  EXPECT_EQ(locked->timeTxt->text, "");
  EXPECT_FALSE(Cell(list, 1)->unOpenBox->activeSelf());
  EXPECT_EQ(Cell(list, 1)->timeTxt->text, "BOSS已刷新");
  EXPECT_FALSE(Cell(list, 1)->raidBtn->node()->activeSelf()) << "never killed: no sweep";
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(35/35，剩余扫荡次数10，剩余扫荡购买次数(5/7))");

  // A kill elsewhere: the cell takes the map's new state and counts down.
  std::shared_ptr<MapVo> first = MapModel::Ist().GetData(901);
  first->pass = 1;
  first->ftime = TimerModel::NowTime() + 3700;
  MapModel::event_updateVo.Invoke(first);
  EXPECT_TRUE(Cell(list, 1)->raidBtn->node()->activeSelf());
  EXPECT_EQ(Cell(list, 1)->timeTxt->text, ColorUtil::SetTextStrColor(TimerModel::TimeHHMM(3700), COLOR_TYPE::red));
  BossModel::Ist().KillBoss();
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(34/35，剩余扫荡次数10，剩余扫荡购买次数(5/7))");
  // An advert starting anywhere refreshes the line.
  AdvertModel::boss_raid_num = 3;
  AdvertModel::Ist().Event_PlayAdvert.Invoke(AdPlayType::CSJ_RewardAd);
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(34/35，剩余扫荡次数10，剩余扫荡购买次数(4/7))");

  // A shorter list hides the cells it no longer needs, and they drop their maps.
  MapModel::Ist().GetData(903)->isActive = 0;
  MapModel::event_updateList.Invoke();
  EXPECT_EQ(ShownCells(list), 4);
  EXPECT_EQ(Cell(list, 4)->vo, nullptr);
}

TEST_F(BossListTest, SweepsUseAChallengeAndASweepAndRefuseWhatTheyCannotDo) {
  EquipModel& bag = EquipModel::Ist();
  const std::shared_ptr<MapVo> map = MapModel::Ist().GetData(901);
  map->pass = 1;
  // No challenges left, though sweeps are.
  BossModel::num = 0;
  BossModel::raid_num = 10;
  EXPECT_FALSE(RaidBoss(*map));
  EXPECT_EQ(LastToast(), "挑战次数不足");
  BossModel::num = 3;
  BossModel::raid_num = 0;
  EXPECT_FALSE(RaidBoss(*map));
  EXPECT_EQ(LastToast(), "扫荡次数不足");
  BossModel::raid_num = 10;
  // A map without monsters has nothing to sweep.
  EXPECT_FALSE(RaidBoss(*MapModel::Ist().GetData(906)));
  EXPECT_EQ(BossModel::num, 3);
  // A full bag: nothing used, nothing given, no popup.
  const size_t before = bag.list.size();
  const int64_t exp = HeroModel::Ist().data->exp;
  bag.MaxNum = 0;
  EXPECT_FALSE(RaidBoss(*map));
  EXPECT_EQ(LastToast(), "背包已满，请设置自动分解装备或使用物品！");
  EXPECT_EQ(BossModel::num, 3);
  EXPECT_EQ(BossModel::raid_num, 10);
  EXPECT_EQ(bag.list.size(), before);
  EXPECT_EQ(HeroModel::Ist().data->exp, exp);
  EXPECT_FALSE(Reward::ist && Reward::ist->node()->activeInHierarchy());
  // A sweep: the boss drop into the bag, its experience, a challenge and a sweep, the popup.
  bag.MaxNum = 120;
  const int32_t respawn = map->ftime;
  EXPECT_TRUE(RaidBoss(*map));
  EXPECT_GE(bag.list.size(), before + 7);
  EXPECT_GT(HeroModel::Ist().data->exp + HeroModel::Ist().data->level, exp) << "experience given";
  EXPECT_EQ(BossModel::num, 2);
  EXPECT_EQ(BossModel::raid_num, 9);
  EXPECT_EQ(map->ftime, respawn) << "the respawn time is not touched";
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_TRUE(Reward::ist->node()->activeInHierarchy());
}

TEST_F(BossListTest, RespawnByAdvertFiveTimesADay) {
  BossMapList* list = List();
  BossMapItem* cell = Cell(list, 1);  // map 901 after the map without monsters
  ASSERT_EQ(cell->vo->id, 901);
  // Never killed: the button only refreshes the time line.
  ASSERT_TRUE(cell->flashBtn->Click());
  EXPECT_FALSE(AlertShows("观看广告立即刷新BOSS"));
  // Killed and come back by itself: the advert is offered; declined, nothing changes.
  cell->vo->ftime = TimerModel::NowTime() - 10;
  ASSERT_TRUE(cell->flashBtn->Click());
  ASSERT_TRUE(AlertShows("观看广告立即刷新BOSS"));
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/noBtn"));
  EXPECT_EQ(AdvertModel::boss_num, 0);
  for (int32_t i = 1; i <= 5; ++i) {
    NextSecond();
    cell->vo->ftime = TimerModel::NowTime() + 600;
    ASSERT_TRUE(cell->flashBtn->Click());
    ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
    EXPECT_EQ(AdvertModel::boss_num, i);
    EXPECT_EQ(cell->vo->ftime, 0);
    EXPECT_EQ(cell->timeTxt->text, "BOSS已刷新");
  }
  cell->vo->ftime = TimerModel::NowTime() + 600;
  ASSERT_TRUE(cell->flashBtn->Click());
  EXPECT_EQ(LastToast(), "今天广告刷新次数已达上限");
  EXPECT_FALSE(AlertShows("观看广告立即刷新BOSS"));
  EXPECT_GT(cell->vo->ftime, 0);
}

TEST_F(BossListTest, BuyingSweepsSevenTimesADayTwoMinutesApart) {
  BossMapList* list = List();
  for (int32_t i = 1; i <= 7; ++i) {
    NextSecond();
    AdvertModel::play_raid_adv_cd = 0;
    ASSERT_TRUE(list->buyBtn->Click());
    ASSERT_TRUE(AlertShows("观看广告购买5次BOSS扫荡次数"));
    ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
    EXPECT_EQ(BossModel::raid_num, 5 * i);
    EXPECT_EQ(AdvertModel::boss_raid_num, i);
    EXPECT_EQ(AdvertModel::play_raid_adv_cd, 120);
    if (i == 1) {
      ASSERT_TRUE(list->buyBtn->Click());
      EXPECT_EQ(LastToast(), "请等待" + TimerModel::TimeHHMM(120) + "后再购买");
      EXPECT_EQ(BossModel::raid_num, 5);
    }
  }
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(35/35，剩余扫荡次数35，剩余扫荡购买次数(0/7))");
  AdvertModel::play_raid_adv_cd = 0;
  ASSERT_TRUE(list->buyBtn->Click());
  EXPECT_EQ(LastToast(), "今天广告购买次数已达上限");
  EXPECT_EQ(BossModel::raid_num, 35);
}

}  // namespace
