/*
 * Drives the forge panel in a built scene: controls are pressed by their path, then the texts, the
 * selected cell, the previews and the toasts are compared with the models behind them. A test adds
 * its rows, worn items and goods first and then opens the panel, since a view fills its texts from
 * that state when it is shown. After a change made behind the panel's back, several tests leave
 * the tab and come back to have the view filled again. A press on an upgrade button runs through
 * the view into ForgeModel, so both the labels and the stored levels are checked.
 */
#include "growth/forge/ForgePanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsItem.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/NumberUtil.h"
#include "growth/equipment/EquipItem.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipTip.h"
#include "growth/forge/ForgeEquip.h"
#include "growth/forge/ForgeManager.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "tests/growth/forge/ForgeRows.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int32_t IRON_ORE = GoodsModel::STONE_ID;
constexpr int32_t GEM_SHARD = GoodsModel::GEM_STONE;
constexpr int32_t BLACK_ORE = GoodsModel::ORANGE_STONE;
constexpr int32_t RED_STAR = GoodsModel::RED_STONE;
constexpr int32_t SOUL_STONE = GoodsModel::SOUL_ID_1;

// The shipped templates over a handful of rows: a new game's eight empty forge slots, the hero
// at level 50, automatic dismantling off.
class ForgePanelTest : public ::testing::Test {
 protected:
  // The shipped data has to be in place before the scene is built from it. The hero level comes
  // last because Level writes into the existing hero record, which must be there by then.
  void SetUp() override {
    testsupport::UseShippedData();
    MessageModel::msgList.clear();
    SettingModel::sell_equip_color = -1;
    main = Main::BuildScene();
    ForgeManager::Ist().NewGameData();
    Level(50);
  }

  // Changes the level on the existing hero, so the rest of the record is kept. The tests that need
  // a view to follow the new level open its tab again.
  static void Level(int32_t lv) { HeroModel::Ist().data->level = lv; }
  template <class R>
  static void LevelRow(OrderedDict<PairKey, Row<R>>& dic, int32_t type, int32_t level, int32_t stid, int32_t snum,
                       int32_t atk, int32_t def = 0, int32_t mhp = 0) {
    R row;
    row.type = type;
    row.level = level;
    row.stid = stid;
    row.snum = snum;
    row.atk = atk;
    row.def = def;
    row.mhp = mhp;
    dic.Add(PairKey{type, level}, std::make_shared<const R>(row));
  }
  // The key is (id, type), the reverse of LevelRow's (type, level), and id is the soul level that
  // the row describes. Swapping the two would file the row under another slot.
  static void SoulRow(int32_t id, int32_t type, int32_t snum, int32_t atk) {
    Base_soul row;
    row.id = id;
    row.type = type;
    row.stid = SOUL_STONE;
    row.snum = snum;
    row.atk = atk;
    ConfigData::soulDic.Add(PairKey{id, type}, std::make_shared<const Base_soul>(row));
  }
  static void StarRow(int32_t type, int32_t star, int32_t snum) {
    Base_star row;
    row.type = type;
    row.star = star;
    row.rate = 1000;
    row.stid = RED_STAR;
    row.snum = snum;
    ConfigData::starDic.Add(PairKey{type, star}, std::make_shared<const Base_star>(row));
  }
  // Worn items, one per slot type, in this order.
  static EquipVoList Wear(std::initializer_list<std::tuple<int32_t, int32_t, int32_t>> items) {
    EquipVoList list;
    for (auto [typeId, color, star] : items) {
      auto vo = std::make_shared<EquipVo>(typeId, EQUIP_POS::use);
      vo->color = color;
      vo->SetStar(star);
      // Comes after colour and stars because the stats are worked out from them. The returned list
      // shares its items with the model, so worn[0] shows an upgrade as soon as it has run.
      vo->Calculate();
      list.push_back(vo);
    }
    EquipModel::Ist().SetData(list);
    return list;
  }
  // Config runs after the levels are written so that the record's stats match them, and SetData
  // then hands the record back to the model. Levels that are left out are reset to 0, not kept.
  static void SetLevels(int32_t type, int32_t stren, int32_t gem = 0, int32_t refine = 0, int32_t soul = 0) {
    auto vo = ForgeModel::Ist().GetData(type);
    vo->stren = stren;
    vo->gem = gem;
    vo->refine = refine;
    vo->soul = soul;
    vo->Config();
    ForgeModel::Ist().SetData(vo);
  }
  static int32_t Held(int32_t id) { return GoodsModel::Ist().GetNum(id); }
  static void Give(int32_t id, int32_t num) { GoodsModel::Ist().AddData(id, num); }

