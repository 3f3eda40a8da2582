/*
 * Tests the hero panel through the shipped templates: its equipment view, its mystery view, and
 * the red dots, selection lists, texts and daily box shown on them. The tests put rows in the
 * config tables and items in the models, open the panel through the hero manager, then tap
 * controls or call handlers and compare the widgets with the models. The models, the clock and the
 * counters are global state, so a test sets what it depends on before opening a view. Some content
 * is worked out only when a view is shown, so the order of setting the level and opening the panel
 * matters.
 */
#include "growth/panels/HeroPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Pointer.h"
#include "engine/Widgets.h"
#include "framework/data/ConfigData.h"
#include "framework/data/ConfigManager.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "framework/economy/InventoryManager.h"
#include "framework/economy/InventoryPanel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/Progress.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/SelectEquipList.h"
#include "growth/hero/HeroManager.h"
#include "growth/hero/HeroModel.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/MysteryList.h"
#include "growth/mystery/SelectMysteryList.h"
#include "growth/stones/StoneSlot.h"
#include "liveops/main_screen/SettingModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/framework/adverts/AdvertFixture.h"

namespace {

constexpr int32_t WOOD = 110001;  // weapon, level 1
constexpr int32_t IRON = 110002;  // weapon, level 10
// Lies above the fixture's hero level of 50, so it has the highest attack of the three swords and
// still must not raise a dot, be worn or be offered.
constexpr int32_t DIVINE = 110003;  // weapon, level 90
constexpr int32_t CLOTH = 160001;  // body, level 1

// The shipped templates over a handful of equipment and mystery rows, the game clock at a fixed
// server time, automatic dismantling off; the hero at level 50.
class HeroPanelTest : public AdvertFixture {
 protected:
  void SetUp() override {
    AdvertFixture::SetUp();
    EquipRow(WOOD, "木剑", 1, 1, 100);
    EquipRow(IRON, "铁剑", 1, 10, 200);
    EquipRow(DIVINE, "神剑", 1, 90, 900);
    EquipRow(CLOTH, "布衣", 6, 1, 0);
    // Fills every pair of type 1 to 8 and quality 1 to 5, 40 rows, so a test can build a mystery
    // item of any such pair and find its row.
    for (int32_t t = 1; t <= 8; ++t) {
      for (int32_t q = 1; q <= 5; ++q) {
        Base_mystery row;
        row.type = t;
        row.qua = q;
        row.color = q;
        row.name = "秘宝" + std::to_string(t) + "-" + std::to_string(q);
        ConfigData::mysteryDic.Add(PairKey{t, q}, std::make_shared<const Base_mystery>(row));
      }
    }
    SettingModel::sell_equip_color = -1;
    MessageModel::msgList.clear();
    Level(50);
  }

  // Fields not set here keep their defaults, so between two rows of one type only level and attack
  // can make a difference: WOOD with 100 against IRON with 200.
  static void EquipRow(int32_t typeId, const std::string& name, int32_t type, int32_t level, int32_t atk) {
    Base_equip row;
    row.typeid_ = typeId;
    row.name = name;
    row.type = type;
    row.level = level;
    row.atk = atk;
    ConfigData::equipDic.Add(typeId, std::make_shared<const Base_equip>(row));
  }
  static std::shared_ptr<EquipVo> Equip(int32_t typeId, EQUIP_POS pos) {
    auto vo = std::make_shared<EquipVo>(typeId, pos);
    vo->Calculate();
    return vo;
  }
  // The level is fixed at 1; a test that needs another level calls the constructor itself. The
  // position is cast because the constructor takes it as a plain integer.
  static std::shared_ptr<MysteryVo> Mystery(int32_t type, int32_t qua, EQUIP_POS pos) {
    return std::make_shared<MysteryVo>(type, qua, 1, 0, static_cast<int32_t>(pos));
  }
  static void Level(int32_t lv) { HeroModel::Ist().data->level = lv; }

