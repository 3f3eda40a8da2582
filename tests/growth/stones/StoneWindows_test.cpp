/*
 * Exercises the stone and badge widgets and their upgrade windows on a built scene, using the
 * shipped templates with the small tables of StoneTest. A widget gets a record through SetData,
 * draws it and then follows the changes of that same record; a window opened through
 * SpecialManager shows a record's current and next level with the cost, and its button takes the
 * step. Opening a window with null shows the hero's own record. Goods, gold, hero level and the
 * one hint bubble are shared, so the tests set or clear them before they look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Pointer.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/ColorUtil.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/NumberUtil.h"
#include "framework/ui/UIMessage.h"
#include "growth/stones/SpecialManager.h"
#include "growth/stones/StoneSlot.h"
#include "growth/stones/UIStone.h"
#include "tests/growth/stones/StoneFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The stone tables of StoneTest with the shipped templates, on a built scene.
class StoneWindowTest : public StoneTest {
 protected:
  // The order matters: the shipped data is loaded first, then StoneTest::SetUp empties the stone
  // tables and fills its own rows, and the scene is built over the finished tables.
  void SetUp() override {
    testsupport::UseShippedData();
    StoneTest::SetUp();
    main = Main::BuildScene();
  }

  // A slot widget from its template on the window layer.
  template <class T>
  T* Cell(const std::string& path) {
    // A missing template or component fails the expectation and returns null, so callers assert
    // the pointer before using it.
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, path, main->winLayer);
    T* cell = n ? n->GetComponent<T>() : nullptr;
    EXPECT_NE(cell, nullptr) << path;
    return cell;
  }
  // A player's tap on the control; false when a player could not press it.
  static bool Press(engine::Behaviour* control) {
    // The check supplies the point to press, and the tap counts when the control hit there is the
    // one asked for. True says that the tap landed, not that the upgrade went through: a refused
    // step still returns true.
    const engine::Pointer::Check c = engine::Pointer::CheckPress(control);
    if (c.block != engine::Pointer::Block::None) return false;
    return engine::Pointer::PressAt(c.point) == control;
  }
  static std::string Red(const std::string& s) { return ColorUtil::SetTextStrColor(s, COLOR_TYPE::red); }
  // There is one bubble for all widgets, so its parent node tells which of them shows it.
  static bool BubbleOn(const StoneSlot* cell) {
    return MessageModel::miniTips && MessageModel::miniTips->node()->parent() == cell->node();
  }
  // Takes the bubble off its widget, so that a later BubbleOn can be true only through a new draw.
  static void ClearBubble() { MessageModel::ShowMiniTips("", nullptr); }

  Main* main = nullptr;
};

TEST_F(StoneWindowTest, DefenceAndLifeWidgetsShowTheHintBubbleWithTheirRedDotUpToLevelFour) {
  // 100 pieces cover every step tried here; the dearest, from 5 to 6, costs 6.
  Give(kDefGoods, 100);
  Give(kLifeGoods, 100);
  Give(kAtkGoods, 100);
  auto* def = Cell<DefStone>(kDefStoneSlotTemplate);
  auto* life = Cell<LifeStone>(kLifeStoneSlotTemplate);
  auto* atk = Cell<AtkStone>(kAtkStoneSlotTemplate);
  ASSERT_TRUE(def && life && atk);
  // Levels 0 and 4 have both dot and bubble. Level 5 still has a next row and so keeps the dot,
  // but is past the limit for the bubble.
  for (int32_t lv : {0, 4, 5}) {
    SCOPED_TRACE(lv);
    // Cleared before each widget, or the bubble left by the one before could be mistaken for a
    // result.
    ClearBubble();
    def->SetData(std::make_shared<DefStoneVo>(lv));
    EXPECT_TRUE(def->red->activeSelf());
    EXPECT_EQ(BubbleOn(def), lv <= 4);
    ClearBubble();
    life->SetData(std::make_shared<LifeStoneVo>(lv));
    EXPECT_TRUE(life->red->activeSelf());
    EXPECT_EQ(BubbleOn(life), lv <= 4);
    ClearBubble();
    atk->SetData(std::make_shared<AtkStoneVo>(1, lv));
    EXPECT_TRUE(atk->red->activeSelf());
    EXPECT_FALSE(BubbleOn(atk)) << "the attack stone has no bubble";
  }
  // Drawn again with its dot on, the bubble comes again; without showUpTip neither shows.
  def->SetData(std::make_shared<DefStoneVo>(2));
  ClearBubble();
  def->UpdateView();
  EXPECT_TRUE(BubbleOn(def));
  ClearBubble();
  // The step from 1 is affordable and allowed, so it is the switched-off flag that keeps the dot
  // away.
  def->showUpTip = false;
  def->SetData(std::make_shared<DefStoneVo>(1));
  EXPECT_FALSE(def->red->activeSelf());
  EXPECT_FALSE(BubbleOn(def));
  // The dot stays off at the last level and below the level gate.
  def->showUpTip = true;
  def->SetData(std::make_shared<DefStoneVo>(kLast));
  EXPECT_FALSE(def->red->activeSelf());
  // The step from 2 asks for hero level 3, so a hero at 2 is too low even with the goods at hand.
  HeroLevel(2);
  def->SetData(std::make_shared<DefStoneVo>(2));
  EXPECT_FALSE(def->red->activeSelf()) << "code 3";
  // Another player's record leaves the dot as it was.
  auto theirs = std::make_shared<DefStoneVo>(kLast);
  theirs->other = true;
  // Turned on by hand: a record of the player's own at the last level would switch it off, so a
  // dot that stays on shows that it was not touched.
  def->red->SetActive(true);
  def->SetData(theirs);
  EXPECT_TRUE(def->red->activeSelf());
}

TEST_F(StoneWindowTest, WidgetsShowNameAndIconAndFollowTheirOwnRecordOnly) {
  Give(kAtkGoods, 100);
  auto* a1 = Cell<AtkStone>(kAtkStoneSlotTemplate);
  auto* a1b = Cell<AtkStone>(kAtkStoneSlotTemplate);
  auto* a2 = Cell<AtkStone>(kAtkStoneSlotTemplate);
  ASSERT_TRUE(a1 && a1b && a2);
  // Two widgets share the first record, and the second record has the same level but another type.
  // This tells following a record apart from matching on level.
  auto first = std::make_shared<AtkStoneVo>(1, 1);
  auto second = std::make_shared<AtkStoneVo>(2, 1);
  a1->SetData(first);
  a1b->SetData(first);
  a2->SetData(second);
  EXPECT_EQ(a1->nameTxt->text, "破军石Lv.1");
  // The icon number comes from the row, 80 + type, so type 1 gives 81.
  EXPECT_EQ(a1->pic->sprite, "Goods/81");
  EXPECT_EQ(a1->colorBg->sprite, "Goods/color_3");
  EXPECT_EQ(a2->Describe(), "天罡石Lv.1");

  ASSERT_TRUE(first->UpLevel());
  EXPECT_EQ(a1->nameTxt->text, "破军石Lv.2") << "both widgets of the record redraw";
  EXPECT_EQ(a1b->nameTxt->text, "破军石Lv.2");
  EXPECT_EQ(a2->GetData(), second) << "a stone of another type at the same level is not taken";
  EXPECT_EQ(a2->nameTxt->text, "天罡石Lv.1");

  // A hidden widget forgets its record and follows nothing.
  a1b->SetIsHide(true);
  EXPECT_EQ(a1b->GetData(), nullptr);
  ASSERT_TRUE(first->UpLevel());
  EXPECT_EQ(a1->nameTxt->text, "破军石Lv.3");

  // A level without a row, and no record at all.
  a1->SetData(std::make_shared<AtkStoneVo>(1, 40));
  // Type 1 has rows but none for level 40, so there is no name or icon to show; the level text and
  // the coloured background stay.
  EXPECT_EQ(a1->nameTxt->text, "Lv.40");
  EXPECT_FALSE(a1->pic->node()->activeSelf());
  EXPECT_TRUE(a1->colorBg->node()->activeSelf());
  // Without a record the background and the dot go off too, and the description is empty.
  a1->SetData(nullptr);
  EXPECT_FALSE(a1->colorBg->node()->activeSelf());
  EXPECT_FALSE(a1->red->activeSelf());
  EXPECT_EQ(a1->Describe(), "");

  auto* badge = Cell<Gbadge>(kGbadgeSlotTemplate);
  ASSERT_NE(badge, nullptr);
  badge->SetData(std::make_shared<GbadgeVo>(3));
  EXPECT_EQ(badge->nameTxt->text, "黄金Lv.3");
}

TEST_F(StoneWindowTest, DefenceWindowShowsBothLevelsAndTheCostAndUpgradesOnItsButton) {
  SpecialManager& sm = SpecialManager::Ist();
  sm.OpenUIDefStone(nullptr);
  UIDefStone* w = sm.defStone;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->vo, Hero().defStone) << "the hero's own record";
  EXPECT_EQ(w->node()->parent(), main->winLayer);
  // The left text is the current level and the right one the next. The percent line appears only
  // when the row has a value: row 0 has def_per 0, and row 1 has 100, shown as +1%.
  EXPECT_EQ(w->leftTxt->text,
            "<color='#ffba00'>等级 0</color>\n<color='#ffffff'>攻击 0</color>\n<color='#ffffff'>防御 0</color>\n");
  EXPECT_EQ(w->rightTxt->text,
            "<color='#ffba00'>等级 1</color>\n<color='#00ff00'>攻击 0</color>\n<color='#00ff00'>防御 10</color>\n"
            "<color='#ff00ff'>防御 +1%</color>");
  // The cost line reads held/needed, with the held count in red while it is short.
  EXPECT_EQ(w->costTxt->text, "需要护盾石 " + Red("0") + "/1");
  EXPECT_EQ(w->item->nameTxt->text, "护盾Lv.0");

  // Refused: nothing changes.
  EXPECT_TRUE(Press(w->btn));
  EXPECT_EQ(Hero().defStone->level, 0);
  EXPECT_EQ(w->costTxt->text, "需要护盾石 " + Red("0") + "/1");

  Give(kDefGoods, 4);
  // Redrawn by hand after the goods were given, before the cost line is read.
  w->UpdateView();
  EXPECT_EQ(w->costTxt->text, "需要护盾石 4/1");
  const int32_t def = Hero().def;
  EXPECT_TRUE(Press(w->btn));
  // The step takes 1 of the 4 pieces; the line then shows the 3 left against the 2 that level 2
  // costs.
  EXPECT_EQ(Hero().defStone->level, 1);
  EXPECT_EQ(Held(kDefGoods), 3);
  EXPECT_GT(Hero().def, def) << "the hero was recomputed";
  EXPECT_EQ(w->item->nameTxt->text, "护盾Lv.1");
  EXPECT_EQ(w->costTxt->text, "需要护盾石 3/2");
  // rfind with position 0 tests whether the text starts with this line.
  EXPECT_EQ(w->leftTxt->text.rfind("<color='#ffba00'>等级 1</color>\n", 0), 0u);

  // Below the next row's level the line names the hero level the step asks for.
  HeroLevel(1);
  // The 3 pieces held would cover the cost of 2, so the hero's level is the reason for this line,
  // which replaces the goods count.
  w->UpdateCost();
  EXPECT_EQ(w->costTxt->text, Red("需要英雄等级达到2"));

  // Opening again reuses the window; the close button hides it.
  sm.OpenUIDefStone(std::make_shared<DefStoneVo>(3));
  EXPECT_EQ(sm.defStone, w);
  EXPECT_EQ(w->vo->level, 3);
  EXPECT_TRUE(Press(w->closeBtn));
  EXPECT_FALSE(w->node()->activeSelf());
}

TEST_F(StoneWindowTest, AttackLifeAndBadgeWindowTexts) {
  SpecialManager& sm = SpecialManager::Ist();
  sm.OpenUIAtkStone(std::make_shared<AtkStoneVo>(2, 1));
  UIAtkStone* atk = sm.atkStone;
  ASSERT_NE(atk, nullptr);
  // Row 2 has atk 10 and atk_per 200, shown as 10 and +2%.
  EXPECT_EQ(atk->rightTxt->text,
            "<color='#ffba00'>等级 2</color>\n<color='#00ff00'>攻击 10</color>\n<color='#00ff00'>防御 0</color>\n"
            "<color='#00ff00'>生命 0</color>\n<color='#ff00ff'>攻击 +2%</color>");
  EXPECT_EQ(atk->costTxt->text, "需要攻击石 " + Red("0") + "/2");
  sm.OpenUIAtkStone(std::make_shared<AtkStoneVo>(2, kLast));
  EXPECT_EQ(atk->rightTxt->text, "<color='#ffba00'>已满级</color>");
  EXPECT_EQ(atk->costTxt->text, "") << "no next row: no cost line";
  // At the last level the button remains visible; it is hidden for another player's record, not
  // for a missing next row.
  EXPECT_TRUE(atk->btn->node()->activeSelf());
  sm.OpenUIAtkStone(nullptr);
  EXPECT_EQ(atk->vo, Hero().atkStone1);

  sm.OpenUILifeStone(nullptr);
  ASSERT_NE(sm.lifeStone, nullptr);
  EXPECT_EQ(sm.lifeStone->rightTxt->text,
            "<color='#ffba00'>等级 1</color>\n<color='#00ff00'>攻击 0</color>\n<color='#00ff00'>生命 100</color>\n"
            "<color='#00ff00'>生命回复 1</color>\n");

  // The step from level 0 costs 1000, so 500 is short.
  GameModel::Ist().gold = 500;
  sm.OpenUIGbadge(nullptr);
  UIGbadge* badge = sm.gbadge;
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->leftTxt->text,
            "<color='#ffba00'>等级 0</color>\n<color='#ffffff'>攻击 0</color>\n<color='#ffffff'>防御 0</color>\n"
            "<color='#ffffff'>生命 0</color>\n");
  // Power 100 gives 16.67, 29.17 and 291.67, rounded to 17, 29 and 292.
  EXPECT_EQ(badge->rightTxt->text,
            "<color='#ffba00'>等级 1</color>\n<color='#00ff00'>攻击 17</color>\n<color='#00ff00'>防御 29</color>\n"
            "<color='#00ff00'>生命 292</color>\n");
  EXPECT_EQ(badge->costTxt->text, "需要" + Red(NumberUtil::Wan(1000)) + "金币");
  EXPECT_TRUE(Press(badge->btn));
  EXPECT_EQ(Hero().gbadge->level, 0) << "gold short";
  // Shown again, it redraws: the gold came meanwhile.
  badge->node()->SetActive(false);
  GameModel::Ist().gold = 5000;
  badge->node()->SetActive(true);
  EXPECT_EQ(badge->costTxt->text, "需要" + NumberUtil::Wan(1000) + "金币");
  EXPECT_TRUE(Press(badge->btn));
  // The 1000 of the level-0 row is paid and 4000 remain; the line now shows the 2000 of row 1.
  EXPECT_EQ(Hero().gbadge->level, 1);
  EXPECT_EQ(GameModel::Ist().gold, 4000);
  EXPECT_EQ(badge->costTxt->text, "需要" + NumberUtil::Wan(2000) + "金币");
}

TEST_F(StoneWindowTest, AnotherPlayersRecordShowsNoUpgradeButton) {
  Give(kAtkGoods, 100);
  auto theirs = std::make_shared<AtkStoneVo>(1, 1);
  // Set before opening, because the window decides on the button and the cost line when it draws
  // the record.
  theirs->other = true;
  SpecialManager::Ist().OpenUIAtkStone(theirs);
  UIAtkStone* w = SpecialManager::Ist().atkStone;
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->btn->node()->activeSelf());
  EXPECT_EQ(w->costTxt->text, "");
  EXPECT_FALSE(Press(w->btn));
  // Calls the handler directly, past the hidden button: the step must be refused there too, with
  // level and goods unchanged.
  w->OnClick();
  EXPECT_EQ(theirs->level, 1);
  EXPECT_EQ(Held(kAtkGoods), 100);
  // The player's own record brings the button back.
  SpecialManager::Ist().OpenUIAtkStone(nullptr);
  EXPECT_TRUE(w->btn->node()->activeSelf());
}

}  // namespace