  ForgePanel* Open() {
    ForgeManager::Ist().OpenForgePanel();
    return ForgeManager::Ist().forgePanel;
  }
  // Presses the panel's control at the path below it, as a player would.
  static bool Press(const std::string& path) { return testsupport::ClickUi("menuLayer/ForgePanel/" + path); }
  // Gives null when the view is hidden, itself or through a parent, so a null check on the result
  // also proves that the tab really opened.
  template <class V>
  static V* Shown(engine::Node* view) {
    return view->activeInHierarchy() ? view->GetComponent<V>() : nullptr;
  }
  // Slot types start at 1, so 0 can stand for no selection.
  static int SlotOf(const ForgeView* view) { return view->currentItem ? view->currentItem->type : 0; }
  // An old toast would still be returned here, so tests clear the list first where a leftover
  // could be taken for a new one.
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }

  Main* main = nullptr;
};

TEST_F(ForgePanelTest, TabsOpenTheirViewsFromTheirHeroLevelsAndOpeningStartsOnStrengthen) {
  // Here below is the highest level at which the tab is still refused, and the test opens it at
  // below + 1: tab4 is refused at 9 and opens at 10.
  struct Gate {
    const char* tab;
    int32_t below;
    const char* toast;
    engine::Node* ForgePanel::*view;
  };
  const Gate gates[] = {{"tab4", 9, "10级开放", &ForgePanel::compView},
                        {"tab5", 40, "41级开放", &ForgePanel::compRedView},
                        {"tab6", 29, "30级开放", &ForgePanel::refineView}};
  ForgePanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  for (const Gate& g : gates) {
    SCOPED_TRACE(g.tab);
    // Each round starts from the gem view, because the checks below expect that view to stay on a
    // refusal and to give way on success.
    ASSERT_TRUE(Press("tab2"));
    Level(g.below);
    MessageModel::msgList.clear();
    ASSERT_TRUE(Press(g.tab));
    EXPECT_EQ(LastToast(), g.toast);
    EXPECT_TRUE(panel->gemsView->activeSelf()) << "the current view stays";
    EXPECT_FALSE((panel->*g.view)->activeSelf());
    Level(g.below + 1);
    MessageModel::msgList.clear();
    ASSERT_TRUE(Press(g.tab));
    EXPECT_TRUE(MessageModel::msgList.empty());
    EXPECT_TRUE((panel->*g.view)->activeSelf());
    EXPECT_FALSE(panel->gemsView->activeSelf()) << "exactly one view shows";
  }
  ASSERT_TRUE(Press("tab3"));
  EXPECT_TRUE(panel->soulView->activeSelf());

  // Closed on the soul view and opened again (from the main screen): the strengthen view.
  ASSERT_TRUE(Press("closeBtn"));
  EXPECT_FALSE(panel->node()->activeSelf());
  // Closing only hides the panel, so the soul view would still be the active one. Opening
  // therefore has to choose the strengthen view again each time.
  EXPECT_EQ(Open(), panel) << "the panel is made once";
  EXPECT_TRUE(panel->strenView->activeSelf());
  EXPECT_FALSE(panel->soulView->activeSelf());
  // Open already on another view, it goes back to strengthen as well.
  ASSERT_TRUE(Press("tab2"));
  Open();
  EXPECT_TRUE(panel->strenView->activeSelf());
  EXPECT_FALSE(panel->gemsView->activeSelf());
}

