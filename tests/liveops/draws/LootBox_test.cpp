// Loot boxes: the weighted draw and its pools, the pity rule of a batch, the ten-draw's price
// and free cooldown, the tick of gold chests and today's counter, the loot-box window and the
// main screen's button.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/ConfigManager.h"
#include "engine/Settings.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/MixItem.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "liveops/draws/BoxManager.h"
#include "liveops/draws/BoxModel.h"
#include "liveops/draws/LootBoxWindow.h"
#include "liveops/main_screen/OpenModel.h"
#include "liveops/main_screen/UIMain.h"
#include "liveops/tasks/TaskGuideModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/tasks/TaskVo.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "tests/combat/IdleFixture.h"

namespace {

constexpr int32_t ORE = 11;
constexpr int32_t GEM_STONE = 14;
constexpr int32_t RARE_GOODS = 20;
constexpr int32_t SWORD = 110011;  // an equipment row of level 11

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Scripted draws that also record the range each draw was asked for.
class RecordingRandom : public testsupport::ScriptedRandom {
 public:
  Ranges asked;
  int32_t Range(int32_t lo, int32_t hi) override {
    asked.emplace_back(lo, hi);
    return ScriptedRandom::Range(lo, hi);
  }
};

Base_box Row(int32_t index, int32_t type, int32_t pro, int32_t mid, int32_t num, int32_t prc = 0, int32_t min = 1,
             int32_t max = 200) {
  Base_box r;
  r.index = index;
  r.type = type;
  r.pro = pro;
  r.mid = mid;
  r.num = num;
  r.prc = prc;
  r.min = min;
  r.max = max;
  return r;
}

// The idle fixture in play at hero level 15, saving into its folder, with a box table of the
// test's own and three equipment rows (levels 1, 11 and 15).
class LootBoxTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    engine::Settings::Set("save.randCode", "Bx7qR2pLx9Tm4WcZ");
    ConfigManager::servercode = "default";
    GameModel::GameState = GAME_STATE::in_game;
    HeroModel::Ist().data = std::make_shared<HeroVo>(15);
    ConfigData::equipDic.Clear();
    Equip(110001, 1);
    Equip(SWORD, 11);
    Equip(120015, 15);
    GoodsModel::Ist().SetData(GoodsVoList{});
    EquipModel::Ist().SetData(std::vector<std::shared_ptr<EquipVo>>{});
    MessageModel::msgList.clear();
    token = BoxModel::event_update.Add([this] { ++updates; });
  }
  void TearDown() override {
    BoxModel::event_update.Remove(token);
    GameModel::GameState = GAME_STATE::no_game;
    engine::Random::SetSource(nullptr);
  }
  static void Equip(int32_t typeId, int32_t level) {
    Base_equip r;
    r.typeid_ = typeId;
    r.type = 1;
    r.level = level;
    r.atk = 10 * level;
    ConfigData::equipDic.Add(typeId, std::make_shared<const Base_equip>(r));
  }
  static void Table(const std::vector<Base_box>& rows) {
    ConfigData::boxDic.Clear();
    for (const Base_box& r : rows) ConfigData::boxDic.Add(r.index, std::make_shared<const Base_box>(r));
    BoxModel::Ist().Init();
  }
  static RecordingRandom& Script(std::deque<int32_t> ints) {
    auto src = std::make_unique<RecordingRandom>();
    RecordingRandom& r = *src;
    r.ints = std::move(ints);
    engine::Random::SetSource(std::move(src));
    return r;
  }
  // The goods ids of a list, 0 for an equipment entry.
  static std::vector<int32_t> Ids(const MixList& list) {
    std::vector<int32_t> out;
    for (const auto& e : list) out.push_back(e->gvo ? e->gvo->id : 0);
    return out;
  }
  static bool PopupShows(const std::string& title) {
    return Reward::ist && Reward::ist->node()->activeSelf() && Reward::ist->msg->text == title;
  }
  static bool AlertShows(const std::string& text) {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() && Alert::ist->msg->text == text;
  }

  int updates = 0;
  EventToken token = 0;
};

