/*
 * Drives an equipment cell and a simpler icon through SetData and checks the resulting sprites,
 * texts and active nodes. The fixture loads a new cell for each test; Make supplies items, and
 * ForgeWeapon sets up the forge state that a worn weapon displays. Most tests reuse one cell for
 * several items, so they also check that nothing of the previous item is left showing. Updates
 * arrive through the shared EquipModel event, and clicks lead to the shared EquipTip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "growth/equipment/EquipItem.h"
#include "growth/equipment/EquipTip.h"
#include "growth/equipment/ShowIcon.h"
#include "tests/growth/equipment/ui/EquipUiFixture.h"

using engine::Node;

namespace {

class EquipItemTest : public EquipUiTest {
 protected:
  // The base SetUp runs before the cell is loaded. A failed ASSERT here makes gtest skip the test
  // body, so the tests can use cell without checking it.
  void SetUp() override {
    EquipUiTest::SetUp();
    cell = Load<EquipItem>("UI/Items/EquipItem");
    ASSERT_NE(cell, nullptr);
  }
  // The names of the cell's glow effects.
  std::vector<std::string> Effects() const {
    // Looks at direct children only and ignores whether they are active, so a hidden effect is
    // still listed.
    std::vector<std::string> out;
    for (size_t i = 0; i < cell->node()->childCount(); ++i) {
      const std::string& name = cell->node()->GetChild(i)->name();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (name.rfind("UI_", 0) == 0) out.push_back(name);
    }
    return out;
  }
  EquipItem* cell = nullptr;
};

TEST_F(EquipItemTest, ABagItemShowsFrameByColourPictureLevelAndLockMark) {
  auto white = Make(WOOD, EQUIP_POS::bag);
  cell->SetData(white);
  EXPECT_EQ(cell->colorBg->sprite, "Goods/color_0");
  EXPECT_EQ(cell->pic->sprite, "Goods/1101");
  EXPECT_TRUE(Active(cell->colorBg));
  EXPECT_TRUE(Active(cell->pic));
  EXPECT_EQ(cell->nameTxt->text, "Lv.1");
  EXPECT_EQ(cell->stren->text, "");
  EXPECT_FALSE(Active(cell->locked));
  EXPECT_FALSE(Active(cell->starContainer));
  EXPECT_FALSE(Active(cell->stonePic));
  EXPECT_TRUE(Effects().empty());

  // After the position, Make takes colour, star and lock flag: here colour 2, no star, locked.
  auto locked = Make(IRON, EQUIP_POS::bag, 2, 0, 1);
  // Set before SetData, which decides there whether to write the level.
  cell->showName = false;
  cell->SetData(locked);
  EXPECT_EQ(cell->colorBg->sprite, "Goods/color_2");
  EXPECT_EQ(cell->nameTxt->text, "") << "the level only when the cell shows names";
  EXPECT_TRUE(Active(cell->locked));
}

// First fills the cell with a worn, locked, red, starred item and a red mark, so that each part
// has something to hide. The ASSERTs confirm that the stars, stone and glow were really on.
TEST_F(EquipItemTest, AnEmptyCellHidesEverything) {
  ForgeWeapon();
  cell->SetData(Make(IRON, EQUIP_POS::use, 5, 12, 1));
  cell->ShowRed(true);
  ASSERT_TRUE(Active(cell->starContainer));
  ASSERT_TRUE(Active(cell->stonePic));
  ASSERT_EQ(Effects(), std::vector<std::string>{"UI_5"});

  cell->SetData(nullptr);
  EXPECT_EQ(cell->nameTxt->text, "");
  EXPECT_EQ(cell->stren->text, "");
  for (const Node* n : {cell->colorBg->node(), cell->pic->node(), cell->locked, cell->starContainer,
                        cell->stonePic->node(), cell->red, cell->ui_effect})
    EXPECT_FALSE(Active(n)) << n->name();
}

TEST_F(EquipItemTest, OrangeAndRedItemsGlowInTheirColour) {
  cell->SetData(Make(WOOD, EQUIP_POS::bag, 4));
  EXPECT_EQ(Effects(), std::vector<std::string>{"UI_4"});
  EXPECT_TRUE(Active(cell->ui_effect));
  // A second item of the same colour must not add another effect child.
  cell->SetData(Make(WOOD, EQUIP_POS::bag, 4));
  EXPECT_EQ(Effects(), std::vector<std::string>{"UI_4"}) << "the same colour keeps its effect";
  cell->SetData(Make(WOOD, EQUIP_POS::bag, 5));
  EXPECT_EQ(Effects(), std::vector<std::string>{"UI_5"}) << "another colour replaces it";
  EXPECT_EQ(cell->oldColor, 5);
  cell->SetData(Make(WOOD, EQUIP_POS::bag, 3));
  // The effect child stays in place; only ui_effect is switched off.
  EXPECT_EQ(Effects(), std::vector<std::string>{"UI_5"});
  EXPECT_FALSE(Active(cell->ui_effect)) << "purple hides it";
}

TEST_F(EquipItemTest, RedItemsShowTheirStarCountLessOne) {
  // The number shown is star - 1, and only for colour 5. Star 1 gives 0 and hides the container;
  // 10 gives 9 with no tens digit; 11 gives 10, so ones 0 and tens 1; 21 gives 20. Colour 4 shows
  // no stars even at 12.
  const struct {
    int32_t color, star;
    bool shown;
    std::string ones;
    bool tens;
    std::string tensDigit;
  } cases[] = {
      {5, 1, false, "", false, ""},
      {5, 2, true, "Tips/Num/1", false, ""},
      {5, 10, true, "Tips/Num/9", false, ""},
      {5, 11, true, "Tips/Num/0", true, "Tips/Num/1"},
      {5, 12, true, "Tips/Num/1", true, "Tips/Num/1"},
      {5, 21, true, "Tips/Num/0", true, "Tips/Num/2"},
      {4, 12, false, "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.color) + " star " + std::to_string(c.star));
    cell->SetData(Make(WOOD, EQUIP_POS::bag, c.color, c.star));
    EXPECT_EQ(Active(cell->starContainer), c.shown);
    // The digit columns are blank for hidden rows, so there is nothing to compare.
    if (!c.shown) continue;
    EXPECT_EQ(cell->starNum->sprite, c.ones);
    EXPECT_EQ(Active(cell->starNum1), c.tens);
    if (c.tens) {
      EXPECT_EQ(cell->starNum1->sprite, c.tensDigit);
    }
  }
}

TEST_F(EquipItemTest, AWornItemShowsItsSlotsStrengthenLevelAndSoulStoneAndTheBagItemNeither) {
  // Called without a star count, this yields a soul row whose stone reads 12: ones digit 2, tens
  // digit 1.
  ForgeWeapon();
  auto worn = Make(IRON, EQUIP_POS::use);
  cell->SetData(worn);
  EXPECT_EQ(cell->stren->text, "+5");
  EXPECT_TRUE(Active(cell->stonePic));
  EXPECT_EQ(cell->stonePic->sprite, "Goods/101");
  EXPECT_TRUE(Active(cell->stoneNum));
  EXPECT_EQ(cell->stoneNum->sprite, "Tips/Num/2");
  EXPECT_TRUE(Active(cell->stoneNum1));
  EXPECT_EQ(cell->stoneNum1->sprite, "Tips/Num/1");

  // Same weapon type, but in the bag: strengthening and soul stone belong to the slot, so both
  // must vanish.
  cell->SetData(Make(IRON, EQUIP_POS::bag));
  EXPECT_EQ(cell->stren->text, "");
  EXPECT_FALSE(Active(cell->stonePic));
}

TEST_F(EquipItemTest, SoulStoneDigitsFollowTheSoulRowsStars) {
  // The soul stars are shown as they are, not less one: 3 reads 3 and 10 reads 1 and 0. With 0 the
  // stone itself stays and both digits are hidden.
  const struct {
    int32_t star;
    bool ones;
    std::string onesDigit;
    bool tens;
  } cases[] = {{3, true, "Tips/Num/3", false}, {10, true, "Tips/Num/0", true}, {0, false, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.star);
    // Removes the soul row of the previous round before ForgeWeapon sets one up with the next star
    // count.
    ConfigData::soulDic.Clear();
    ForgeWeapon(c.star);
    cell->SetData(Make(IRON, EQUIP_POS::use));
    ASSERT_TRUE(Active(cell->stonePic));
    EXPECT_EQ(Active(cell->stoneNum), c.ones);
    if (c.ones) {
      EXPECT_EQ(cell->stoneNum->sprite, c.onesDigit);
    }
    EXPECT_EQ(Active(cell->stoneNum1), c.tens);
  }
}

TEST_F(EquipItemTest, FollowsOnlyItsOwnItemsChangesWhileShown) {
  auto item = Make(WOOD, EQUIP_POS::bag);
  // Same type but locked, so taking over the wrong item would show up in the lock mark.
  auto other = Make(WOOD, EQUIP_POS::bag, 0, 0, 1);
  cell->SetData(item);
  EquipModel::event_updateVo.Invoke(other);
  EXPECT_EQ(cell->vo, item);
  EXPECT_FALSE(Active(cell->locked));

  // A new record of the same item (same id) replaces the shown one.
  auto copy = std::make_shared<EquipVo>(*item);
  copy->locked = 1;
  EquipModel::event_updateVo.Invoke(copy);
  EXPECT_EQ(cell->vo, copy);
  EXPECT_TRUE(Active(cell->locked));

  // Compared with the count just before hiding, so other listeners on the shared event do not
  // matter; the cell must remove exactly its own.
  const size_t listening = EquipModel::event_updateVo.Count();
  cell->SetIsHide(true);
  EXPECT_EQ(cell->vo, nullptr) << "hiding drops the item";
  EXPECT_EQ(EquipModel::event_updateVo.Count(), listening - 1);
}

TEST_F(EquipItemTest, AClickOpensTheTooltipWithTheCellsMenuTypeAndRaisesTheClickEvent) {
  std::vector<EquipItem*> clicked;
  // Records every click, since the event is expected with an empty cell and with tooltips switched
  // off too.
  cell->Event_OnClick.Add([&](EquipItem* c) { clicked.push_back(c); });
  auto* button = cell->node()->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);

  ASSERT_TRUE(button->Click());
  // Has to come before the first click with an item, which brings the tooltip into being.
  EXPECT_EQ(EquipTip::Ist(), nullptr) << "an empty cell opens no tooltip";
  EXPECT_EQ(clicked.size(), 1u);

  auto item = Make(WOOD, EQUIP_POS::bag);
  cell->SetData(item);
  cell->menuType = 1;
  ASSERT_TRUE(button->Click());
  ASSERT_NE(EquipTip::Ist(), nullptr);
  EXPECT_TRUE(Active(EquipTip::Ist()));
  EXPECT_EQ(EquipTip::Ist()->node()->parent(), main->tipLayer);
  EXPECT_EQ(EquipTip::Ist()->vo, item);
  EXPECT_EQ(EquipTip::menuType, 1);

  // Closed first, otherwise the tooltip left open by the previous click would hide the effect of
  // showTips.
  EquipTip::Ist()->CloseView();
  cell->showTips = false;
  ASSERT_TRUE(button->Click());
  EXPECT_FALSE(Active(EquipTip::Ist()));
  EXPECT_EQ(clicked, (std::vector<EquipItem*>{cell, cell, cell}));
}

TEST_F(EquipItemTest, SaysInWordsWhatItShows) {
  EXPECT_EQ(cell->Describe(), "") << "an empty cell";
  cell->SetData(Make(WOOD, EQUIP_POS::bag));
  EXPECT_EQ(cell->Describe(), "<color=#ffffff>木剑</color> Lv.1 普通");
  ForgeWeapon();
  auto worn = Make(IRON, EQUIP_POS::use, 5, 12, 1);
  cell->SetData(worn);
  // The stars follow the cell's rule, so star 12 is written as 11; +5 is the strengthening of the
  // weapon slot.
  EXPECT_EQ(cell->Describe(), "<color=#ff0000>铁剑</color> Lv.10 红色 +5 ★11 已穿戴 已锁定");
  auto bagged = Make(IRON, EQUIP_POS::bag, 2, 1);
  cell->SetData(bagged);
  EXPECT_EQ(cell->Describe(), "<color=#00a2ff>铁剑</color> Lv.10 蓝色")
      << "the slot's strengthening is the worn item's";
  cell->SetIsHide(true);
  EXPECT_EQ(cell->Describe(), "");

  auto* icon = Load<ShowIcon>("UI/Items/ShowIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Describe(), "");
  icon->SetData(worn);
  // For equipment the icon gives the item's own description unchanged.
  EXPECT_EQ(icon->Describe(), worn->Describe());
  auto mystery = std::make_shared<MysteryVo>();
  Base_mystery row;
  row.name = "神秘戒指";
  row.color = 4;
  mystery->basic = std::make_shared<const Base_mystery>(row);
  icon->SetData(mystery);
  // A mystery item has only its coloured name and quality, with no level.
  EXPECT_EQ(icon->Describe(), "<color=#ffba00>神秘戒指</color> 橙色");
}

TEST_F(EquipItemTest, TheIconShowsAnEquipmentOrAMysteryItem) {
  auto* icon = Load<ShowIcon>("UI/Items/ShowIcon");
  ASSERT_NE(icon, nullptr);
  // Filled beforehand so that the empty text below proves SetData clears it.
  icon->stren->text = "+9";
  icon->SetData(Make(IRON, EQUIP_POS::bag, 3));
  EXPECT_EQ(icon->colorBg->sprite, "Goods/color_3");
  EXPECT_EQ(icon->pic->sprite, "Goods/1102");
  EXPECT_EQ(icon->stren->text, "");

  auto mystery = std::make_shared<MysteryVo>();
  Base_mystery row;
  row.color = 4;
  row.icon = 7001;
  mystery->basic = std::make_shared<const Base_mystery>(row);
  icon->SetData(mystery);
  // Setting a mystery item drops the equipment, so the icon does not hold both.
  EXPECT_EQ(icon->vo, nullptr);
  EXPECT_EQ(icon->colorBg->sprite, "Goods/color_4");
  EXPECT_EQ(icon->pic->sprite, "Goods/7001");

  icon->SetIsHide(true);
  EXPECT_EQ(icon->mvo, nullptr);
  // The typed empty pointer selects the equipment form of SetData; a bare nullptr would fit the
  // mystery form as well. Hiding has already dropped the mystery item, so the icon now has
  // neither.
  icon->SetData(std::shared_ptr<EquipVo>());
  EXPECT_EQ(icon->pic->sprite, "Goods/7001") << "with neither item the pictures stay";
}

}  // namespace