TEST_F(ForgePanelTest, TheStrengthenViewWorksOnTheLowestSlotAndMovesOnAfterAnUpgrade) {
  AddEquipRow(120001, 2, 1, 0, 0);
  AddEquipRow(150001, 5, 1, 0, 0);
  for (int32_t type : {2, 5}) {
    LevelRow(ConfigData::strenDic, type, 3, IRON_ORE, 2, 5, 0, 40);
    LevelRow(ConfigData::strenDic, type, 4, IRON_ORE, 2, 8, 3, 0);
  }
  // Listed slot 5 first: the tie goes to the lower slot type whatever the order.
  Wear({{150001, 0, 0}, {120001, 0, 0}});
  // The list is cut to the two worn slots, with 5 in front. Both stand at level 3 below, so
  // picking the first record found would select slot 5.
  ForgeModel::Ist().list = {ForgeModel::Ist().GetData(5), ForgeModel::Ist().GetData(2)};
  SetLevels(2, 3);
  SetLevels(5, 3);
  Give(IRON_ORE, 3);

  ForgePanel* panel = Open();
  auto* view = Shown<UIStren>(panel->strenView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(SlotOf(view), 2);
  EXPECT_TRUE(view->currentItem->selbox->activeSelf());
  EXPECT_EQ(view->leftTxt->text, "<color='#ffba00'>强化 +3</color>\n攻击 5\n生命 40\n");
  EXPECT_EQ(view->powrTxt->text, "<color='#FF0000'>战力 14</color>");  // 5 × 1.8 + 40 × 0.12
  // An attribute of 0 gets no line: the level 3 row has no defence and the level 4 row no life.
  EXPECT_EQ(view->rightTxt->text, "<color='#ffba00'>强化 +4</color>\n攻击 8\n防御 3\n");
  EXPECT_EQ(view->nextPowrTxt->text, "<color='#FF0000'>战力 18</color>");
  EXPECT_EQ(view->costTxt->text, "强化石：3/2");

  // Tapping a level view's cell selects nothing.
  ASSERT_TRUE(Press("strenView/equip5/item"));
  EXPECT_EQ(SlotOf(view), 2);

  // Slot 2 goes to 4 while slot 5 stays at 3, so slot 5 becomes the lowest. The cells are indexed
  // by slot type minus one: equips[1] is slot 2 and equips[4] is slot 5.
  ASSERT_TRUE(Press("strenView/btn"));
  EXPECT_EQ(ForgeModel::Ist().GetData(2)->stren, 4);
  EXPECT_EQ(Held(IRON_ORE), 1);
  EXPECT_EQ(SlotOf(view), 5) << "the selection moves to the new lowest slot";
  EXPECT_FALSE(view->equips[1]->selbox->activeSelf());
  EXPECT_TRUE(view->equips[4]->selbox->activeSelf());
  EXPECT_EQ(view->equips[1]->item->stren->text, "+4") << "the cell follows its slot's record";
  EXPECT_EQ(view->costTxt->text, "强化石：<color=#ff0000>1</color>/2") << "short: the count in red";

  // Short of material: the model's toast, nothing changes.
  ASSERT_TRUE(Press("strenView/btn"));
  EXPECT_EQ(LastToast(), "材料不足");
  EXPECT_EQ(ForgeModel::Ist().GetData(5)->stren, 3);
  EXPECT_EQ(SlotOf(view), 5);

  // Slot 2 at the last row of its table: the right side is an empty row and there is no cost.
  Give(IRON_ORE, 1);
  ASSERT_TRUE(Press("strenView/btn"));
  // The press spent the two ores on slot 5, so both slots stand at 4 and the tie goes back to slot
  // 2. There is no row for level 5, hence the empty right side.
  ASSERT_EQ(SlotOf(view), 2);
  EXPECT_EQ(view->rightTxt->text, "<color='#ffba00'>强化 +0</color>\n");
  EXPECT_EQ(view->nextPowrTxt->text, "<color='#FF0000'>战力 </color>");
  EXPECT_EQ(view->costTxt->text, "");
}

TEST_F(ForgePanelTest, LevelViewsWithNothingWornSelectNothingAndTheirButtonDoesNothing) {
  ForgePanel* panel = Open();
  auto* view = Shown<UIStren>(panel->strenView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->currentItem, nullptr);
  EXPECT_EQ(view->leftTxt->text, "");
  // With no selected cell the view has no slot to pass on, so the press must end quietly, without
  // even a toast.
  ASSERT_TRUE(Press("strenView/btn"));
  EXPECT_TRUE(MessageModel::msgList.empty());
}

// The kind in the title follows the attribute that the row raises: the level 1 row gives defence
// and reads 防御晶石, the level 2 row gives life and reads 生命晶石.
TEST_F(ForgePanelTest, TheGemViewNamesTheGemKind) {
  AddEquipRow(110001, 1, 1, 0, 0);
  LevelRow(ConfigData::gemDic, 1, 1, GEM_SHARD, 1, 0, 4);
  LevelRow(ConfigData::gemDic, 1, 2, GEM_SHARD, 1, 0, 0, 50);
  Wear({{110001, 0, 0}});
  Give(GEM_SHARD, 5);
  ForgePanel* panel = Open();
  ASSERT_TRUE(Press("tab2"));
  auto* view = Shown<UIGem>(panel->gemsView);
  ASSERT_NE(view, nullptr);
  // Level 0 has no row: no kind on the left, an empty power; the right side takes the next row's.
  EXPECT_EQ(view->leftTxt->text, "<color='#ffba00'>晶石 [Lv.0]</color>\n");
  EXPECT_EQ(view->powrTxt->text, "<color='#FF0000'>战力 </color>");
  EXPECT_EQ(view->rightTxt->text, "<color='#ffba00'>防御晶石 [Lv.1]</color>\n防御 4\n");
  EXPECT_EQ(view->costTxt->text, "晶石碎片：5/1");

  ASSERT_TRUE(Press("gemsView/btn"));
  ASSERT_TRUE(Press("gemsView/btn"));
  EXPECT_EQ(ForgeModel::Ist().GetData(1)->gem, 2);
  EXPECT_EQ(view->leftTxt->text, "<color='#ffba00'>生命晶石 [Lv.2]</color>\n生命 50\n");
  // At the end of the table the next row is empty: the current row names the kind.
  EXPECT_EQ(view->rightTxt->text, "<color='#ffba00'>生命晶石 [Lv.0]</color>\n");
  EXPECT_EQ(view->costTxt->text, "");
}

TEST_F(ForgePanelTest, TheRefineViewStopsAtTheRefineCapOfTheHeroLevel) {
  AddEquipRow(110001, 1, 1, 0, 0);
  for (int32_t lv = 1; lv <= 11; ++lv) LevelRow(ConfigData::refineDic, 1, lv, BLACK_ORE, 1, 10 * lv);
  Wear({{110001, 0, 0}});
  Give(BLACK_ORE, 20);
  ForgePanel* panel = Open();
  // Level 30 is the first that opens this tab and 50 the last with a cap of 0, so the view can be
  // opened at both while nothing can be refined.
  for (int32_t lv : {30, 50}) {
    SCOPED_TRACE(lv);
    Level(lv);
    // Going through tab1 hides the refine view first, so that tab6 shows it anew for the changed
    // hero level.
    ASSERT_TRUE(Press("tab1"));
    ASSERT_TRUE(Press("tab6"));
    auto* view = Shown<UIRefine>(panel->refineView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->leftTxt->text, "<color='#ffba00'>精炼 +0</color>\n");
    EXPECT_EQ(view->rightTxt->text, "<color='#ffba00'>精炼 +0</color>\n") << "MAX_RLV 0: an empty row";
    EXPECT_EQ(view->nextPowrTxt->text, "<color='#FF0000'>战力 </color>");
    EXPECT_EQ(view->costTxt->text, "");
    MessageModel::msgList.clear();
    ASSERT_TRUE(Press("refineView/btn"));
    EXPECT_EQ(LastToast(), "已经满级");
    EXPECT_EQ(ForgeModel::Ist().GetData(1)->refine, 0);
  }

  Level(51);  // refine levels up to 10
  ASSERT_TRUE(Press("tab1"));
  ASSERT_TRUE(Press("tab6"));
  auto* view = Shown<UIRefine>(panel->refineView);
  EXPECT_EQ(view->rightTxt->text, "<color='#ffba00'>精炼 +1</color>\n攻击 10\n");
  EXPECT_EQ(view->costTxt->text, "黑铁矿石：20/1");
  // One step below the cap of 10 that hero level 51 gives. The press pays for row 10, and after it
  // the cap ends the table, with 19 ores still in hand.
  SetLevels(1, 0, 0, 9);
  ASSERT_TRUE(Press("refineView/btn"));
  EXPECT_EQ(ForgeModel::Ist().GetData(1)->refine, 10);
  EXPECT_EQ(view->leftTxt->text, "<color='#ffba00'>精炼 +10</color>\n攻击 100\n");
  EXPECT_EQ(view->rightTxt->text, "<color='#ffba00'>精炼 +0</color>\n") << "at the cap, though row 11 exists";
  EXPECT_EQ(view->costTxt->text, "");
}

TEST_F(ForgePanelTest, TheSoulViewPreviewsTheNextSoulLevel) {
  AddEquipRow(110001, 1, 1, 0, 0, 100);
  SoulRow(1, 1, 2, 30);
  SoulRow(2, 1, 3, 70);
  Base_goods stone;
  stone.typeid_ = SOUL_STONE;
  stone.name = "魂石一";
  ConfigData::goodsDic.Add(SOUL_STONE, std::make_shared<const Base_goods>(stone));
  auto worn = Wear({{110001, 0, 0}});
  Give(SOUL_STONE, 2);
  // Read after Wear, so that a later change of the counter could come only from items made for the
  // previews.
  const int32_t ids = AutoIncrement::GoodsId;

  ForgePanel* panel = Open();
  ASSERT_TRUE(Press("tab3"));
  auto* view = Shown<UISoul>(panel->soulView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->currentItem, view->equips[0]) << "the first cell is selected on first showing";
  EXPECT_TRUE(view->prevBox->activeSelf());
  EXPECT_EQ(view->btnTxt->text, "镶嵌");
  EXPECT_EQ(view->costTxt->text, "需要魂石一：2/2");
  EXPECT_EQ(view->stuffItem->GetData()->id, SOUL_STONE);
  EXPECT_EQ(view->stuffItem->GetData()->num, 2);
  EXPECT_EQ(view->showItem->GetData(), worn[0]);
  const auto preview = view->newItem->GetData();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->pos, static_cast<int32_t>(EQUIP_POS::prev));
  // The item's own 100 plus the 30 of soul row 1. The gain shows on the preview item, while the
  // worn item must stay at 100 until the button is pressed.
  EXPECT_EQ(preview->atk, 130) << "with the next soul level";
  EXPECT_EQ(ForgeModel::Ist().prevVo->soul, 1);
  EXPECT_EQ(ForgeModel::Ist().GetData(1)->soul, 0) << "the slot itself is unchanged";
  EXPECT_EQ(AutoIncrement::GoodsId, ids) << "previews take no item numbers";

  // A tap on an empty slot's cell selects it (no tooltip) and hides the preview.
  ASSERT_TRUE(Press("soulView/equip3/item"));
  EXPECT_EQ(SlotOf(view), 3);
  EXPECT_FALSE(view->prevBox->activeSelf());
  EXPECT_FALSE(EquipTip::Ist() && EquipTip::Ist()->node()->activeSelf());
  ASSERT_TRUE(Press("soulView/equip1/item"));

  ASSERT_TRUE(Press("soulView/prevBox/btn"));
  EXPECT_EQ(ForgeModel::Ist().GetData(1)->soul, 1);
  EXPECT_EQ(worn[0]->atk, 130);
  EXPECT_EQ(view->btnTxt->text, "升级");
  EXPECT_EQ(view->costTxt->text, "需要魂石一：<color=#ff0000>0</color>/3");
  // 100 plus the 70 of row 2. A level's row replaces the one before it and is not added to it, or
  // this would be 200.
  EXPECT_EQ(view->newItem->GetData()->atk, 170);

  // The next soul row is past MAX_SOUL: no button, no material, the worn item as its own preview.
  SoulRow(51, 1, 1, 500);
  // Soul row 51 was added so that the next level does exist. What ends the upgrades at 50 is
  // therefore MAX_SOUL and not the end of the table.
  SetLevels(1, 0, 0, 0, 50);
  ASSERT_TRUE(Press("tab1"));
  ASSERT_TRUE(Press("tab3"));
  EXPECT_EQ(SlotOf(view), 1) << "the soul view keeps its selection";
  EXPECT_FALSE(view->btn->node()->activeSelf());
  EXPECT_FALSE(view->stuffItem->node()->activeSelf());
  EXPECT_EQ(view->newItem->GetData(), worn[0]);
  EXPECT_EQ(view->costTxt->text, "");
  EXPECT_EQ(AutoIncrement::GoodsId, ids);
}

