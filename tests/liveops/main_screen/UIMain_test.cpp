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
#include "growth/hero/BuffManager.h"
#include "growth/hero/BuffWindow.h"
#include "growth/hero/ReinModel.h"
#include "growth/hero/StatusModel.h"
#include "liveops/activity/PlanManager.h"
#include "liveops/activity/SignManager.h"
#include "liveops/activity/SignWindow.h"
#include "liveops/main_screen/UIMain.h"
#include "liveops/vip/VipManager.h"
#include "liveops/vip/VipModel.h"
#include "liveops/vip/VipPanel.h"
#include "tests/combat/IdleFixture.h"

class MainScreenTest : public IdleTest {
 protected:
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
    for (size_t i = static_cast<size_t>(ui->powerShow->extLen); i < pics.size(); ++i) {
      if (!pics[i]->node()->activeSelf()) break;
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
  hero = std::make_shared<HeroVo>(57);
  HeroModel::Ist().UpdateHero();
  EXPECT_EQ(ui->lvTxt->text, "57");
  EXPECT_EQ(PowerDigits(), std::to_string(hero->power));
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
  hero->exp = 1234;
  hero->exp_lim = 10000;
  ui->UpdateExpBar();
  EXPECT_EQ(ExpCaption(), "12.3%");
  EXPECT_FLOAT_EQ(ui->expBar->mask->fillAmount, 0.1234f);
  hero->level = 200;
  ui->UpdateExpBar();
  EXPECT_EQ(ExpCaption(), "MAX");
  hero->level = 50;
  hero->exp_lim = 0;
  ui->UpdateExpBar();
  EXPECT_EQ(ExpCaption(), "MAX");
}

TEST_F(MainScreenTest, TheBoostCountdownRunsEverySecond) {
  EXPECT_EQ(ui->buffTxt1->text, "00:00");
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
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(13), 2);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(12), 4);
  for (auto* cell : ui->cellList.list()) EXPECT_FALSE(cell->node()->activeSelf());
  // A second claim finds nothing to pay.
  ASSERT_TRUE(ui->claimBtn->Click());
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(12), 4);
}

TEST_F(MainScreenTest, ButtonsOpenTheBagOnItsGoodsTabAndTheIdleWindows) {
  ASSERT_TRUE(ui->bagBtn->Click());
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
  const size_t shown = timer->Event_Time.Count();
  ui->node()->SetActive(false);
  EXPECT_EQ(timer->Event_Time.Count(), shown - 1);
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
  ConfigData::vipBenefitsDic.Add(3, std::make_shared<const Base_vip_benefits>(row));
  VipModel::Ist().rmb = 100;
  VipModel::Ist().SetVipLevel();
  EXPECT_EQ(ui->vipTxt->text, "3");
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