TEST_F(LootBoxTest, TheFirstRowWhoseRunningSumReachesTheRollIsDrawn) {
  struct Case {
    std::vector<int32_t> weights;
    int32_t r;
    int32_t goods;  // the goods id of the drawn row: 1 + its position
  };
  const Case cases[] = {
      {{3, 5, 2}, 0, 1}, {{3, 5, 2}, 3, 1}, {{3, 5, 2}, 4, 2},
      {{3, 5, 2}, 8, 2}, {{3, 5, 2}, 9, 3}, {{0, 5, 2}, 0, 1},  // a first row of weight 0 is drawn by a roll of 0
      {{0, 5, 2}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.weights[0]) + " r=" + std::to_string(c.r));
    std::vector<Base_box> rows;
    for (size_t i = 0; i < c.weights.size(); ++i)
      rows.push_back(Row(static_cast<int32_t>(i + 1), 2, c.weights[i], static_cast<int32_t>(i + 1), 1));
    Table(rows);
    RecordingRandom& rnd = Script({c.r});
    const auto vo = BoxModel::Ist().PrizeGoods(PrizeType::normal);
    ASSERT_TRUE(vo && vo->gvo);
    EXPECT_EQ(vo->gvo->id, c.goods);
    const int32_t total = c.weights[0] + c.weights[1] + c.weights[2];
    EXPECT_EQ(rnd.asked, (Ranges{{0, total}}));
  }
  // Weights of 0 alone are never drawn from an empty range: the first row comes without a roll.
  Table({Row(1, 2, 0, 1, 1), Row(2, 2, 0, 2, 1)});
  RecordingRandom& rnd = Script({});
  const auto vo = BoxModel::Ist().PrizeGoods(PrizeType::normal);
  ASSERT_TRUE(vo && vo->gvo);
  EXPECT_EQ(vo->gvo->id, 1);
  EXPECT_EQ(rnd.intCalls, 0);
}

TEST_F(LootBoxTest, APoolHoldsTheRowsOfTheHerosLevelAndTheRareRowsOnlyUntilOneIsDrawn) {
  // Hero level 15: rows for 1..14 and 16..30 are out, 15..15 and 1..15 are in.
  Table({Row(1, 2, 10, ORE, 1, 0, 1, 14), Row(2, 2, 10, GEM_STONE, 1, 0, 15, 15), Row(3, 2, 10, 13, 1, 0, 16, 30),
         Row(4, 2, 30, RARE_GOODS, 1, 1, 1, 15), Row(5, 2, 40, 22, 1, -1)});
  BoxModel& m = BoxModel::Ist();
  RecordingRandom& rnd = Script({0, 0, 0});
  m.prcNum = 0;
  m.PrizeGoods(PrizeType::normal);  // rows 2, 4 and 5
  m.prcNum = 1;
  m.PrizeGoods(PrizeType::normal);  // rows 2 and 5: the rare row is out once one was drawn
  m.PrizeGoods(PrizeType::prc);  // rows 4 and 5: every row whose prc is not 0
  EXPECT_EQ(rnd.asked, (Ranges{{0, 80}, {0, 50}, {0, 70}}));
  // A drawn rare row counts; a row below 1 does not.
  Script({9});
  m.prcNum = 0;
  EXPECT_EQ(m.PrizeGoods(PrizeType::prc)->gvo->id, RARE_GOODS);
  EXPECT_EQ(m.prcNum, 1);
  Script({69});
  EXPECT_EQ(m.PrizeGoods(PrizeType::prc)->gvo->id, 22);
  EXPECT_EQ(m.prcNum, 1);
  // No row of the level: nothing, and no roll.
  HeroModel::Ist().data = std::make_shared<HeroVo>(201);
  RecordingRandom& none = Script({});
  EXPECT_EQ(m.PrizeGoods(PrizeType::normal), nullptr);
  EXPECT_EQ(none.intCalls, 0);
}