TEST_F(ForgePanelTest, TheOrangeViewPreviewsTheUpgradeAndItsCost) {
  AddEquipRow(110001, 1, 1, 0, 0);  // blue
  AddEquipRow(120001, 2, 20, 5, 120002);  // purple, then its next tier
  AddEquipRow(120002, 2, 60, 12, 0, 300);
  AddEquipRow(130001, 3, 1, 8, 130002);  // orange whose next tier is worth less ore (faulty data)
  AddEquipRow(130002, 3, 10, 2, 0);
  AddEquipRow(140001, 4, 1, 6, 0);  // orange without a next tier
  auto worn = Wear({{110001, 2, 0}, {120001, 3, 0}, {130001, 4, 0}, {140001, 4, 0}});
  Give(BLACK_ORE, 6);
  const int32_t ids = AutoIncrement::GoodsId;
  ForgePanel* panel = Open();
  ASSERT_TRUE(Press("tab4"));
  auto* view = Shown<UIComp>(panel->compView);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->currentItem, nullptr) << "no automatic selection";
  EXPECT_FALSE(view->itemContainer->activeSelf());

  ASSERT_TRUE(Press("compView/equip1/item"));
  EXPECT_EQ(LastToast(), "紫色品质以上装备才可以升级");
  EXPECT_EQ(view->currentItem, nullptr);
  EXPECT_FALSE(EquipTip::Ist() && EquipTip::Ist()->node()->activeSelf()) << "the cells open no tooltip";

  // Purple: previewed in orange at its own ore.
  ASSERT_TRUE(Press("compView/equip2/item"));
  EXPECT_TRUE(view->itemContainer->activeSelf());
  auto preview = view->newItem->GetData();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->color, 4);
  EXPECT_EQ(preview->typeid_, 120001);
  EXPECT_EQ(view->goodsItem->GetData()->id, BLACK_ORE);
  // For this cell num is the price, not the stock: 6 ores are held and the row asks for 5.
  EXPECT_EQ(view->goodsItem->GetData()->num, 5);
  EXPECT_EQ(view->costTxt->text, "<color=#ffffff>6</color>/5");
  EXPECT_EQ(view->curTxt->text,
            "<color=#ffba00>战力：" + NumberUtil::Thousands(worn[1]->power) + "</color>\n" + worn[1]->GetAttrString());
  EXPECT_EQ(view->nextTxt->text, "<color=#ffba00>战力：</color><color=#00ff00>" +
                                     NumberUtil::Thousands(preview->power) + "</color>\n" + preview->GetAttrString())
      << "a stronger preview in green";

  ASSERT_TRUE(Press("compView/itemContainer/btn"));
  EXPECT_EQ(worn[1]->color, 4);
  EXPECT_EQ(Held(BLACK_ORE), 1);
  EXPECT_EQ(view->currentItem, view->equips[1]) << "the selection stays on the upgraded item";
  preview = view->newItem->GetData();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->typeid_, 120002) << "the next tier is previewed";
  EXPECT_EQ(view->costTxt->text, "<color=#ff0000>1</color>/7") << "the difference of the two rows' ore";

  // The next tier is above the hero's level.
  Give(BLACK_ORE, 10);
  ASSERT_TRUE(Press("compView/itemContainer/btn"));
  // With 11 ores held the price of 7 is covered, so only the level of 60 against the hero's 50
  // stands in the way. ForgeModel refuses this case without a toast, so the message has to come
  // from the panel's side.
  EXPECT_EQ(LastToast(), "装备等级不能超过英雄等级");
  EXPECT_EQ(worn[1]->typeid_, 120001);
  EXPECT_EQ(Held(BLACK_ORE), 11);

  // No next tier: no preview and a cost of 0; the button does nothing.
  ASSERT_TRUE(Press("compView/equip4/item"));
  EXPECT_EQ(view->newItem->GetData(), nullptr);
  EXPECT_EQ(view->goodsItem->GetData()->num, 0);
  EXPECT_EQ(view->costTxt->text, "<color=#ffffff>11</color>/0");
  EXPECT_EQ(view->nextTxt->text, "");
  MessageModel::msgList.clear();
  ASSERT_TRUE(Press("compView/itemContainer/btn"));
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_EQ(worn[3]->typeid_, 140001);

  // A next tier worth less ore is not offered: no negative price.
  ASSERT_TRUE(Press("compView/equip3/item"));
  EXPECT_EQ(view->newItem->GetData(), nullptr);
  // The difference would be 2 - 8 = -6. The view treats it like a missing next tier and shows a
  // cost of 0.
  EXPECT_EQ(view->costTxt->text, "<color=#ffffff>11</color>/0");
  EXPECT_EQ(AutoIncrement::GoodsId, ids) << "previews take no item numbers";
}

