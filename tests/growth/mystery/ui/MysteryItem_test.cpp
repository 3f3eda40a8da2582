/*
 * Tests the item cell on a loaded template, along with the texts that items produce for tooltips.
 * Filling a cell with SetData drives its frame, name, glow and star bars; after that the cell
 * follows model events for its item as long as it is active. A click hands the item and the cell's
 * menu type to the shared tooltip and raises the cell's own event. The later tests build items
 * directly and compare whole strings, so separators, prefixes and left-out lines count too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "growth/mystery/MysteryItem.h"
#include "growth/mystery/MysteryTip.h"
#include "tests/growth/mystery/ui/MysteryUiFixture.h"

namespace {

using mysterytest::Attr;

class MysteryItemTest : public MysteryUiTest {
 protected:
  MysteryItem* Cell() {
    auto* cell = Load<MysteryItem>("UI/Items/MysteryItem");
    // A gtest ASSERT cannot be used in a function that returns a value, so this records the
    // failure and each test asserts the pointer again before using it.
    EXPECT_NE(cell, nullptr);
    return cell;
  }
};

TEST_F(MysteryItemTest, StarBarsFillOverFiveStarsEach) {
  MysteryItem* cell = Cell();
  ASSERT_NE(cell, nullptr);
  const struct {
    int32_t stars;
    bool first;
    float fill;
    bool second;
    // The first bar shows min(stars, 5) / 5 and the second (stars − 5) / 5: seven stars give 1 and
    // 0.4. At exactly five the second bar is still hidden.
    float fill1;
  } cases[] = {
      {0, false, 0, false, 0},  {3, true, 0.6f, false, 0}, {5, true, 1, false, 0},
      {6, true, 1, true, 0.2f}, {7, true, 1, true, 0.4f},  {10, true, 1, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars");
    cell->SetData(Make(1, 2, 1, c.stars));
    EXPECT_EQ(Active(cell->starMask), c.first);
    EXPECT_EQ(Active(cell->starMask1), c.second);
    // The fill is compared when the bar is visible; a hidden bar may hold a leftover value.
    if (c.first) {
      EXPECT_FLOAT_EQ(cell->starMask->fillAmount, c.fill);
    }
    if (c.second) {
      EXPECT_FLOAT_EQ(cell->starMask1->fillAmount, c.fill1);
    }
  }
}

TEST_F(MysteryItemTest, ShowsFrameLevelAndGlowAndAnEmptyCellShowsNothing) {
  MysteryItem* cell = Cell();
  ASSERT_NE(cell, nullptr);
  cell->SetData(Make(3, 5, 12, 7));
  cell->ShowRed(true);
  EXPECT_EQ(cell->colorBg->sprite, "Goods/color_5");
  EXPECT_EQ(cell->pic->sprite, "Goods/0");
  EXPECT_EQ(cell->nameTxt->text, "Lv.12");
  ASSERT_NE(cell->ui_effect, nullptr);
  EXPECT_TRUE(Active(cell->ui_effect));
  EXPECT_EQ(cell->oldColor, 5);
  EXPECT_TRUE(Active(cell->red)) << "a filled cell leaves the mark to its owner";
  // A redraw must not clear the red mark, since the owner set it after filling the cell.
  cell->UpdateView();
  EXPECT_TRUE(Active(cell->red));

  cell->SetData(Make(3, 3));
  EXPECT_FALSE(Active(cell->ui_effect)) << "purple has no glow";

  // Set before SetData, because the name text is written while the cell is filled.
  cell->showName = false;
  cell->SetData(Make(3, 4, 12));
  EXPECT_EQ(cell->nameTxt->text, "");
  EXPECT_TRUE(Active(cell->ui_effect));
  EXPECT_EQ(cell->oldColor, 4);

  // Emptying a used cell has to hide what earlier items showed, including the red mark that a
  // filled cell leaves alone.
  cell->SetData(nullptr);
  for (const engine::Node* n : {cell->colorBg->node(), cell->pic->node(), cell->ui_effect, cell->starMask->node(),
                                cell->starMask1->node(), cell->red})
    EXPECT_FALSE(Active(n)) << n->name();
}

TEST_F(MysteryItemTest, FollowsOnlyItsOwnItemWhileShown) {
  MysteryItem* cell = Cell();
  ASSERT_NE(cell, nullptr);
  auto item = Make(1, 2, 3);
  auto twin = Make(1, 2, 3);  // equal in every field, another object
  model.SetData(MysteryVoList{item, twin});
  cell->SetData(item);
  // The event carries the twin, so a cell that compared by value or by type would redraw. The
  // match is by object, and the text stays at level 3.
  twin->level = 9;
  model.UpdateMysteryVo(twin);
  EXPECT_EQ(cell->nameTxt->text, "Lv.3");
  item->level = 5;
  model.UpdateMysteryVo(item);
  EXPECT_EQ(cell->nameTxt->text, "Lv.5");

  cell->node()->SetActive(false);
  item->level = 6;
  model.UpdateMysteryVo(item);
  // Showing the cell again does not redraw it, so the change made while it was hidden stays unseen
  // here.
  cell->node()->SetActive(true);
  EXPECT_EQ(cell->nameTxt->text, "Lv.5") << "hidden, it does not listen";
}

TEST_F(MysteryItemTest, AClickOpensTheTooltipWithTheCellsMenuTypeAndRaisesTheEvent) {
  MysteryItem* cell = Cell();
  ASSERT_NE(cell, nullptr);
  std::vector<MysteryItem*> clicks;
  cell->Event_OnClick.Add([&clicks](MysteryItem* c) { clicks.push_back(c); });
  auto item = Make(1, 2);
  cell->SetData(item);
  cell->menuType = 1;
  ASSERT_TRUE(cell->node()->GetComponent<engine::Button>()->Click());
  ASSERT_NE(MysteryTip::Ist(), nullptr);
  EXPECT_EQ(MysteryTip::Ist()->vo, item);
  EXPECT_EQ(MysteryTip::menuType, 1);
  EXPECT_EQ(clicks, std::vector<MysteryItem*>{cell});

  // Closed first, so that an active tooltip in the checks below could come only from the next
  // clicks.
  MysteryTip::Ist()->CloseView();
  cell->showTips = false;
  cell->OnClick();
  EXPECT_FALSE(MysteryTip::Ist()->node()->activeSelf());
  cell->showTips = true;
  cell->SetData(nullptr);
  cell->OnClick();
  EXPECT_FALSE(MysteryTip::Ist()->node()->activeSelf()) << "an empty cell opens nothing";
  // The event is raised for each of the three clicks, even with tooltips off or with no item, so a
  // listener must expect a cell without one.
  EXPECT_EQ(clicks.size(), 3u);
}

// ---- item texts ----

TEST_F(MysteryItemTest, BaseAttributesLeaveOutWhatExtraAndStarAttributesAdd) {
  auto item = Make(1, 3, 1, 2);  // attack 30 + extra 30 + two stars of 10; defence and life 30
  EXPECT_EQ(item->atk, 80);
  // The base is what remains after taking off the merged extra attributes: 80 − (30 + 20) = 30.
  EXPECT_EQ(item->GetAttrString("  "), "  攻击:  30\n  防御:  30\n  生命:  30");
  EXPECT_EQ(item->GetEnchantString("  "), "  完美 (攻击 +50)\n  完美 (暴击 +2%)");
  EXPECT_EQ(item->GetEnchantStrList(), (std::vector<std::string>{"完美 (攻击 +50)", "完美 (暴击 +2%)"}));

  // A star of a type no extra attribute has is left out of the merged attributes, so its
  // defence stays in the base text; life regeneration shows whole.
  auto odd = mysterytest::Item(1, 1, 1);
  Enchant big;
  big.SetValue(1, 40, 120);
  big.Calculate();
  odd->enchantList = {big, Attr(99, 5)};
  // Defence becomes 10 + 7 = 17. As no extra attribute has type 2, these 7 are not taken off
  // again.
  odd->starEnchantList = {Attr(2, 7)};
  odd->Calculate();
  // Assigned after Calculate, which would otherwise work the stats out anew.
  odd->hp_res = 12;
  EXPECT_EQ(odd->GetAttrString(), "攻击:  10\n防御:  17\n生命:  10\n生命回复:  12");
  // 40 − 40 leaves 0, and a stat with nothing left gets no line.
  odd->atk = 40;
  EXPECT_EQ(odd->GetAttrString(), "防御:  17\n生命:  10\n生命回复:  12") << "nothing left of the attack";
  // Type 99 has no name: the joined text shows the bare number without the prefix, and the list
  // form drops it.
  EXPECT_EQ(odd->GetEnchantString(" "), " 卓越 (攻击 +40)\n99");
  EXPECT_EQ(odd->GetEnchantStrList(), std::vector<std::string>{"卓越 (攻击 +40)"});

  // Two extra attributes of one type (a save can hold them) show as one, both taken from the base.
  auto twice = mysterytest::Item(1, 3, 1);
  twice->enchantList = {Attr(1, 5), Attr(1, 6)};
  twice->Calculate();
  // Attack is 30 + 5 + 6 = 41; taking off the merged 11 gives the base of 30 again.
  EXPECT_EQ(twice->GetAttrString(), "攻击:  30\n防御:  30\n生命:  30");
  EXPECT_EQ(twice->GetEnchantString(""), "完美 (攻击 +11)");
}

TEST_F(MysteryItemTest, PercentTextsAndNames) {
  BasePro pro;
  EXPECT_EQ(MysteryVo::GetPerStr(pro, "  "), "");
  pro.atk_per = 250;
  pro.crit_def = 99;
  pro.crit_atk = 100;
  // The values are hundredths of a percent, cut down to whole ones: 250 reads 2% and 99 reads 0%.
  // A field of 0 has no line, but 99 is not zero and keeps its line.
  EXPECT_EQ(MysteryVo::GetPerStr(pro, "  "), "  攻击: +2%\n  暴击伤害: 1%\n  暴伤减免: 0%");
  EXPECT_EQ(MysteryVo::TypeName(8), "鞋子");
  EXPECT_EQ(MysteryVo::TypeName(9), "通用");
  EXPECT_EQ(MysteryVo::QualityName(5), "红色");
  EXPECT_EQ(MysteryVo::QualityName(0), "普通");
}

}  // namespace