TEST_F(LootBoxTest, TheTenthDrawIsRareWhenTheFirstNineHeldNoRareRow) {
  Table({Row(1, 2, 90, ORE, 5), Row(2, 2, 10, RARE_GOODS, 1, 1)});
  BoxModel& m = BoxModel::Ist();
  // Nine ordinary rolls, then the tenth from the rare pool alone.
  RecordingRandom& rnd = Script({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  MixList list = m.OpenPrizeBoxAddGoods(10);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{ORE, ORE, ORE, ORE, ORE, ORE, ORE, ORE, ORE, RARE_GOODS}));
  ASSERT_EQ(rnd.asked.size(), 10u);
  EXPECT_EQ(rnd.asked[8], (std::pair<int32_t, int32_t>{0, 100}));
  EXPECT_EQ(rnd.asked[9], (std::pair<int32_t, int32_t>{0, 10}));
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 45);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(RARE_GOODS), 1);

  // A rare row among the first nine: the rest are drawn from the table without it, the tenth too.
  RecordingRandom& rnd2 = Script({0, 0, 99, 0, 0, 0, 0, 0, 0, 0});
  list = m.OpenPrizeBoxAddGoods(10);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{ORE, ORE, RARE_GOODS, ORE, ORE, ORE, ORE, ORE, ORE, ORE}));
  EXPECT_EQ(rnd2.asked[3], (std::pair<int32_t, int32_t>{0, 90}));
  EXPECT_EQ(rnd2.asked[9], (std::pair<int32_t, int32_t>{0, 90}));

  // Without a rare row the tenth falls back to the normal pool; twelve draws have one rare try.
  Table({Row(1, 2, 90, ORE, 5)});
  EXPECT_EQ(m.OpenPrizeBoxAddGoods(12).size(), 12u);
  // A table without a row of the level gives an empty batch.
  Table({Row(1, 2, 90, ORE, 5, 0, 100, 200)});
  EXPECT_TRUE(m.OpenPrizeBoxAddGoods(10).empty());
}

TEST_F(LootBoxTest, RowsBecomeEquipmentGoodsOrAPurpleItemNearTheHerosLevel) {
  Table({});
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(3));
  const auto item = BoxModel::BoxToVo(Row(1, 1, 1, SWORD, 4));
  ASSERT_TRUE(item && item->evo);
  EXPECT_EQ(item->evo->typeid_, SWORD);
  EXPECT_EQ(item->evo->color, 4);
  EXPECT_EQ(item->evo->pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_GT(item->evo->power, 0);
  const auto goods = BoxModel::BoxToVo(Row(1, 2, 1, ORE, 120));
  ASSERT_TRUE(goods && goods->gvo);
  EXPECT_EQ(goods->gvo->num, 120);
  EXPECT_EQ(BoxModel::BoxToVo(Row(1, 2, 1, GoodsModel::GOLD_ID, -5)), nullptr);
  // Any other type: level 15 takes rows of levels 6..15 (11 and 15), never level 1.
  for (int i = 0; i < 40; ++i) {
    const auto any = BoxModel::BoxToVo(Row(1, 3, 1, 0, 3));
    ASSERT_TRUE(any && any->evo);
    EXPECT_NE(any->evo->typeid_, 110001);
    EXPECT_EQ(any->evo->color, 3);
  }
  EXPECT_EQ(BoxModel::NormalEquip(10, 3)->evo->typeid_, 110001) << "level 1 lies in (0, 10]";
  EXPECT_EQ(BoxModel::NormalEquip(25, 3), nullptr) << "no row in (15, 25]";
}