  // Uses EXPECT because the fatal ASSERT macros of gtest compile only in functions that return
  // void. A missing panel is recorded as a failure and the pointer is still returned.
  HeroPanel* Open(int32_t index) {
    HeroManager::Ist().OpenHeroPanel(index);
    HeroPanel* p = HeroManager::Ist().heroPanel;
    EXPECT_NE(p, nullptr);
    return p;
  }
  UIHeroEquip* EquipView() { return Open(1)->equipView->GetComponent<UIHeroEquip>(); }
  // Sets the hero to level 40, the lowest that opens this view, replacing the fixture's 50. A test
  // that needs another level has to set it after this call.
  UIHeroMystery* MysteryView() {
    Level(40);
    return Open(2)->mysteryView->GetComponent<UIHeroMystery>();
  }
  // A player's tap on the control; false when a player could not press it.
  static bool Press(engine::Behaviour* control) {
    // CheckPress gives both the obstacle, if there is one, and the point to tap. The tap then goes
    // to that point and not to the control, so the result is true only if this very control
    // received it.
    const engine::Pointer::Check c = engine::Pointer::CheckPress(control);
    if (c.block != engine::Pointer::Block::None) return false;
    return engine::Pointer::PressAt(c.point) == control;
  }
  static engine::Button* ButtonOf(engine::Behaviour* cell) { return cell->node()->GetComponent<engine::Button>(); }
  // Looks at the whole chain of parents, so a node that is itself active under a hidden view
  // counts as not shown. The red dot checks use activeSelf instead, which reads the marker's own
  // switch. Null counts as not shown.
  static bool Shown(const engine::Node* n) { return n && n->activeInHierarchy(); }
  static bool Shown(const engine::Behaviour* b) { return b && Shown(b->node()); }
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  // Needs the alert to exist, to be visible and to carry exactly this text; a closed alert that
  // still holds an old message does not match.
  static bool AlertShows(const std::string& text) {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() && Alert::ist->msg->text == text;
  }
};

TEST_F(HeroPanelTest, OpensOnTheEquipmentViewAndTheMysteryViewFromLevelForty) {
  HeroPanel* p = Open(1);
  EXPECT_EQ(p->node()->parent(), main->menuLayer);
  EXPECT_TRUE(Shown(p->equipView));
  EXPECT_FALSE(Shown(p->mysteryView));

  // One level below the threshold, with the panel already open, so the refusal has a selected view
  // to leave in place.
  Level(39);
  p->OpenSubView(2);
  EXPECT_TRUE(AlertShows("等级达到40级开启该功能"));
  EXPECT_TRUE(Shown(p->equipView)) << "the selected view is unchanged";
  EXPECT_FALSE(Shown(p->mysteryView));
  // Put away before the next step, which is a real tap and has to reach the tab.
  Alert::ist->node()->SetActive(false);

  Level(40);
  ASSERT_TRUE(Press(p->tab2));
  EXPECT_TRUE(Shown(p->mysteryView));
  EXPECT_FALSE(Shown(p->equipView));
  p->OpenSubView(3);
  EXPECT_TRUE(Shown(p->mysteryView)) << "another index does nothing";

  // Closed and opened again: the same panel, back on the equipment view; opened on view 2 at
  // level 40 it shows the mystery view.
  ASSERT_TRUE(Press(p->closeBtn));
  EXPECT_FALSE(p->node()->activeSelf());
  // The same pointer comes back because closing only deactivates the panel; its widgets live on,
  // and opening must reset the selected view.
  EXPECT_EQ(Open(1), p);
  EXPECT_TRUE(Shown(p->equipView));
  EXPECT_EQ(Open(2), p);
  EXPECT_TRUE(Shown(p->mysteryView));
}

TEST_F(HeroPanelTest, StonesAndTheBadgeShowByTheLevelTheViewWasShownAt) {
  struct Case {
    int32_t level;
    bool lifeDef, badge, atk;
  };
  // The levels sit at the thresholds: 29 and 30 around the life and defence stones, 40 for the
  // badge, 40 and 41 around the attack stones, which at 40 are still hidden.
  for (const Case c : {Case{29, false, false, false}, Case{30, true, false, false}, Case{40, true, true, false},
                       Case{41, true, true, true}}) {
    SCOPED_TRACE(c.level);
    Level(c.level);
    HeroManager::Ist().OpenHeroPanel(1);
    UIHeroEquip* v = HeroManager::Ist().heroPanel->equipView->GetComponent<UIHeroEquip>();
    EXPECT_EQ(Shown(v->lifeStone), c.lifeDef);
    EXPECT_EQ(Shown(v->defStone), c.lifeDef);
    EXPECT_EQ(Shown(v->gbadge), c.badge);
    for (AtkStone* s : {v->atkStone1, v->atkStone2, v->atkStone3, v->atkStone4}) EXPECT_EQ(Shown(s), c.atk);
    // Closing is part of the case: the view reads the level when it becomes visible, so a panel
    // left open would keep the previous case's stones.
    HeroManager::Ist().heroPanel->Close();
  }
  // A level-up while the view is shown changes nothing until it is shown again.
  Level(29);
  UIHeroEquip* v = EquipView();
  Level(41);
  // Neither the change event nor a direct UpdateView may reveal the stones; only the hide and show
  // below does.
  HeroModel::event_update.Invoke();
  v->UpdateView();
  EXPECT_FALSE(Shown(v->lifeStone));
  EXPECT_FALSE(Shown(v->atkStone4));
  v->node()->SetActive(false);
  v->node()->SetActive(true);
  EXPECT_TRUE(Shown(v->lifeStone));
  EXPECT_TRUE(Shown(v->atkStone4));
  EXPECT_EQ(v->lifeStone->GetData(), HeroModel::Ist().data->lifeStone) << "the widgets show the hero's records";
  EXPECT_EQ(v->atkStone3->GetData(), HeroModel::Ist().data->atkStone3);
}

TEST_F(HeroPanelTest, LevelLineAndExperienceBar) {
  UIHeroEquip* v = EquipView();
  HeroVo& h = *HeroModel::Ist().data;
  struct Case {
    int32_t level;
    int64_t exp, lim;
    std::string levelTxt, caption;
    float bar;
  };
  // Level 200 is the cap: from there the caption is the bare experience and the bar is full, even
  // with a limit present, as at 230 with 99. Below it the caption has one decimal, so 50 of 200
  // gives 25.0% and 1 of 3 gives 33.3%.
  const Case cases[] = {
      {199, 50, 200, "等级: <color='#ffffff'>199</color>\n经验: \n", "50/200 (25.0%)", 0.25f},
      {200, 12345, 0, "等级: <color='#ffffff'>200(满级)</color>\n经验: \n", "12345", 1.0f},
      {230, 7, 99, "等级: <color='#ffffff'>230(满级)</color>\n经验: \n", "7", 1.0f},
      {1, 1, 3, "等级: <color='#ffffff'>1</color>\n经验: \n", "1/3 (33.3%)", 1.0f / 3.0f},
      // A hero read with level 0 has no limit: no division by zero.
      {0, 5, 0, "等级: <color='#ffffff'>0</color>\n经验: \n", "5/0 (0.0%)", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    h.level = c.level;
    h.exp = c.exp;
    h.exp_lim = c.lim;
    v->UpdateAttr();
    EXPECT_EQ(v->levelTxt->text, c.levelTxt);
    EXPECT_EQ(v->expBar->numTxt->text, c.caption);
    // Compared with a float tolerance, since a third has no exact binary value.
    EXPECT_FLOAT_EQ(v->expBar->curValue, c.bar);
  }
}

TEST_F(HeroPanelTest, NameAndStatTexts) {
  UIHeroEquip* v = EquipView();
  // Kept before anything is redrawn, to prove later that an empty nickname does not overwrite it.
  const std::string templateName = v->nameTxt->text;
  HeroVo& h = *HeroModel::Ist().data;
  // Larger than a 32-bit integer can hold, so the text must be made from the full 64-bit value.
  h.mhp = 5000000000;
  h.atk = 321;
  h.hp_res = 12;
  h.def = 45;
  // The percentage stats are in hundredths of a percent and lose their fraction toward zero: 150
  // shows 1%, 1999 shows 19%, -150 shows -1% and -99 shows 0%, where rounding down would give -2%
  // and -1%.
  h.hit = 150;
  h.crit = 1999;
  // Shown on top of a base of 200%, added before the division: 20000 - 50 = 19950 gives 199%.
  // Dividing first would turn -50 into 0 and show 200%.
  h.crit_atk = -50;
  h.hp_per = -150;
  h.atk_per = 100;
  h.hurt_add = 0;
  h.dge = 99;
  h.ten = 200;
  h.crit_def = 301;
  h.def_per = 1000;
  h.hurt_rec = -99;
  v->UpdateAttr();
  EXPECT_EQ(v->nameTxt->text, templateName) << "an empty nickname leaves the template's text";
  EXPECT_EQ(v->leftTxt->text, "生命: <color='#ffffff'>5000000000</color>\n攻击: <color='#ffffff'>321</color>\n");
  EXPECT_EQ(v->rightTxt->text, "生命回复: <color='#ffffff'>12 / 5秒</color>\n防御: <color='#ffffff'>45</color>\n");
  EXPECT_EQ(v->h_leftTxt->text,
            "追加命中: <color='#00ff00'>1%</color>\n暴击概率: <color='#00ff00'>19%</color>\n"
            "暴击伤害: <color='#00ff00'>199%</color>\n生命加成: <color='#00ff00'>-1%</color>\n"
            "攻击加成: <color='#00ff00'>1%</color>\n伤害增加: <color='#00ff00'>0%</color>\n");
  EXPECT_EQ(v->h_rightTxt->text,
            "闪避概率: <color='#00ff00'>0%</color>\n暴击抵抗: <color='#00ff00'>2%</color>\n"
            "暴伤减免: <color='#00ff00'>3%</color>\n防御加成: <color='#00ff00'>10%</color>\n"
            "减免伤害: <color='#00ff00'>0%</color>\n");

  ConfigManager::nickname = "勇者";
  v->UpdateAttr();
  EXPECT_EQ(v->nameTxt->text, "勇者");
  // No direct redraw follows this change, so the suffix can only appear through the event invoked
  // next.
  VipModel::Ist().vip = 1;
  HeroModel::event_update.Invoke();
  EXPECT_EQ(v->nameTxt->text, "勇者" + ColorUtil::SetTextStrColor("  VIP", COLOR_TYPE::purple))
      << "the hero's change event redraws the texts";
}

TEST_F(HeroPanelTest, EquipmentRedDotsWearAllAndTheSelectionList) {
  auto wood = Equip(WOOD, EQUIP_POS::use);
  auto iron = Equip(IRON, EQUIP_POS::bag);
  auto divine = Equip(DIVINE, EQUIP_POS::bag);
  auto cloth = Equip(CLOTH, EQUIP_POS::bag);
  EquipModel::Ist().SetData({wood, iron, divine, cloth});
  UIHeroEquip* v = EquipView();
  // A slot's index is the equipment type less one: index 0 holds type 1, the weapons, and index 5
  // holds type 6, the body.
  HeroEquip* weapon = v->equips[0];
  HeroEquip* body = v->equips[5];
  EXPECT_EQ(weapon->GetData(), wood);
  EXPECT_EQ(weapon->item->menuType, 1) << "a worn item's tooltip has its actions";
  EXPECT_TRUE(weapon->redPoint) << "the level-10 sword beats the worn one; the level-90 one is out of reach";
  EXPECT_TRUE(weapon->item->red->activeSelf());
  EXPECT_TRUE(body->redPoint) << "an empty slot with a wearable item";
  EXPECT_FALSE(v->equips[1]->redPoint);
  EXPECT_FALSE(v->equips[1]->item->red->activeSelf());
  EXPECT_TRUE(v->bestBtn->interactable);
  EXPECT_TRUE(v->bestRed->activeSelf());

  // An empty slot offers the bag items of its type the hero's level reaches.
  EquipModel::Ist().OffEquip(wood->id);
  // With the wooden sword taken off, the bag holds three swords; the one of level 90 is beyond the
  // hero's 50, which leaves two to offer.
  ASSERT_TRUE(Press(ButtonOf(weapon->item)));
  SelectEquipList* list = SelectEquipList::Ist();
  ASSERT_TRUE(list && Shown(list));
  int offered = 0;
  // The list can hold hidden cells as well, so only the visible ones count as offers.
  for (SelectEquipItem* cell : list->cellList.list())
    if (!cell->IsHide()) {
      ++offered;
      EXPECT_NE(cell->GetData(), divine);
    }
  EXPECT_EQ(offered, 2) << "the wooden and the iron sword";
  for (SelectEquipItem* cell : list->cellList.list())
    if (!cell->IsHide() && cell->GetData() == iron) list->OnItemClick(cell);
  EXPECT_FALSE(Shown(list));
  EXPECT_EQ(EquipModel::Ist().GetEquipUsed(1), iron);
  EXPECT_EQ(weapon->GetData(), iron) << "the list change redraws the view";
  // The bag still has two swords, but the wooden one is weaker (100 against 200) and the other
  // needs level 90.
  EXPECT_FALSE(weapon->redPoint);

  // Wear-all fills the body slot; nothing is left to wear and the button goes off.
  ASSERT_TRUE(Press(v->bestBtn));
  EXPECT_EQ(body->GetData(), cloth);
  EXPECT_EQ(EquipModel::Ist().GetEquipUsed(1), iron);
  for (HeroEquip* slot : v->equips) EXPECT_FALSE(slot->redPoint);
  EXPECT_FALSE(v->bestBtn->interactable);
  EXPECT_FALSE(v->bestRed->activeSelf());

  // A worn slot opens the item's tooltip, not the selection list.
  list->Hide();
  ASSERT_TRUE(Press(ButtonOf(body->item)));
  EXPECT_FALSE(Shown(list));
}

TEST_F(HeroPanelTest, ASlotLeavesTheRedDotOfAnotherPlayersItemAlone) {
  EquipModel::Ist().SetData({Equip(IRON, EQUIP_POS::bag)});
  UIHeroEquip* v = EquipView();
  HeroEquip* weapon = v->equips[0];
  ASSERT_TRUE(weapon->redPoint);
  auto theirs = Equip(WOOD, EQUIP_POS::use);
  theirs->other = true;
  // With the bag emptied, any fresh look at it would put the dot out. That the dot stays lit shows
  // the slot skipped the check for an item marked as another player's.
  EquipModel::Ist().list.clear();
  weapon->SetData(theirs);
  EXPECT_EQ(weapon->GetData(), theirs);
  EXPECT_TRUE(weapon->redPoint);
  EXPECT_TRUE(weapon->item->red->activeSelf());
  weapon->SetData(nullptr);
  EXPECT_FALSE(weapon->redPoint) << "the player's own slot looks at the bag again";
  EXPECT_FALSE(weapon->item->red->activeSelf());
}

TEST_F(HeroPanelTest, MysteryRedDotsWearAllAndTheSelectionListOfEveryLevel) {
  auto worn = Mystery(1, 1, EQUIP_POS::use);
  auto blue = Mystery(1, 3, EQUIP_POS::bag);
  // Built directly because the helper makes only level 1 items; level 90 is far above the hero's
  // 40.
  auto high = std::make_shared<MysteryVo>(1, 2, 90, 0, static_cast<int32_t>(EQUIP_POS::bag));
  auto neck = Mystery(2, 2, EQUIP_POS::bag);
  MysteryModel::Ist().SetData(MysteryVoList{worn, blue, high, neck});
  UIHeroMystery* v = MysteryView();
  EXPECT_EQ(v->mysteries[0]->GetData(), worn);
  EXPECT_EQ(v->mysteries[0]->item->menuType, 1);
  EXPECT_TRUE(v->mysteries[0]->redPoint);
  EXPECT_TRUE(v->mysteries[1]->redPoint);
  EXPECT_FALSE(v->mysteries[2]->redPoint);
  EXPECT_TRUE(v->bestBtn->interactable);
  EXPECT_TRUE(v->bestRed->activeSelf());

  ASSERT_TRUE(Press(v->bestBtn));
  // Quality 3 is chosen over the quality 2 item of level 90, and the button then goes off although
  // two items of this type remain in the bag.
  EXPECT_EQ(MysteryModel::Ist().GetMysteryUsed(1), blue);
  EXPECT_EQ(v->mysteries[1]->GetData(), neck);
  EXPECT_FALSE(v->bestBtn->interactable);
  EXPECT_FALSE(v->bestRed->activeSelf());

  // An empty slot offers every bag item of its type, whatever its level.
  MysteryModel::Ist().OffMystery(blue);
  ASSERT_TRUE(Press(ButtonOf(v->mysteries[0]->item)));
  SelectMysteryList* list = SelectMysteryList::Ist();
  ASSERT_TRUE(list && Shown(list));
  int offered = 0;
  bool highOffered = false;
  for (SelectMysteryItem* cell : list->cellList.list())
    if (!cell->IsHide()) {
      ++offered;
      highOffered = highOffered || cell->GetData() == high;
    }
  // The three are the first worn item, the blue one just taken off and the level 90 one; the type
  // 2 item belongs to another slot.
  EXPECT_EQ(offered, 3);
  EXPECT_TRUE(highOffered);
  for (SelectMysteryItem* cell : list->cellList.list())
    if (!cell->IsHide() && cell->GetData() == high) list->OnItemClick(cell);
  EXPECT_FALSE(Shown(list));
  EXPECT_EQ(MysteryModel::Ist().GetMysteryUsed(1), high);
  EXPECT_EQ(v->mysteries[0]->GetData(), high);
}

TEST_F(HeroPanelTest, BuildMarkerFollowsTheSilverOre) {
  UIHeroMystery* v = MysteryView();
  EXPECT_FALSE(v->makeRed->activeSelf());
  GoodsModel::Ist().SetData(std::make_shared<GoodsVo>(MysteryModel::SILVER, 4));
  EXPECT_FALSE(v->makeRed->activeSelf());
  // The amounts add up: 4 and 1 make the 5 a build costs, so the marker lights exactly at the
  // price.
  GoodsModel::Ist().SetData(std::make_shared<GoodsVo>(MysteryModel::SILVER, 1));
  EXPECT_TRUE(v->makeRed->activeSelf()) << "5 silver ore pay a build";

  // The build control opens the bag on its mystery tab, in front of the panel.
  ASSERT_TRUE(Press(v->makeBtn));
  InventoryPanel* bag = InventoryManager::Ist().inventoryPanel;
  ASSERT_NE(bag, nullptr);
  EXPECT_TRUE(Shown(bag->mysteryList));
  // The last child of a parent is drawn over its siblings, so being last means being in front.
  EXPECT_EQ(bag->node()->parent()->GetChild(bag->node()->parent()->childCount() - 1), bag->node());
}

TEST_F(HeroPanelTest, DailyBoxLabelAndPresses) {
  ServerTime::time = 1700000000;  // 06:13:20 UTC+8
  const int32_t today = TimerModel::Today();
  UIHeroMystery* v = MysteryView();
  EXPECT_EQ(v->boxTxt->text, "免费开启");
  EXPECT_TRUE(v->boxRed->activeSelf());

  // The free box: the next free one at the start of tomorrow, then the 120 s cool-down.
  ASSERT_TRUE(Press(v->boxBtn));
  // With the day starting at 1699977600, the next free box is due at 1700064000.
  EXPECT_EQ(MysteryModel::ts, today + 86400);
  EXPECT_EQ(MysteryModel::advts, TimerModel::NowTime() + 120);
  // The free box does not use up one of the day's advert boxes.
  EXPECT_EQ(AdvertModel::mystery_num, 0);
  ServerTime::time += 1;
  // A little over one second, enough for the view's periodic refresh to run and redraw the label.
  frames.Advance(1.05);
  EXPECT_EQ(v->boxTxt->text, TimerModel::TimeShort(MysteryModel::advts - TimerModel::NowTime()));
  EXPECT_FALSE(v->boxRed->activeSelf());
  MessageModel::msgList.clear();
  v->OnClickOpenBox();
  EXPECT_EQ(LastToast(), "宝箱冷却时间未到");

  // Set to exactly the end of the cool-down: at that second the box can already be opened.
  ServerTime::time = MysteryModel::advts;
  frames.Advance(1.05);
  EXPECT_EQ(v->boxTxt->text, "打开宝箱");
  EXPECT_TRUE(v->boxRed->activeSelf());

  // The number left is 8 less the boxes already counted: 0 counted gives 8, 7 counted gives 1.
  const auto question = [](int left) {
    return "观看广告打开宝箱可获得:\n" + ColorUtil::SetTextStrColor("各类稀有矿石，", COLOR_TYPE::green) +
           ColorUtil::SetTextStrColor("有概率获得真银矿石", COLOR_TYPE::red) + "\n\n(今日还可以打开" +
           std::to_string(left) + "个)";
  };
  v->OnClickOpenBox();
  EXPECT_TRUE(AlertShows(question(8)));
  Alert::ist->OnCloseClick();
  AdvertModel::mystery_num = 7;
  v->OnClickOpenBox();
  EXPECT_TRUE(AlertShows(question(1)));
  Alert::ist->OnCloseClick();
  EXPECT_EQ(AdvertModel::mystery_num, 7) << "declined, nothing is paid";

  AdvertModel::mystery_num = 8;
  frames.Advance(1.05);
  EXPECT_EQ(v->boxTxt->text, "已开完");
  EXPECT_FALSE(v->boxRed->activeSelf());
  v->OnClickOpenBox();
  EXPECT_TRUE(AlertShows("今日宝箱已开完"));
  Alert::ist->OnCloseClick();

  // The daily reset of the counter: boxes by advert again; the next day's free box also comes
  // during an advert box's cool-down and restarts it.
  AdvertModel::mystery_num = 0;
  frames.Advance(1.05);
  EXPECT_EQ(v->boxTxt->text, "打开宝箱");
  ServerTime::time = MysteryModel::ts;
  // Leaves 100 s of cool-down running at the moment the free box falls due, so the label shows
  // which of the two rules wins.
  MysteryModel::advts = TimerModel::NowTime() + 100;
  frames.Advance(1.05);
  EXPECT_EQ(v->boxTxt->text, "免费开启");
  EXPECT_TRUE(v->boxRed->activeSelf());
  v->OnClickOpenBox();
  EXPECT_EQ(MysteryModel::ts, TimerModel::Today() + 86400);
  // The cool-down starts over at 120 s; the 100 s that were left are neither kept nor added.
  EXPECT_EQ(MysteryModel::advts, TimerModel::NowTime() + 120);

  // Hidden, the view no longer follows the clock.
  v->node()->SetActive(false);
  const std::string label = v->boxTxt->text;
  // Goes well past the 120 s cool-down, so a view still following the clock would have to change
  // its label.
  ServerTime::time += 500;
  frames.Advance(1.05);
  EXPECT_EQ(v->boxTxt->text, label);
}

TEST_F(HeroPanelTest, AWatchedAdvertCountsTheBoxAndOpensIt) {
  Start();
  CacheUnit();
  ServerTime::time = 1700000000;
  // The free box is an hour away and no cool-down is running, and 3 of the 8 boxes are counted, so
  // the press can only lead to the advert question.
  MysteryModel::ts = TimerModel::NowTime() + 3600;
  MysteryModel::advts = 0;
  AdvertModel::mystery_num = 3;
  UIHeroMystery* v = MysteryView();
  NextSecond();
  v->OnClickOpenBox();
  ASSERT_TRUE(Alert::ist);
  Alert::ist->OnClickYes();
  frames.Step(1);
  WatchAndClose(20);
  // Counted once the advert has been watched and closed, from 3 to 4; the cool-down also starts
  // from that moment.
  EXPECT_EQ(AdvertModel::mystery_num, 4);
  EXPECT_EQ(MysteryModel::advts, TimerModel::NowTime() + 120);
  EXPECT_GT(GoodsModel::Ist().GetNum(MysteryModel::SILVER), 0) << "the box's ores";
}

}  // namespace
