// The VIP boss maps in the VIP panel: the list and its counter line, the entry rules of a cell
// and attempts bought by advert.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/stages/MapModel.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/ui/MessageModel.h"
#include "liveops/vip/VipManager.h"
#include "liveops/vip/VipMapList.h"
#include "liveops/vip/VipPanel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/liveops/vip/VipFixture.h"

namespace {

// Three VIP maps (VIP 1, 2 and 5) and a field boss map among them; a map row's level is also the
// hero level that unlocks it, so the level 1 hero has only the first; an attempt bought by
// advert pays at once.
class VipMapTest : public VipTest {
 protected:
  void SetUp() override {
    VipTest::SetUp();
    combattest::AddMap(911, 9, 1, {9001}, 9001);
    combattest::AddMap(301, 3, 1, {3001}, 3001, 600);
    combattest::AddMap(912, 9, 2, {9002}, 9002);
    combattest::AddMap(915, 9, 5, {9005}, 9005);
    MapModel& maps = MapModel::Ist();
    maps.list.clear();
    for (int32_t id : {STAGE, 911, 301, 912, 915}) maps.list.push_back(std::make_shared<MapVo>(id));
    maps.UpdateMapActive(false);
    MapModel::event_updateList.Invoke();
    V().on = true;
    V().boss_num = VipModel::MAX_BOSS_NUM;
    AdvertModel::vip_boss_num = 0;
    MessageModel::Event_SystemMessage.Add([this](const std::string& m) { system.push_back(m); });
    MessageModel::msgList.clear();
  }
  VipMapList* List() {
    VipManager::Ist().OpenVipPanel(2);
    VipPanel* panel = VipManager::Ist().vipPanel;
    return panel ? panel->taskView->GetComponentInChildren<VipMapList>(true) : nullptr;
  }
  static std::vector<VipMapItem*> Cells(VipMapList* list) {
    std::vector<VipMapItem*> out;
    for (VipMapItem* c : list->cellList.list())
      if (!c->IsHide()) out.push_back(c);
    return out;
  }
  // The VIP level of the fixture's tables: 0, 1 from 6 points, 2 from 30.
  void VipLevel(int32_t rmb) {
    V().rmb = rmb;
    V().SetVipLevel();
  }
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  static int32_t CurrentMap() { return MapModel::Ist().currentVo ? MapModel::Ist().currentVo->id : 0; }

  std::vector<std::string> system;
};

TEST_F(VipMapTest, ListsEveryVipMapInTableOrderWithTheCounterLine) {
  VipMapList* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->node()->activeInHierarchy());
  const std::vector<VipMapItem*> cells = Cells(list);
  ASSERT_EQ(cells.size(), 3u) << "VIP maps only, the locked one too";
  EXPECT_EQ(cells[0]->vo->id, 911);
  EXPECT_EQ(cells[1]->nameTxt->text, "地图912");
  EXPECT_EQ(cells[1]->levelTxt->text, "VIP2");
  EXPECT_EQ(cells[0]->timeTxt->text, "BOSS已刷新");
  EXPECT_EQ(cells[2]->vo->isActive, 0);
  EXPECT_EQ(cells[2]->timeTxt->text, "") << "a locked map shows no time";
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(6/6，剩余广告次数(4/4))");
  // The time button changes nothing on a VIP map but the time line.
  ASSERT_TRUE(cells[0]->flashBtn->Click());
  EXPECT_EQ(cells[0]->vo->ftime, 0);
  EXPECT_EQ(cells[0]->timeTxt->text, "BOSS已刷新");
  // A kill refreshes the line; so does any advert starting.
  V().KillBoss();
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(5/6，剩余广告次数(4/4))");
  AdvertModel::vip_boss_num = 1;
  AdvertModel::Ist().Event_PlayAdvert.Invoke(AdPlayType::CSJ_RewardAd);
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(5/6，剩余广告次数(3/4))");
}

TEST_F(VipMapTest, TheEntryRules) {
  struct Case {
    const char* what;
    int32_t bossNum, rmb, map;
    std::string toast, alert;
    bool enters;
  };
  const Case cases[] = {
      {"no attempt left, whatever the VIP level", 0, 30, 911, "挑战次数不足", "", false},
      {"below zero after kills", -2, 30, 911, "挑战次数不足", "", false},
      {"VIP level below the map's", 3, 6, 912, "", "请提升特权等级到VIP2以上！", false},
      {"VIP level exactly the map's", 1, 6, 911, "", "", true},
      {"the map model refuses a map the hero's level has not reached", 3, 30, 912, "等级不足", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapModel::Ist().currentVo = nullptr;
    V().boss_num = c.bossNum;
    VipLevel(c.rmb);
    VipMapList* list = List();
    ASSERT_NE(list, nullptr);
    VipMapItem* cell = nullptr;
    for (VipMapItem* cl : Cells(list))
      if (cl->vo->id == c.map) cell = cl;
    ASSERT_NE(cell, nullptr);
    MessageModel::msgList.clear();
    system.clear();
    ASSERT_TRUE(cell->cellBtn->Click());
    EXPECT_EQ(LastToast(), c.toast);
    EXPECT_EQ(AlertShows(c.alert), !c.alert.empty());
    EXPECT_EQ(CurrentMap(), c.enters ? c.map : 0);
    // Only an entry is announced.
    EXPECT_EQ(system,
              c.enters ? std::vector<std::string>{"挑战地图" + std::to_string(c.map)} : std::vector<std::string>{});
    EXPECT_EQ(V().boss_num, c.bossNum) << "entering uses no attempt; a kill does";
    if (Alert::ist) Alert::ist->node()->SetActive(false);
  }
}

TEST_F(VipMapTest, PressingTheMapAlreadyFoughtOnAnnouncesNothing) {
  VipLevel(30);
  VipMapItem* cell = Cells(List())[0];
  ASSERT_TRUE(cell->cellBtn->Click());
  ASSERT_EQ(CurrentMap(), 911);
  ASSERT_EQ(system.size(), 1u);
  ASSERT_TRUE(cell->cellBtn->Click());
  EXPECT_EQ(system.size(), 1u);
}

TEST_F(VipMapTest, AttemptsBoughtByAdvertFourADay) {
  VipMapList* list = List();
  V().boss_num = 0;
  // Declined, nothing changes.
  ASSERT_TRUE(list->buyBtn->Click());
  ASSERT_TRUE(AlertShows("观看广告购买VIP首领次数"));
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/noBtn"));
  EXPECT_EQ(AdvertModel::vip_boss_num, 0);
  EXPECT_EQ(V().boss_num, 0);
  // The fourth of the day at three bought is still sold.
  AdvertModel::vip_boss_num = 3;
  ASSERT_TRUE(list->buyBtn->Click());
  ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
  EXPECT_EQ(AdvertModel::vip_boss_num, 4);
  EXPECT_EQ(V().boss_num, 1);
  EXPECT_EQ(list->numTxt->text, "剩余首领次数(1/6，剩余广告次数(0/4))");
  // The fifth is refused before any advert is offered.
  ASSERT_TRUE(list->buyBtn->Click());
  EXPECT_EQ(LastToast(), "今天广告购买次数已达上限");
  EXPECT_FALSE(AlertShows("观看广告购买VIP首领次数"));
  EXPECT_EQ(V().boss_num, 1);
  EXPECT_EQ(AdvertModel::vip_boss_num, 4);
  // The bought attempt lets the player in.
  VipLevel(30);
  ASSERT_TRUE(Cells(list)[0]->cellBtn->Click());
  EXPECT_EQ(CurrentMap(), 911);
}

}  // namespace