TEST_F(LootBoxTest, TheTenDrawIsFreeFromItsTimeOnAndOtherwiseCostsAThousandGems) {
  Table({Row(1, 2, 100, ORE, 1)});
  BoxModel& m = BoxModel::Ist();
  struct Case {
    int32_t offset;  // now - box10_cd
    int64_t gems;
    bool drawn;
    int64_t gemsAfter;
  };
  const Case cases[] = {
      {-1, 1000, true, 0},
      {0, 1000, true, 1000},
      {1, 0, true, 0},
      {-1, 999, false, 999},  // short: "钻石不足", nothing counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const int32_t cd = T0 + 100;
    BoxModel::box10_cd = cd;
    BoxModel::free_state = 1;
    BoxModel::boxnum = 5;
    ServerTime::time = cd + c.offset;
    GameModel::Ist().gem = c.gems;
    GoodsModel::Ist().SetData(GoodsVoList{});
    MessageModel::msgList.clear();
    updates = 0;
    const int32_t saves = SaveDataModel::saveCount;
    const auto list = m.OpenPrizeBox10(false);
    EXPECT_EQ(list.has_value(), c.drawn);
    EXPECT_EQ(GameModel::Ist().gem, c.gemsAfter);
    const bool free = c.offset >= 0;
    EXPECT_EQ(BoxModel::box10_cd, free ? cd + c.offset + 43200 : cd) << "paid draws leave the time alone";
    EXPECT_EQ(BoxModel::free_state, free ? 0 : 1);
    if (c.drawn) {
      EXPECT_EQ(list->size(), 10u);
      EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 10);
      EXPECT_EQ(BoxModel::boxnum, 15);
      EXPECT_EQ(updates, 1);
      EXPECT_EQ(SaveDataModel::saveCount, saves + 1);
    } else {
      EXPECT_EQ(MessageModel::msgList, (std::deque<std::string>{"钻石不足"}));
      EXPECT_EQ(BoxModel::boxnum, 5);
      EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 0);
      EXPECT_EQ(SaveDataModel::saveCount, saves);
    }
  }
  // The task hub counts each bought ten-draw as ten boxes.
  ConfigData::taskDic.Clear();
  Base_task row;
  row.id = 1;
  row.type = 1;
  row.condType = static_cast<int32_t>(TASK_COND_TYPE::box);
  row.condNum = 100;
  ConfigData::taskDic.Add(1, std::make_shared<const Base_task>(row));
  auto task = std::make_shared<TaskVo>(1, 1);
  TaskModel::Ist().achievement = {task};
  BoxModel::box10_cd = 0;
  EXPECT_TRUE(m.OpenPrizeBox10(false).has_value());
  EXPECT_EQ(task->num, 11);
  TaskModel::Ist().achievement.clear();
  // Asked for a free draw only, a paid one never happens.
  BoxModel::box10_cd = T0 + 1;
  ServerTime::time = T0;
  GameModel::Ist().gem = 5000;
  MessageModel::msgList.clear();
  EXPECT_FALSE(m.OpenPrizeBox10(false, true).has_value());
  EXPECT_EQ(GameModel::Ist().gem, 5000);
  EXPECT_TRUE(MessageModel::msgList.empty());
  // Twelve draws when played.
  GameModel::Ist().gem = 1000;
  EXPECT_EQ(m.OpenPrizeBox10(true)->size(), 12u);
}

TEST_F(LootBoxTest, TheTickCatchesUpGoldChestsToTwelveAndStartsTheDayAndTheFreeUses) {
  Table({});
  BoxModel& m = BoxModel::Ist();
  struct Case {
    int32_t ts;
    int64_t cd;
    int32_t tsAfter;
    int64_t cdAfter;
  };
  const Case cases[] = {
      {0, T0 + 1, 0, T0 + 1},  // not yet
      {0, T0, 1, T0 + 7200},  // due this second
      {0, T0 - 5 * 7200, 6, T0 + 7200},  // five periods away: one chest per period
      {3, 0, 12, T0 + 7201},  // a first tick of a game: twelve, not one per period since 1970
      {11, T0, 12, T0 + 7201},
      {12, T0 - 1, 12, T0 + 7201},  // held at twelve
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ts) + " " + std::to_string(c.cd));
    BoxModel::gold_ts = c.ts;
    BoxModel::gold_cd = c.cd;
    m.OnTimer();
    EXPECT_EQ(BoxModel::gold_ts, c.tsAfter);
    EXPECT_EQ(BoxModel::gold_cd, c.cdAfter);
  }

  // Today's counter resets once the reset time has passed; the due flags come after their time.
  BoxModel::gold_cd = T0 + 10000;
  BoxModel::boxnum = 20;
  BoxModel::n_ts = T0;
  BoxModel::box10_cd = BoxModel::spinwheel_cd = T0;
  BoxModel::free_state = BoxModel::sw_free_state = 0;
  updates = 0;
  m.OnTimer();
  EXPECT_EQ(updates, 0) << "nothing changed at exactly their times";
  EXPECT_EQ(BoxModel::boxnum, 20);
  EXPECT_EQ(BoxModel::free_state, 0);
  ServerTime::time = T0 + 1;
  m.OnTimer();
  EXPECT_EQ(updates, 1) << "one event for every change of the tick";
  EXPECT_EQ(BoxModel::boxnum, 0);
  EXPECT_EQ(BoxModel::n_ts, TimerModel::Today() + 86400);
  EXPECT_EQ(BoxModel::free_state, 1);
  EXPECT_EQ(BoxModel::sw_free_state, 1);
  // The tick runs on the shared timer from login on.
  BoxModel::gold_cd = T0 + 1;
  BoxModel::gold_ts = 0;
  Seconds(1);
  EXPECT_EQ(BoxModel::gold_ts, 1);
}

