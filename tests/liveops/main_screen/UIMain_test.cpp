/*
 * Drives the main screen through the shared models and reads back what it shows. The fixture loads
 * the UI/UIMain template into the scene layer before each test; a test then changes models such as
 * GameModel, HeroModel, StatusModel or VipModel, raises their events or runs timer ticks, and
 * compares texts, dots and windows. Several tests switch the screen's node off and on, because it
 * subscribes when shown and unsubscribes when hidden. Seconds runs the ticks without moving the
 * clock, so a test that needs a later time writes ServerTime::time first.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/idle/DailyWindow.h"
#include "combat/idle/GuajiManager.h"
#include "combat/idle/OfflineWindow.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/InventoryManager.h"
#include "framework/economy/InventoryPanel.h"
#include "framework/ui/NumContainer.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/Progress.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/BuffManager.h"
#include "growth/hero/BuffWindow.h"
#include "growth/hero/ReinModel.h"
#include "growth/hero/StatusModel.h"
#include "liveops/activity/PlanManager.h"
#include "liveops/activity/SignManager.h"
#include "liveops/activity/SignModel.h"
#include "liveops/activity/SignWindow.h"
#include "liveops/draws/BoxModel.h"
#include "liveops/main_screen/SettingManager.h"
#include "liveops/main_screen/SettingWindow.h"
#include "liveops/main_screen/UIMain.h"
#include "liveops/shop/ShopModel.h"
#include "liveops/vip/VipManager.h"
#include "liveops/vip/VipModel.h"
#include "liveops/vip/VipPanel.h"
#include "tests/combat/IdleFixture.h"

class MainScreenTest : public IdleTest {
 protected:
  // The base SetUp must run first because it provides main, whose sceneLayer receives the screen.
  // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use ui without
  // a null check.
  void SetUp() override {
    IdleTest::SetUp();
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/UIMain", main->sceneLayer);
    ASSERT_NE(n, nullptr);
    ui = n->GetComponent<UIMain>();
    ASSERT_NE(ui, nullptr);
  }
  // The digits the power display shows, most significant first.
  std::string PowerDigits() const {
    std::string out;
    const auto& pics = ui->powerShow->picList;
    // Starting at extLen passes over the entries in front of the digits, and the first inactive
    // picture ends the number, so pictures left behind it are not read.
    for (size_t i = static_cast<size_t>(ui->powerShow->extLen); i < pics.size(); ++i) {
      if (!pics[i]->node()->activeSelf()) break;
      // The digit is the sprite name after the last slash: a path ending in /7 adds 7. Without a
      // slash rfind gives npos, and npos + 1 wraps to 0, which takes the whole name.
      out += pics[i]->sprite.substr(pics[i]->sprite.rfind('/') + 1);
    }
    return out;
  }
  std::string ExpCaption() const { return ui->expBar->numTxt->text; }
  static std::shared_ptr<MixVo> Goods(int32_t id, int64_t n) {
    return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, n));
  }
  UIMain* ui = nullptr;
};

TEST_F(MainScreenTest, WalletLevelAndPowerFollowTheirEventsWhileShown) {
  GameModel::Ist().AddGold(int64_t{123456});
  GameModel::Ist().AddGem(int64_t{100});
  EXPECT_EQ(ui->goldTxt->text, NumberUtil::Wan(123456));
  EXPECT_EQ(ui->gemTxt->text, "100");
  auto& hero = HeroModel::Ist().data;
  // hero is a reference to the model's own pointer, so this swaps the model's hero, and
  // hero->power below reads the new one. The assignment raises no event; UpdateHero has to follow
  // before the texts are compared.
  hero = std::make_shared<HeroVo>(57);
  HeroModel::Ist().UpdateHero();
  EXPECT_EQ(ui->lvTxt->text, "57");
  EXPECT_EQ(PowerDigits(), std::to_string(hero->power));
  // The level is written straight into the model, so the hero event is raised again by hand. The
  // caption then joins both models: rein level 1 and hero level 57.
  ReinModel::Ist().data->level = 1;
  HeroModel::Ist().UpdateHero();
  EXPECT_EQ(ui->lvTxt->text, "1转57级");
  // Hidden, it no longer follows; shown again, it catches up.
  ui->node()->SetActive(false);
  GameModel::Ist().AddGem(int64_t{5});
  EXPECT_EQ(ui->gemTxt->text, "100");
  ui->node()->SetActive(true);
  EXPECT_EQ(ui->gemTxt->text, "105");
}

TEST_F(MainScreenTest, ExperienceBarShowsOneDecimalAndMaxAtTheTopLevel) {
  auto& hero = HeroModel::Ist().data;
  // 1234 of 10000 is 12.34%: the caption cuts it to 12.3%, while the mask keeps the full fraction
  // 0.1234.
  hero->exp = 1234;
  hero->exp_lim = 10000;
  ui->UpdateExpBar();
  EXPECT_EQ(ExpCaption(), "12.3%");
  EXPECT_FLOAT_EQ(ui->expBar->mask->fillAmount, 0.1234f);
  hero->level = 200;
  ui->UpdateExpBar();
  EXPECT_EQ(ExpCaption(), "MAX");
  hero->level = 50;
  // A limit of 0 reads MAX even at level 50, so no ratio over zero reaches the caption.
  hero->exp_lim = 0;
  ui->UpdateExpBar();
  EXPECT_EQ(ExpCaption(), "MAX");
}

TEST_F(MainScreenTest, TheBoostCountdownRunsEverySecond) {
  EXPECT_EQ(ui->buffTxt1->text, "00:00");
  // The clock stays at T0 during the tick, so the full 125 seconds are left. At T0 + 200 the end
  // is 75 seconds past, and the caption stops at 00:00 instead of going negative.
  StatusModel::exp_rate_time = T0 + 125;
  Seconds(1);
  EXPECT_EQ(ui->buffTxt1->text, TimerModel::TimeShort(125));
  ServerTime::time = T0 + 200;
  Seconds(1);
  EXPECT_EQ(ui->buffTxt1->text, "00:00");
}

TEST_F(MainScreenTest, TheIdleTickRaisesTheShownGoldAndFillsALootCellWhichTheClaimEmpties) {
  GameModel::GameState = GAME_STATE::in_game;
  rnd->ints = {3000, 2};
  G().Init();
  Seconds(5);
  EXPECT_EQ(ui->goldTxt->text, "150");
  ASSERT_EQ(ui->cellList.size(), 1u);
  EXPECT_TRUE(ui->cellList.list()[0]->node()->activeSelf());
  DropModel::Ist().AddDrop({Goods(12, 4)});
  EXPECT_EQ(ui->cellList.size(), 2u);
  ASSERT_TRUE(ui->claimBtn->Click());
  EXPECT_TRUE(DropModel::Ist().list.empty());
  // One claim pays both drops: the 4 of goods 12 added above and 2 of goods 13, which this test
  // never adds itself.
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(13), 2);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(12), 4);
  for (auto* cell : ui->cellList.list()) EXPECT_FALSE(cell->node()->activeSelf());
  // A second claim finds nothing to pay.
  ASSERT_TRUE(ui->claimBtn->Click());
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(12), 4);
}

TEST_F(MainScreenTest, ButtonsOpenTheBagOnItsGoodsTabAndTheIdleWindows) {
  ASSERT_TRUE(ui->bagBtn->Click());
  // The manager's pointer is asserted before it is used on the next line; activeInHierarchy also
  // requires the window's parents to be active.
  ASSERT_NE(InventoryManager::Ist().inventoryPanel, nullptr);
  EXPECT_TRUE(InventoryManager::Ist().inventoryPanel->node()->activeInHierarchy());
  ASSERT_TRUE(ui->offlineBtn->Click());
  ASSERT_NE(GuajiManager::Ist().offlineWindow, nullptr);
  EXPECT_TRUE(GuajiManager::Ist().offlineWindow->node()->activeInHierarchy());
  ASSERT_TRUE(ui->dailyBtn->Click());
  ASSERT_NE(GuajiManager::Ist().dailyWindow, nullptr);
  EXPECT_TRUE(GuajiManager::Ist().dailyWindow->node()->activeInHierarchy());
}

TEST_F(MainScreenTest, TheBoostButtonOpensTheBoostWindowAndTheCountdownRunsFromTheModelWhileShown) {
  StatusModel::Ist().Set_exp_rate(StatusModel::ADV_EXP_TIME);
  Seconds(1);
  EXPECT_EQ(ui->buffTxt1->text, "4:0");
  ASSERT_TRUE(ui->buffBtn->Click());
  ASSERT_NE(BuffManager::Ist().buffWindow, nullptr);
  EXPECT_TRUE(BuffManager::Ist().buffWindow->node()->activeInHierarchy());
  // Hiding the screen takes its countdown off the timer, and only that.
  auto timer = TimerModel::Ist().Timer(1000);
  // Counted after the boost window is open, so whatever that window subscribes is in both counts
  // and the difference belongs to the screen alone.
  const size_t shown = timer->Event_Time.Count();
  ui->node()->SetActive(false);
  EXPECT_EQ(timer->Event_Time.Count(), shown - 1);
  // The boost runs out while the screen is hidden. The old 4:0 shows that the tick no longer
  // reaches it, and the 00:00 after showing it comes without another tick.
  ServerTime::time = T0 + 14401;
  Seconds(1);
  EXPECT_EQ(ui->buffTxt1->text, "4:0");
  ui->node()->SetActive(true);
  EXPECT_EQ(timer->Event_Time.Count(), shown);
  EXPECT_EQ(ui->buffTxt1->text, "00:00");
}

TEST_F(MainScreenTest, TheVipTextFollowsTheLevelAndTheLiveOpsButtonsOpenTheirWindows) {
  EXPECT_EQ(ui->vipTxt->text, "0");
  Base_vip_benefits row;
  row.level = 3;
  row.rmb = 100;
  // The row must be in the table before SetVipLevel looks for a level. Having exactly the row's
  // 100 rmb is enough to reach level 3.
  ConfigData::vipBenefitsDic.Add(3, std::make_shared<const Base_vip_benefits>(row));
  VipModel::Ist().rmb = 100;
  VipModel::Ist().SetVipLevel();
  EXPECT_EQ(ui->vipTxt->text, "3");
  // The handlers are called directly from here on, without going through their buttons.
  ui->OnClick_Vip();
  ASSERT_NE(VipManager::Ist().vipPanel, nullptr);
  EXPECT_TRUE(VipManager::Ist().vipPanel->rechargeView->node()->activeInHierarchy());
  ui->OnClick_Sign();
  ASSERT_NE(SignManager::Ist().signWindow, nullptr);
  EXPECT_TRUE(SignManager::Ist().signWindow->node()->activeInHierarchy());
  ui->OnClick_Invest();
  ASSERT_NE(PlanManager::Ist().investWindow, nullptr);
  ui->OnClick_FreeAdv();
  ASSERT_NE(FreeAdv::ist, nullptr);
  EXPECT_TRUE(FreeAdv::ist->node()->activeInHierarchy());
}

TEST_F(MainScreenTest, TheHeroSignAndVipDotsLightAndClearWithTheirFeatures) {
  // Equipment: a better bag item for a slot lights the hero's dot; worn, it clears it.
  EXPECT_FALSE(ui->heroRed->activeSelf());
  Base_equip swordRow;
  swordRow.typeid_ = 110001;
  swordRow.type = 1;
  swordRow.level = 1;
  ConfigData::equipDic.Add(110001, std::make_shared<const Base_equip>(swordRow));
  auto sword = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  sword->bp = 100;
  EquipModel::Ist().SetData(sword);
  EXPECT_TRUE(ui->heroRed->activeSelf());
  // Writing pos announces nothing, so SetData is called again, now in its list form, to make the
  // dot follow.
  sword->pos = static_cast<int32_t>(EQUIP_POS::use);
  EquipModel::Ist().SetData(EquipVoList{sword});
  EXPECT_FALSE(ui->heroRed->activeSelf());

  // Sign-in: lit until today's claim.
  EXPECT_TRUE(ui->signRed->activeSelf());
  SignModel::reward = 1;
  SignModel::event_update.Invoke();
  EXPECT_FALSE(ui->signRed->activeSelf());

  // VIP: an active exchange whose free time has come; the wallet event refreshes it too.
  auto row = std::make_shared<VipRechargeVo>(1);
  row->isActive = 1;
  // The free time starts at ts itself: the dot is dark at T0 and lit at exactly T0 + 10. No VIP
  // event is raised in between; AddGold alone triggers the redraw.
  row->ts = T0 + 10;
  VipModel::Ist().recharges = {row};
  VipModel::event_updateList.Invoke();
  EXPECT_FALSE(ui->vipRed->activeSelf()) << "not free for ten seconds more";
  ServerTime::time = T0 + 10;
  GameModel::Ist().AddGold(int64_t{1});
  EXPECT_TRUE(ui->vipRed->activeSelf());
  // An inactive exchange keeps the dot dark although its time has come.
  row->isActive = 0;
  VipModel::event_updateList.Invoke();
  EXPECT_FALSE(ui->vipRed->activeSelf());

  // Hidden, the dots stand; shown again they catch up. The box, task and boost dots keep the
  // template's state whatever happens.
  ui->node()->SetActive(false);
  SignModel::reward = 0;
  SignModel::event_update.Invoke();
  EXPECT_FALSE(ui->signRed->activeSelf());
  ui->node()->SetActive(true);
  EXPECT_TRUE(ui->signRed->activeSelf());
  for (engine::Node* dot : {ui->boxRed, ui->taskRed, ui->buffRed}) EXPECT_FALSE(dot->activeSelf());
}

TEST_F(MainScreenTest, ElevenShowHideCyclesLeaveOneSubscriptionOfEachKind) {
  auto timer = TimerModel::Ist().Timer(1000);
  // Reads the live subscriber counts in a fixed order, so two snapshots can be compared entry by
  // entry.
  auto counts = [&] {
    return std::vector<size_t>{
        GameModel::event_update.Count(),      HeroModel::event_update.Count(), VipModel::event_update.Count(),
        VipModel::event_updateList.Count(),   SignModel::event_update.Count(), ShopModel::event_update.Count(),
        BoxModel::event_update.Count(),       HeroModel::event_AddExp.Count(), DropModel::event_updateList.Count(),
        EquipModel::event_updateList.Count(), timer->Event_Time.Count()};
  };
  // The baseline is taken with the screen hidden, because other subscribers may share these
  // events. A subscription missed on each hide would leave its count 11 above the baseline after
  // the loop.
  ui->node()->SetActive(false);
  const std::vector<size_t> hidden = counts();
  for (int i = 0; i < 11; ++i) {
    ui->node()->SetActive(true);
    ui->node()->SetActive(false);
  }
  EXPECT_EQ(counts(), hidden);
  ui->node()->SetActive(true);
  std::vector<size_t> shown = hidden;
  // Shown, the screen adds exactly one subscriber to each event; a double subscription would give
  // two.
  for (auto& n : shown) ++n;
  EXPECT_EQ(counts(), shown);
}

TEST_F(MainScreenTest, TheSettingsButtonOpensTheSettingsWindowOnce) {
  ASSERT_TRUE(ui->settingBtn->Click());
  // The pointer is held across closing: the close button hides the window, and the second press
  // must show the same object.
  SettingWindow* w = SettingManager::Ist().settingWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->node()->activeInHierarchy());
  EXPECT_EQ(w->node()->parent(), main->winLayer);
  ASSERT_TRUE(w->closeBtn->Click());
  EXPECT_FALSE(w->node()->activeInHierarchy());
  ASSERT_TRUE(ui->settingBtn->Click());
  EXPECT_EQ(SettingManager::Ist().settingWindow, w) << "kept, not made again";
  EXPECT_TRUE(w->node()->activeInHierarchy());
  // The welcome activity's button takes a press.
  EXPECT_TRUE(ui->activityBtn->Click());
}