TEST_F(ForgePanelTest, TheRedStarViewOffersItemsBelowTheStarLimit) {
  AddEquipRow(110001, 1, 1, 0, 0);
  AddEquipRow(120001, 2, 1, 0, 0);
  AddEquipRow(130001, 3, 1, 0, 0);
  StarRow(1, 1, 2);
  // Slot 2 gets a row for star 2, so its item is turned away below by the star limit and not for
  // want of a row.
  StarRow(2, 2, 2);
  auto worn = Wear({{110001, 4, 0}, {120001, 4, 1}, {130001, 3, 0}});
  Give(RED_STAR, 1);
  const int32_t ids = AutoIncrement::GoodsId;
  ForgePanel* panel = Open();
  ASSERT_TRUE(Press("tab5"));
  auto* view = Shown<UIRed>(panel->compRedView);
  ASSERT_NE(view, nullptr);
  // All eight records still have max_star 0, which gives the limit 1. An item at star 0 may go up
  // to 1, and one already at star 1 may not go further.
  ASSERT_EQ(ForgeModel::Ist().StarLimit(), 1);

  ASSERT_TRUE(Press("compRedView/equip3/item"));
  EXPECT_EQ(LastToast(), "橙色品质以上装备才可以提升");
  EXPECT_EQ(view->currentItem, nullptr);

  // Star 1 is at the limit: the item's read-only tooltip and the toast.
  ASSERT_TRUE(Press("compRedView/equip2/item"));
  // Colour is not the reason here, as this item is orange like the one in slot 1; only its star
  // count differs.
  EXPECT_EQ(LastToast(), "该装备已经提升至上限");
  EXPECT_EQ(view->currentItem, nullptr);
  ASSERT_NE(EquipTip::Ist(), nullptr);
  EXPECT_TRUE(EquipTip::Ist()->node()->activeSelf());
  EXPECT_EQ(EquipTip::Ist()->vo, worn[1]);
  EXPECT_EQ(EquipTip::menuType, 0);
  EquipTip::Ist()->CloseView();

  ASSERT_TRUE(Press("compRedView/equip1/item"));
  EXPECT_EQ(SlotOf(view), 1);
  auto preview = view->newItem->GetData();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->color, 5);
  EXPECT_EQ(preview->star, 1);
  EXPECT_EQ(view->goodsItem->GetData()->id, RED_STAR);
  EXPECT_EQ(view->costTxt->text, "<color=#ff0000>1</color>/2");
  EXPECT_EQ(AutoIncrement::GoodsId, ids) << "previews take no item numbers";

  ASSERT_TRUE(Press("compRedView/itemContainer/btn"));
  EXPECT_EQ(LastToast(), "材料不足");
  Give(RED_STAR, 1);
  ASSERT_TRUE(Press("compRedView/itemContainer/btn"));
  EXPECT_EQ(worn[0]->star, 1);
  EXPECT_EQ(worn[0]->color, 5);
  EXPECT_EQ(ForgeModel::Ist().GetData(1)->max_star, 1);
  // The item now has star 1, and the limit is still 1 because the other slots keep max_star at 0.
  // It has no further step to offer, unlike in the orange view, which keeps its selection to show
  // the next tier.
  EXPECT_EQ(view->currentItem, nullptr) << "a success clears the selection";
  EXPECT_FALSE(view->equips[0]->selbox->activeSelf());
  EXPECT_FALSE(view->itemContainer->activeSelf());
}