TEST_F(LootBoxTest, GoldChestsWithoutACallerPayAndRestartTheFullBoxsClock) {
  Table({Row(1, 2, 100, ORE, 1)});
  BoxModel& m = BoxModel::Ist();
  BoxModel::gold_ts = 12;
  BoxModel::gold_cd = T0 + 7201;
  const int64_t gold = GameModel::Ist().gold;
  EXPECT_TRUE(m.OpenGoldBox());
  EXPECT_EQ(BoxModel::gold_ts, 11);
  EXPECT_EQ(BoxModel::gold_cd, T0 + 7200);
  EXPECT_EQ(GameModel::Ist().gold, gold + 200);
  BoxModel::gold_ts = 0;
  EXPECT_FALSE(m.OpenGoldBox());
  // The single and the fifty draws are bought with gold and counted.
  GameModel::Ist().gold = 5100;
  BoxModel::boxnum = 0;
  EXPECT_EQ(m.OpenPrizeBox()->size(), 1u);
  EXPECT_EQ(m.OpenPrizeBox50(false)->size(), 50u);
  EXPECT_EQ(GameModel::Ist().gold, 0);
  EXPECT_EQ(BoxModel::boxnum, 51);
  EXPECT_EQ(GameModel::Ist().luckbox_credit, 51);
  EXPECT_FALSE(m.OpenPrizeBox().has_value());
}

TEST_F(LootBoxTest, TheWindowPreviewsTheBoxAndCountsDownToTheFreeDraw) {
  Table({Row(1, 2, 100, ORE, 1)});
  struct Case {
    int32_t level;
    int32_t first;  // the preview's first equipment row
  };
  for (const Case& c : {Case{5, 110001}, Case{23, 110020}, Case{199, 110190}, Case{230, 110190}}) {
    const auto e = LootBoxWindow::PreviewEntry(110000, c.level);
    ASSERT_TRUE(e->evo);
    EXPECT_EQ(e->evo->typeid_, c.first) << c.level;
    EXPECT_EQ(e->evo->color, 3);
    EXPECT_EQ(e->evo->id, EquipVo::PREVIEW_ID) << "a preview takes no instance number";
  }
  const auto g = LootBoxWindow::PreviewEntry(17, 23);
  ASSERT_TRUE(g->gvo);
  EXPECT_EQ(g->gvo->id, 17);
  EXPECT_EQ(g->gvo->num, 1);

  BoxModel::box10_cd = T0 + 3660;
  BoxManager::Ist().OpenLootBoxWindow();
  LootBoxWindow* w = BoxManager::Ist().lootBoxWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->costTxt->text, "1000钻石");
  ASSERT_TRUE(w->goodsList[0]->vo && w->goodsList[0]->vo->evo);
  EXPECT_EQ(w->goodsList[0]->vo->evo->typeid_, 110010);
  EXPECT_EQ(w->goodsList[9]->vo->evo->typeid_, 180010);
  EXPECT_EQ(w->goodsList[4]->vo->gvo->id, 101);
  EXPECT_EQ(w->freeTxt->text, "1小时1分后免费");
  EXPECT_FALSE(w->adv->node()->activeSelf());
  ServerTime::time = T0 + 3659;
  Seconds(1);
  EXPECT_EQ(w->freeTxt->text, TimerModel::TimeHHMM(1) + "后免费");
  ServerTime::time = T0 + 3660;
  Seconds(1);
  EXPECT_EQ(w->freeTxt->text, "免费");
  EXPECT_TRUE(w->adv->node()->activeSelf());
  // Hidden, it stops following the clock.
  w->closeBtn->onClick.Invoke();
  BoxModel::box10_cd = T0 + 7200;
  Seconds(1);
  EXPECT_EQ(w->freeTxt->text, "免费");
}

