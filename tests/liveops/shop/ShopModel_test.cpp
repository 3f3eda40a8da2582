#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/adverts/AdvertModel.h"
#include "framework/core/LoginManager.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "liveops/main_screen/OpenModel.h"
#include "liveops/main_screen/UIMain.h"
#include "liveops/shop/ShopManager.h"
#include "liveops/shop/ShopModel.h"
#include "liveops/shop/ShopWindow.h"
#include "liveops/tasks/TaskGuideModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/combat/IdleFixture.h"

// The idle fixture with a small shop table: discount rows 1 (weight 10, levels 15 to 30, 999
// gems), 2 (weight 30, levels 15 to 30, 1000 gold), 3 (weight 5, level 20 only) and 4 (weight 50,
// levels 31 and up); privilege row 5 (weight 1, levels 1 to 200); row 6 of type 3.
class ShopTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    ConfigData::shopDic.Clear();
    Row(1, 1, 11, 5, 1, 999, 10, 15, 30);
    Row(2, 1, 12, 2, 2, 1000, 30, 15, 30);
    Row(3, 1, 13, 1, 1, 50, 5, 20, 20);
    Row(4, 1, 11, 9, 1, 10, 50, 31, 200);
    Row(5, 2, 11, 1, 1, 100, 1, 1, 200);
    Row(6, 3, 11, 1, 1, 0, 1, 1, 200);
    Level(15);
  }
  static void Row(int32_t id, int32_t type, int32_t gid, int32_t num, int32_t ptype, int32_t price, int32_t rand,
                  int32_t minlv, int32_t maxlv) {
    Base_shop r;
    r.id = id;
    r.type = type;
    r.gid = gid;
    r.num = num;
    r.ptype = ptype;
    r.price = price;
    r.rand = rand;
    r.minlv = minlv;
    r.maxlv = maxlv;
    ConfigData::shopDic.Add(id, std::make_shared<const Base_shop>(r));
  }
  static void Level(int32_t lv) { HeroModel::Ist().data->level = lv; }
  // Scripts a list of twelve offers, each drawn with this roll and discount.
  void Twelve(int32_t roll, int32_t dc) {
    for (int i = 0; i < ShopModel::MAX_NUM; ++i) rnd->ints.insert(rnd->ints.end(), {roll, dc});
  }
  static ShopModel& S() { return ShopModel::Ist(); }
  // The offers as "id/dc" pairs.
  static std::string Offers(const ShopVoList& list) {
    std::string out;
    for (const auto& vo : list) out += std::to_string(vo->id) + "/" + std::to_string(vo->dc) + " ";
    return out;
  }
};

TEST_F(ShopTest, TheRowsAreSortedByTypeAndAnOfferPaysItsDiscountOfThePrice) {
  ASSERT_EQ(S().mystery.size(), 4u);
  EXPECT_EQ(S().mystery[3]->id, 4);
  ASSERT_EQ(S().privilege.size(), 1u);
  EXPECT_EQ(S().privilege[0]->id, 5);
  EXPECT_EQ(ShopVo(1, 3).dcPrice, 299);
  EXPECT_EQ(ShopVo(2, 5).dcPrice, 500);
  EXPECT_EQ(ShopVo(99, 4).dcPrice, 0) << "a missing row is an empty one";
  // A price near the 32-bit limit is multiplied in 64 bits.
  Row(7, 1, 11, 1, 2, 2147483647, 1, 1, 1);
  EXPECT_EQ(ShopVo(7, 5).dcPrice, 1073741823);
}

TEST_F(ShopTest, TwelveDrawsWithReplacementTakeTheFirstRowWhoseRunningSumReachesTheRoll) {
  // Level 20: rows 1, 2 and 3 (running sums 10, 40, 45). Each offer draws its roll, then its
  // discount from 2 to 5.
  Level(20);
  rnd->ints = {0, 2, 10, 5, 11, 3, 40, 4, 41, 2, 44, 5, 0, 3};
  S().Flash_mystery();
  EXPECT_EQ(rnd->order.substr(0, 24), std::string(24, 'i'));
  ASSERT_EQ(S().mystery_goods.size(), 12u);
  EXPECT_EQ(Offers(S().mystery_goods), "1/2 1/5 2/3 2/4 3/2 3/5 1/3 1/3 1/3 1/3 1/3 1/3 ");
  EXPECT_EQ(S().mystery_goods[2]->dcPrice, 300);
  // The privilege offers draw over their own rows, discounts from 3 to 5.
  Twelve(0, 3);
  S().Flash_privilege();
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "5/3 ";
  EXPECT_EQ(Offers(S().privilege_goods), twelve);
}