TEST_F(ForgePanelTest, APreviewNoStrongerThanTheItemShowsItsPowerInRed) {
  AddEquipRow(110001, 1, 1, 0, 0);
  Base_star weak;  // a star row that takes life away
  weak.type = 1;
  weak.star = 1;
  // Red quality alone would make the preview stronger than the orange item. The large negative
  // rate has to outweigh that gain for the red branch to be reached.
  weak.rate = -10000;
  weak.stid = RED_STAR;
  weak.snum = 1;
  ConfigData::starDic.Add(PairKey{1, 1}, std::make_shared<const Base_star>(weak));
  Wear({{110001, 4, 0}});
  ForgePanel* panel = Open();
  ASSERT_TRUE(Press("tab5"));
  ASSERT_TRUE(Press("compRedView/equip1/item"));
  auto* view = Shown<UIRed>(panel->compRedView);
  // No red stones were handed out in this test, so a preview needs just the selected item and a
  // star row, not the material.
  ASSERT_NE(view->newItem->GetData(), nullptr);
  // Looks for the closing tag of the label directly followed by the red tag. A search for red
  // alone could match a colour used elsewhere in the text.
  EXPECT_NE(view->nextTxt->text.find("</color><color=#ff0000>"), std::string::npos) << view->nextTxt->text;
}

}  // namespace