TEST_F(LootBoxTest, TheGemButtonTakesTheFreeDrawFirstAndRefusesShortGemsWhileNoFreeDrawWaits) {
  Table({Row(1, 2, 100, ORE, 1)});
  BoxManager::Ist().OpenLootBoxWindow();
  LootBoxWindow* w = BoxManager::Ist().lootBoxWindow;
  ASSERT_NE(w, nullptr);
  // The free draw is due at exactly its time, gems or not.
  BoxModel::box10_cd = T0;
  BoxModel::free_state = 1;
  GameModel::Ist().gem = 1500;
  w->gemBtn->onClick.Invoke();
  EXPECT_EQ(GameModel::Ist().gem, 1500);
  EXPECT_EQ(BoxModel::box10_cd, T0 + 43200);
  EXPECT_TRUE(PopupShows("寻宝结果"));
  EXPECT_EQ(Reward::ist->list.size(), 10u);
  Reward::ist->node()->SetActive(false);
  // Not free: short gems are refused before the model is asked.
  GameModel::Ist().gem = 999;
  MessageModel::msgList.clear();
  w->gemBtn->onClick.Invoke();
  EXPECT_EQ(MessageModel::msgList, (std::deque<std::string>{"钻石不足"}));
  EXPECT_FALSE(PopupShows("寻宝结果"));
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 10);
  GameModel::Ist().gem = 1000;
  w->gemBtn->onClick.Invoke();
  EXPECT_EQ(GameModel::Ist().gem, 0);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 20);
  EXPECT_TRUE(PopupShows("寻宝结果"));
}

TEST_F(LootBoxTest, TheAdvertDrawNeedsItsTimePassedAndNeverCharges) {
  Table({Row(1, 2, 100, ORE, 1)});
  VipModel::Ist().on = true;  // adverts pay at once
  BoxManager::Ist().OpenLootBoxWindow();
  LootBoxWindow* w = BoxManager::Ist().lootBoxWindow;
  ASSERT_NE(w, nullptr);
  GameModel::Ist().gem = 5000;
  // At exactly its time the advert button asks nothing.
  BoxModel::box10_cd = T0;
  w->OnClickAdv();
  EXPECT_FALSE(AlertShows("观看广告可免费进行10连抽,是否观看?"));
  ServerTime::time = T0 + 1;
  w->OnClickAdv();
  ASSERT_TRUE(AlertShows("观看广告可免费进行10连抽,是否观看?"));
  Alert::ist->OnClickYes();
  EXPECT_TRUE(PopupShows("寻宝结果"));
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 10);
  EXPECT_EQ(BoxModel::box10_cd, T0 + 1 + 43200);
  EXPECT_EQ(GameModel::Ist().gem, 5000);
  Reward::ist->node()->SetActive(false);
  // The free draw went another way while the advert ran: the advert then pays nothing.
  ServerTime::time = T0 + 50000;
  w->OnClickAdv();
  ASSERT_TRUE(AlertShows("观看广告可免费进行10连抽,是否观看?"));
  ASSERT_TRUE(BoxModel::Ist().OpenPrizeBox10(false).has_value());
  ServerTime::time = T0 + 50001;
  Alert::ist->OnClickYes();
  EXPECT_EQ(GameModel::Ist().gem, 5000);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 20);
}

TEST_F(LootBoxTest, TheMainScreenButtonOpensTheWindowFromLevelTenAndTheTaskGuideToo) {
  Table({Row(1, 2, 100, ORE, 1)});
  engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/UIMain", main->sceneLayer);
  ASSERT_NE(n, nullptr);
  UIMain* ui = n->GetComponent<UIMain>();
  ASSERT_NE(ui, nullptr);
  HeroModel::Ist().data = std::make_shared<HeroVo>(9);
  ui->boxBtn->onClick.Invoke();
  EXPECT_TRUE(AlertShows(OpenModel::LockTip(10)));
  EXPECT_EQ(BoxManager::Ist().lootBoxWindow, nullptr);
  Alert::ist->node()->SetActive(false);
  HeroModel::Ist().data = std::make_shared<HeroVo>(10);
  ui->boxBtn->onClick.Invoke();
  ASSERT_NE(BoxManager::Ist().lootBoxWindow, nullptr);
  EXPECT_TRUE(BoxManager::Ist().lootBoxWindow->node()->activeInHierarchy());
  BoxManager::Ist().lootBoxWindow->node()->SetActive(false);
  TaskGuideModel::Guide(9, 0);
  EXPECT_TRUE(BoxManager::Ist().lootBoxWindow->node()->activeInHierarchy());
}

}  // namespace