TEST_F(ShopTest, TheLevelWindowDecidesTheEligibleRowsAndWeightlessRowsDrawNothing) {
  struct Case {
    int32_t level;
    int32_t roll;  // the largest roll, total - 1
    int32_t id;
  };
  // At 15 and 30 rows 1 and 2 (total 40); at 20 also row 3 (45); at 31 only row 4.
  for (const Case& c : {Case{15, 39, 2}, Case{30, 39, 2}, Case{20, 44, 3}, Case{31, 49, 4}}) {
    Level(c.level);
    rnd->ints = {c.roll, 2};
    S().Flash_mystery();
    ASSERT_EQ(S().mystery_goods.size(), 12u) << c.level;
    EXPECT_EQ(S().mystery_goods[0]->id, c.id) << c.level;
  }
  // Rows of weight 0 only: no offer, and no roll from an empty range.
  ConfigData::shopDic.Clear();
  Row(1, 1, 11, 1, 1, 10, 0, 1, 200);
  ShopModel::Ist().mystery.assign(1, ShopModel::GetBasic(1));
  const int calls = rnd->intCalls;
  S().Flash_mystery();
  EXPECT_TRUE(S().mystery_goods.empty());
  EXPECT_EQ(rnd->intCalls, calls);
  // No eligible row gives an empty list too.
  Level(0);
  S().Flash_privilege();
  EXPECT_TRUE(S().privilege_goods.empty());
  EXPECT_EQ(rnd->intCalls, calls);
}

TEST_F(ShopTest, TheAutomaticRefreshStartsAtLevel15AndRunsEveryFourHours) {
  ShopManager::Ist().Init();
  LoginManager::event_loginSuccess.Invoke();
  int updates = 0;
  ShopModel::event_update.Add([&] { ++updates; });
  Level(14);
  Seconds(2);
  EXPECT_TRUE(S().mystery_goods.empty());
  EXPECT_EQ(S().flash_time, 0);
  EXPECT_EQ(updates, 0);
  // The first refresh of a game makes its first offer free.
  Level(15);
  Twelve(15, 4);
  Twelve(0, 3);
  Seconds(1);
  ASSERT_EQ(S().mystery_goods.size(), 12u);
  EXPECT_EQ(S().mystery_goods[0]->dc, 0);
  EXPECT_EQ(S().mystery_goods[0]->dcPrice, 0);
  EXPECT_EQ(S().mystery_goods[1]->dc, 4);
  EXPECT_EQ(S().mystery_goods[1]->dcPrice, 400);
  EXPECT_EQ(S().mystery_goods[1]->id, 2);
  EXPECT_EQ(S().privilege_goods.size(), 12u);
  EXPECT_EQ(S().flash_time, T0 + ShopModel::FLASH_CD);
  EXPECT_EQ(S().mystery_red, 1);
  EXPECT_EQ(updates, 1);
  // Nothing until the refresh time; a later refresh never makes an offer free.
  S().CancelRed();
  EXPECT_EQ(updates, 2);
  S().CancelRed();
  EXPECT_EQ(updates, 2) << "an unlit dot raises nothing";
  ServerTime::time = T0 + ShopModel::FLASH_CD - 1;
  Seconds(1);
  EXPECT_EQ(S().mystery_red, 0);
  ServerTime::time = T0 + ShopModel::FLASH_CD;
  Twelve(0, 5);
  Twelve(0, 3);
  Seconds(1);
  EXPECT_EQ(S().mystery_red, 1);
  EXPECT_EQ(Offers(S().mystery_goods).substr(0, 8), "1/5 1/5 ");
  EXPECT_EQ(S().flash_time, T0 + 2 * ShopModel::FLASH_CD);
}

TEST_F(ShopTest, APurchasePaysInTheRowsCurrencyOnceAndAddsTheGoods) {
  // A daily task counting purchases, far from its target.
  Base_task task;
  task.id = 95008;
  task.type = 2;
  task.condType = static_cast<int32_t>(TASK_COND_TYPE::buy);
  task.condNum = 1000000;
  ConfigData::taskDic.Add(task.id, std::make_shared<const Base_task>(task));
  auto bought = std::make_shared<TaskVo>(task.id, 1);
  TaskModel::Ist().daily.push_back(bought);
  auto gems = std::make_shared<ShopVo>(1, 3);  // 5 of goods 11 for 299 gems
  auto gold = std::make_shared<ShopVo>(2, 2);  // 2 of goods 12 for 200 gold
  GameModel::Ist().gem = 298;
  GameModel::Ist().gold = 1000000;
  S().Buy(gems);
  EXPECT_EQ(gems->state, 0) << "short of gems, whatever the gold";
  EXPECT_EQ(GameModel::Ist().gold, 1000000);
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 0);
  GameModel::Ist().gem = 300;
  int updates = 0;
  ShopModel::event_update.Add([&] { ++updates; });
  S().Buy(gems);
  EXPECT_EQ(gems->state, 1);
  EXPECT_EQ(GameModel::Ist().gem, 1);
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 5);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(Toasted("购买成功"));
  S().Buy(gems);
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 5) << "an offer is bought once";
  EXPECT_EQ(bought->num, 2) << "the task hub counts each purchase once";
  S().Buy(gold);
  EXPECT_EQ(GameModel::Ist().gold, 999800);
  EXPECT_EQ(GoodsModel::Ist().GetNum(12), 2);
  // A row of another type, or a privilege row missing from the privilege rows, sells nothing.
  GameModel::Ist().gem = 1000;
  auto other = std::make_shared<ShopVo>(6, 2);
  S().Buy(other);
  Row(8, 2, 11, 1, 1, 10, 1, 1, 200);  // added after the model sorted its rows
  auto stray = std::make_shared<ShopVo>(8, 3);
  S().Buy(stray);
  EXPECT_EQ(other->state + stray->state, 0);
  auto privilege = std::make_shared<ShopVo>(5, 3);
  S().Buy(privilege);
  EXPECT_EQ(privilege->state, 1);
  EXPECT_EQ(GameModel::Ist().gem, 970);
  EXPECT_EQ(updates, 3);
}

class ShopWindowTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    rnd->ints = {0, 3};
    S().mystery_goods = {std::make_shared<ShopVo>(1, 3), std::make_shared<ShopVo>(2, 5)};
    S().flash_time = T0 + 3600;
    S().mystery_red = 1;
  }
  static ShopWindow* Open() {
    ShopManager::Ist().OpenShopWindow();
    return ShopManager::Ist().shopWindow;
  }
  static ShopItem* Cell(NormalShopList* list, size_t i) { return list->layout->GetChild(i)->GetComponent<ShopItem>(); }
};

TEST_F(ShopWindowTest, TheWindowListsTheOffersAndKeepsOneRefillWhileShown) {
  ShopWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(S().mystery_red, 0) << "opening puts the dot out";
  NormalShopList* list = w->normalList;
  ASSERT_EQ(list->layout->childCount(), 2u);
  EXPECT_EQ(list->numTxt->text, "剩余刷新次数(4/4)");
  list->Update();
  EXPECT_EQ(list->timeTxt->text, TimerModel::TimeShow(3600));
  for (int i = 0; i < 3; ++i) {
    w->closeBtn->onClick.Invoke();
    EXPECT_EQ(ShopModel::event_update.Count(), 0u) << i;
    Open();
    EXPECT_EQ(ShopModel::event_update.Count(), 1u) << i;
  }
  // A refresh while shown refills the cells from the pool.
  rnd->ints = {0, 2};
  S().Flash_mystery();
  ShopModel::event_update.Invoke();
  EXPECT_EQ(list->layout->childCount(), 12u);
  EXPECT_EQ(Cell(list, 11)->dcTxt->text, "2折");
}

TEST_F(ShopWindowTest, ACellShowsPricesRedWhileShortAndItsBoughtMarkOnceBought) {
  GameModel::Ist().gem = 298;
  GameModel::Ist().gold = 1000000;
  NormalShopList* list = Open()->normalList;
  ShopItem* gems = Cell(list, 0);
  EXPECT_EQ(gems->dcTxt->text, "3折");
  EXPECT_EQ(gems->numTxt->text, "5");
  EXPECT_EQ(gems->priceTxt->text, "钻石x999");
  EXPECT_EQ(gems->dcPriceTxt->text, ColorUtil::SetTextStrColor("钻石x299", COLOR_TYPE::red));
  EXPECT_EQ(Cell(list, 1)->dcPriceTxt->text, "金币x500");
  gems->OnClickBuy();
  EXPECT_EQ(S().mystery_goods[0]->state, 0);
  // The wallet event redraws the cell; bought, it shows its mark instead of its button.
  GameModel::Ist().AddGem(int64_t{1});
  EXPECT_EQ(gems->dcPriceTxt->text, "钻石x299");
  gems->OnClickBuy();
  EXPECT_EQ(S().mystery_goods[0]->state, 1);
  gems = Cell(list, 0);
  EXPECT_FALSE(gems->buyBtn->node()->activeSelf());
  EXPECT_TRUE(gems->boughtMark->activeSelf());
  EXPECT_TRUE(Cell(list, 1)->buyBtn->node()->activeSelf());
}

TEST_F(ShopWindowTest, AdvertRefreshesRedrawTheDiscountOffersFourTimesADay) {
  VipModel::Ist().on = true;  // adverts pay at once
  NormalShopList* list = Open()->normalList;
  for (int32_t n = 1; n <= 4; ++n) {
    ServerTime::time = T0 + n;  // one advert request a second
    list->OnClickRefresh();
    ASSERT_TRUE(Alert::ist && Alert::ist->node()->activeInHierarchy());
    EXPECT_EQ(Alert::ist->msg->text, "观看广告立即刷新商店");
    rnd->ints = {0, 2};
    ASSERT_TRUE(testsupport::ClickUi("topLayer/Alert/yesBtn"));
    EXPECT_EQ(AdvertModel::shop_num, n);
    EXPECT_EQ(list->numTxt->text, "剩余刷新次数(" + std::to_string(4 - n) + "/4)");
  }
  EXPECT_EQ(list->layout->childCount(), 12u);
  EXPECT_EQ(S().flash_time, T0 + 3600) << "the automatic refresh keeps its time";
  EXPECT_EQ(S().mystery_red, 0);
  ServerTime::time = T0 + 9;
  list->OnClickRefresh();
  EXPECT_TRUE(Toasted("今天广告刷新次数已用完"));
  EXPECT_EQ(AdvertModel::shop_num, 4);
}

TEST_F(ShopWindowTest, TheMainScreenButtonIsLockedBelowLevel15AndItsDotFollowsTheShop) {
  engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/UIMain", main->sceneLayer);
  ASSERT_NE(n, nullptr);
  UIMain* ui = n->GetComponent<UIMain>();
  EXPECT_TRUE(ui->shopRed->activeSelf());
  Level(14);
  ui->OnClick_Shop();
  ASSERT_TRUE(Alert::ist && Alert::ist->node()->activeInHierarchy());
  EXPECT_EQ(Alert::ist->msg->text, OpenModel::LockTip(15));
  EXPECT_EQ(ShopManager::Ist().shopWindow, nullptr);
  Alert::ist->node()->SetActive(false);
  Level(15);
  ui->OnClick_Shop();
  ASSERT_NE(ShopManager::Ist().shopWindow, nullptr);
  EXPECT_FALSE(ui->shopRed->activeSelf());
  // The task guide's shop target opens it too.
  ShopManager::Ist().shopWindow->node()->SetActive(false);
  TaskGuideModel::Guide(8, 0);
  EXPECT_TRUE(ShopManager::Ist().shopWindow->node()->activeSelf());
}
