/*
 * Checks the equipment tooltip and the selection list it opens, from the exact rich text of the
 * body to what each button does to the models. Showing an item refills one shared tooltip, so a
 * pointer taken from the first showing serves for the later ones. Button clicks go to the
 * equipment model, which changes the item; the tests then read the item, the tooltip's state and
 * the last toast. The change button hands over to the selection list, whose handlers live only
 * until it is hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/economy/GoodsModel.h"
#include "framework/ui/NumberUtil.h"
#include "growth/equipment/EquipItem.h"
#include "growth/equipment/EquipTip.h"
#include "growth/equipment/SelectEquipList.h"
#include "growth/equipment/ShowIcon.h"
#include "tests/growth/equipment/ui/EquipUiFixture.h"

using engine::Node;

namespace {

class EquipTipTest : public EquipUiTest {
 protected:
  // Returns the shared tooltip after filling it. Menu type 1 allows action buttons, while 0 gives
  // the body alone.
  EquipTip* Show(const std::shared_ptr<EquipVo>& item, int32_t menuType) {
    EquipTip::Show(item, menuType);
    return EquipTip::Ist();
  }
  // False both when no tooltip has been made yet and when it is hidden.
  static bool Open() { return EquipTip::Ist() && EquipTip::Ist()->node()->activeSelf(); }
  // The shown action buttons, by name.
  static std::string Buttons(const EquipTip* tip) {
    // The names come in the fixed order of the array below, joined by single spaces. Each button's
    // own active flag is read, so the state of the tooltip around it does not matter.
    std::string out;
    for (const engine::Button* b :
         {tip->btnOn, tip->btnOff, tip->btnChange, tip->btnLock, tip->btnUnLock, tip->btnSell})
      if (b->node()->activeSelf()) out += (out.empty() ? "" : " ") + b->node()->name();
    return out;
  }
  static int Stars(const EquipSubTip* body, const std::string& sprite) {
    int n = 0;
    // Stars that are switched off are skipped, as they may still carry a sprite from an earlier
    // item.
    for (const engine::Image* s : body->starList)
      if (s->node()->activeSelf() && s->sprite == sprite) ++n;
    return n;
  }
};

TEST_F(EquipTipTest, TheBodyOfAWornForgedItemWithExtraAttributes) {
  ForgeWeapon();
  auto item = Make(IRON, EQUIP_POS::use, 3);  // purple 1.95: attack 390, defence 195
  Enchant atk;
  // The first argument picks the attribute and the second its amount: these two show as attack +9
  // and life +88.
  atk.SetValue(1, 9, 120);
  Enchant life;
  life.SetValue(3, 88, 80);
  item->enchatList = {atk, life};
  // Make calculated the item before it had these attributes, so it is calculated again.
  item->Calculate();
  // Set after the calculation so that this figure stands; seven digits show both thousands
  // separators.
  item->power = 1234567;
  Bag({item});
  EquipSubTip* body = Show(item, 1)->tip;

  // Purple comes from the item's colour 3, the +5 from the strengthening level in the weapon
  // slot's forge record.
  EXPECT_EQ(body->nameText->text, "<color=#ff00ff>铁剑</color><color=#00ff00>    +5</color>");
  EXPECT_EQ(body->infoText->text, "部位：武器\n等级：10\n品质：紫色");
  EXPECT_EQ(body->nameBg->sprite, "Goods/name_bg3");
  EXPECT_EQ(body->icon->colorBg->sprite, "Goods/color_3");
  EXPECT_EQ(body->icon->pic->sprite, "Goods/1102");
  // Compared as a whole, with its nested and empty colour tags. The order is base values, extra
  // attributes, refining, strengthening, gem; the last three come from the forge record.
  EXPECT_EQ(
      body->msg->text,
      "<color=#ffba00>基础战力：1,234,567</color>\n"
      "<color=#00ff00>基础属性\n</color>    攻击:  390\n    防御:  195<color=#ff00ff></color><color=#ff0000></color>"
      "<color=#00ff00>\n<color=#00ff00>附加属性\n</color>    卓越 (攻击 +9)\n    优秀 (生命 +88)</color>"
      "<color=#ffba00>\n<color=#ffba00>精炼 +3\n</color>    防御  15</color>"
      "<color=#ff00ff>\n<color=#00ff00>强化属性\n</color>    攻击  50</color>"
      "<color=#ff00ff>\n<color=#00ff00>攻击晶石\n</color>    [Lv.2]    攻击  20</color>");
  EXPECT_TRUE(Active(body->stoneContainer));
  EXPECT_EQ(body->stonePic->sprite, "Goods/101");
  EXPECT_EQ(body->stoneName->text, "    魂石一  12星");
  // The soul row's crit of 150 is shown as 1.5%, so it counts hundredths of a percent.
  EXPECT_EQ(body->stoneText->text, "<color=#ffba00>    攻击  5\n    暴击  +1.5%</color>");
  // The iron row gives 6 stones and purple multiplies by 5: 6 x 5 = 30.
  EXPECT_EQ(body->priceText->text, "\n分解可获得 强化石x30");

  // Taken off: the same item carries no forge record.
  ASSERT_TRUE(EquipModel::Ist().OffEquip(item->id));
  item->power = 0;
  EquipTip::Show(item, 1);
  // The +5 goes along with the refining, strengthening, gem and soul parts. The purple colour and
  // the attack of 390 stay, because they belong to the item and not to the slot.
  EXPECT_EQ(body->nameText->text, "<color=#ff00ff>铁剑</color>");
  EXPECT_EQ(
      body->msg->text,
      "<color=#ffba00>基础战力：</color>\n"
      "<color=#00ff00>基础属性\n</color>    攻击:  390\n    防御:  195<color=#ff00ff></color><color=#ff0000></color>"
      "<color=#00ff00>\n<color=#00ff00>附加属性\n</color>    卓越 (攻击 +9)\n    优秀 (生命 +88)</color>")
      << "a power of 0 shows as nothing";
  EXPECT_FALSE(Active(body->stoneContainer));
}

TEST_F(EquipTipTest, GemTitleAndDismantleLineByColour) {
  Base_gem gem;
  gem.mhp = 80;
  // The key is the slot type, then the gem level, so this row serves a level 1 gem on the body
  // slot. It has to be in the table before the record below is configured.
  ConfigData::gemDic.Add(PairKey{6, 1}, std::make_shared<const Base_gem>(gem));
  auto f = std::make_shared<ForgeVo>();
  f->type = 6;
  f->gem = 1;
  f->Config();
  ForgeModel::Ist().SetData(ForgeList{f});
  auto cloth = Make(CLOTH, EQUIP_POS::use, 4);
  EquipSubTip* body = Show(cloth, 0)->tip;
  EXPECT_NE(body->msg->text.find("<color=#ff00ff>\n<color=#00ff00>生命晶石\n</color>    [Lv.1]    生命  80</color>"),
            std::string::npos)
      << body->msg->text;
  // At colour 4 the yield comes from the row's ora column, which is 1 for the cloth, and no longer
  // from its stone column.
  EXPECT_EQ(body->priceText->text, "<color=#ffba00>\n分解可获得 黑铁矿石x1</color>");

  EquipTip::Show(Make(WOOD, EQUIP_POS::bag, 5), 0);
  // At colour 5 the line offers no yield at all, only that the item can be upgraded.
  EXPECT_EQ(body->priceText->text, "<color=#ff0000>\n可升级</color>");
  EquipTip::Show(Make(WOOD, EQUIP_POS::bag, 0), 0);
  // At colour 0 the stone column counts once: 4 for the wood.
  EXPECT_EQ(body->priceText->text, "\n分解可获得 强化石x4");
  EXPECT_EQ(body->infoText->text, "部位：武器\n等级：1\n品质：普通");
}

TEST_F(EquipTipTest, StarsOfTwoGrades) {
  // A star value n lights n - 1 stars, and 0 and 1 hide the row. Up to 11 they are all of the
  // first grade; from 12 on, n - 11 stars turn to the second grade and 21 - n stay. For 19 that is
  // 8 and 2, for 21 it is 10 and 0.
  const struct {
    int32_t star;
    bool shown;
    int first, second;
  } cases[] = {{0, false, 0, 0}, {1, false, 0, 0}, {2, true, 1, 0},  {11, true, 10, 0},
               {12, true, 9, 1}, {19, true, 2, 8}, {20, true, 1, 9}, {21, true, 0, 10}};
  EquipSubTip* body = Show(Make(WOOD, EQUIP_POS::bag, 5), 0)->tip;
  ASSERT_EQ(body->starList.size(), 10u);
  for (const auto& c : cases) {
    SCOPED_TRACE("star " + std::to_string(c.star));
    EquipTip::Show(Make(WOOD, EQUIP_POS::bag, 5, c.star), 0);
    EXPECT_EQ(Active(body->starContainer), c.shown);
    // With the row hidden the single stars may keep their old state, so they are not counted.
    if (!c.shown) continue;
    EXPECT_EQ(Stars(body, "Tips/Star/1"), c.first);
    EXPECT_EQ(Stars(body, "Tips/Star/2"), c.second);
  }
  EquipTip::Show(Make(WOOD, EQUIP_POS::bag, 5, 12), 0);
  EXPECT_EQ(body->starList[0]->sprite, "Tips/Star/2") << "the first star is of the second grade";
}

TEST_F(EquipTipTest, TheFrameFitsTheContentShortlyAfterFilling) {
  EquipSubTip* body = Show(Make(WOOD, EQUIP_POS::bag), 0)->tip;
  ASSERT_NE(body->TipsContainer, nullptr);
  // A fixed-height content stands in for the texts.
  for (size_t i = 0; i < body->TipsContent->node()->childCount(); ++i)
    body->TipsContent->node()->GetChild(i)->SetActive(false);
  Node* filler = Node::Create("filler", body->TipsContent->node());
  filler->isRect = true;
  // The frame is the content plus 313: 100 gives 413 and 956 gives 1269. At 957 the sum would be
  // 1270, and the frame is held at 1250 instead.
  const struct { float content, frame; } cases[] = {{100, 413}, {956, 1269}, {957, 1250}};
  for (const auto& c : cases) {
    filler->size = {480, c.content};
    // Size and position are spoiled before each case, so the fit has to set both again.
    body->TipsContainer->size = {0, 0};
    body->TipsContainer->localPosition = {9, 9, 0};
    // Filling with the same item is enough to start a new fit, which lands within the two frames
    // stepped below.
    body->SetData(body->vo);
    EXPECT_EQ(body->TipsContainer->size, (engine::Vec2{0, 0})) << "not at once";
    frames.Step(2);
    EXPECT_EQ(body->TipsContainer->size, (engine::Vec2{550, c.frame})) << c.content;
    EXPECT_EQ(body->TipsContainer->localPosition, (engine::Vec3{0, 50, 0}));
  }
}

TEST_F(EquipTipTest, ButtonsByPositionMenuTypeLockAndOwner) {
  // Another owner's item or menu type 0 clears every button. The lock matters for a bag item,
  // where it swaps the lock buttons and removes selling, but not for a worn one, which offers only
  // the change. The off button appears in none of the cases.
  const struct {
    EQUIP_POS pos;
    int32_t locked, menuType;
    bool other;
    std::string buttons;
  } cases[] = {
      {EQUIP_POS::bag, 0, 1, false, "btnOn btnLock btnSell"},
      {EQUIP_POS::bag, 1, 1, false, "btnOn btnUnLock"},
      {EQUIP_POS::use, 0, 1, false, "btnChange"},
      {EQUIP_POS::use, 1, 1, false, "btnChange"},
      {EQUIP_POS::prev, 0, 1, false, "btnLock"},
      {EQUIP_POS::bag, 0, 0, false, ""},
      {EQUIP_POS::use, 0, 0, false, ""},
      {EQUIP_POS::bag, 0, 1, true, ""},
      {EQUIP_POS::use, 0, 1, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("position " + std::to_string(static_cast<int>(c.pos)) + " locked " + std::to_string(c.locked) +
                 " menu " + std::to_string(c.menuType) + (c.other ? " other" : ""));
    // After a state that shows every other button.
    Show(Make(WOOD, EQUIP_POS::bag), 1);
    Show(Make(WOOD, EQUIP_POS::use), 1);
    // The item never enters the equipment model: the buttons follow the fields of the item that is
    // shown.
    auto item = Make(WOOD, c.pos, 0, 0, c.locked);
    item->other = c.other;
    EquipTip* tip = Show(item, c.menuType);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(Open());
    EXPECT_EQ(tip->node()->parent(), main->tipLayer);
    EXPECT_EQ(Buttons(tip), c.buttons);
  }
}

TEST_F(EquipTipTest, AnotherItemsUpdateChangesNothing) {
  auto shown = Make(WOOD, EQUIP_POS::bag);
  auto other = Make(IRON, EQUIP_POS::use, 4);
  Bag({shown, other});
  EquipTip* tip = Show(shown, 1);
  const std::string name = tip->tip->nameText->text;
  // The other item is purple-or-better iron and worn, so a redraw with it by mistake would change
  // both the name and the buttons.
  EquipModel::Ist().UpdateEquipVo(other);
  EXPECT_EQ(tip->vo, shown);
  EXPECT_EQ(tip->tip->vo, shown);
  EXPECT_EQ(tip->tip->nameText->text, name);
  EXPECT_EQ(Buttons(tip), "btnOn btnLock btnSell");
}

TEST_F(EquipTipTest, WearingFromTheTooltipClosesItAndRaisesTheHerosPower) {
  auto wood = Make(WOOD, EQUIP_POS::bag);
  auto divine = Make(DIVINE, EQUIP_POS::bag);
  Bag({wood, divine});
  // Initialised with nothing worn, so the power taken next is the hero's own, without equipment.
  HeroModel::Ist().Init();
  const int64_t before = HeroModel::Ist().data->power;

  EquipTip* tip = Show(divine, 1);
  // The divine item needs level 90 and the hero has 50. The model refuses, and the tooltip closes
  // only after a wear that succeeded.
  ASSERT_TRUE(tip->btnOn->Click());
  EXPECT_EQ(LastToast(), "装备等级大于英雄等级，不可穿戴。");
  EXPECT_TRUE(Open()) << "a refused wear leaves the tooltip open";

  Show(wood, 1);
  ASSERT_TRUE(tip->btnOn->Click());
  EXPECT_FALSE(Open());
  EXPECT_EQ(wood->pos, static_cast<int32_t>(EQUIP_POS::use));
  EXPECT_GT(HeroModel::Ist().data->power, before);

  // Taking off has no button, but its handler still works.
  EXPECT_FALSE(tip->btnOff->node()->activeSelf());
  // Wearing closed the tooltip, so it is shown again to see the handler close it.
  Show(wood, 1);
  tip->OnClick_Off();
  EXPECT_FALSE(Open());
  EXPECT_EQ(wood->pos, static_cast<int32_t>(EQUIP_POS::bag));
}

TEST_F(EquipTipTest, LockingSwapsTheButtonsKeepsTheTooltipOpenAndMarksTheCell) {
  auto item = Make(WOOD, EQUIP_POS::bag);
  Bag({item});
  auto* cell = Load<EquipItem>("UI/Items/EquipItem");
  ASSERT_NE(cell, nullptr);
  // The cell is filled once and not touched again, so its lock mark has to follow the item's
  // change in the model.
  cell->SetData(item);
  EquipTip* tip = Show(item, 1);

  ASSERT_TRUE(tip->btnLock->Click());
  EXPECT_EQ(item->locked, 1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Buttons(tip), "btnOn btnUnLock");
  EXPECT_TRUE(Active(cell->locked));
  // The refusal is in the model as well, so it does not depend on the sell button being hidden.
  EXPECT_EQ(EquipModel::Ist().SellEquip(item), false) << "a locked item is not dismantled";

  ASSERT_TRUE(tip->btnUnLock->Click());
  EXPECT_EQ(item->locked, 0);
  EXPECT_EQ(Buttons(tip), "btnOn btnLock btnSell");
  EXPECT_FALSE(Active(cell->locked));
}

TEST_F(EquipTipTest, DismantlingFromTheTooltip) {
  // Blue multiplies the iron row's 6 stones by 3; red is the colour that dismantling refuses.
  auto blue = Make(IRON, EQUIP_POS::bag, 2);
  auto red = Make(WOOD, EQUIP_POS::bag, 5);
  Bag({blue, red});
  EquipTip* tip = Show(blue, 1);
  ASSERT_TRUE(tip->btnSell->Click());
  EXPECT_FALSE(Open());
  EXPECT_EQ(EquipModel::Ist().GetData(blue->id), nullptr);
  EXPECT_EQ(GoodsModel::Ist().GetNum(GoodsModel::STONE_ID), 18) << "6 × 3 iron ore";
  EXPECT_EQ(LastToast(), "获得18铁矿石");

  // Emptied so that the list can prove the refusal below is silent.
  MessageModel::msgList.clear();
  Show(red, 1);
  EXPECT_EQ(Buttons(tip), "btnOn btnLock btnSell");
  ASSERT_TRUE(tip->btnSell->Click());
  EXPECT_TRUE(Open()) << "a red item is not dismantled";
  EXPECT_NE(EquipModel::Ist().GetData(red->id), nullptr);
  EXPECT_TRUE(MessageModel::msgList.empty());
}

TEST_F(EquipTipTest, ChangingAWornItemOffersTheWearableBagItemsOfItsSlot) {
  auto worn = Make(WOOD, EQUIP_POS::use);
  auto iron = Make(IRON, EQUIP_POS::bag, 2);
  auto divine = Make(DIVINE, EQUIP_POS::bag);
  auto cloth = Make(CLOTH, EQUIP_POS::bag);
  auto wood = Make(WOOD, EQUIP_POS::bag, 1);
  // Only the iron and the second wood qualify: the divine item is above the hero's level and the
  // cloth belongs to another slot. In bag order iron comes first, and the list shows them
  // reversed.
  Bag({worn, iron, divine, cloth, wood});
  EquipTip* tip = Show(worn, 1);
  ASSERT_TRUE(tip->btnChange->Click());
  EXPECT_FALSE(Open());

  SelectEquipList* list = SelectEquipList::Ist();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->node()->parent(), main->winLayer);
  EXPECT_TRUE(list->node()->activeSelf());
  std::vector<SelectEquipItem*> cells;
  for (SelectEquipItem* c : list->cellList.list())
    if (!c->IsHide()) cells.push_back(c);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0]->GetData(), wood) << "the last candidate first";
  EXPECT_EQ(cells[1]->GetData(), iron);
  EXPECT_EQ(cells[1]->item->vo, iron);
  EXPECT_EQ(cells[1]->msg->text,
            "<color=#00a2ff>铁剑</color>  (战力 " + NumberUtil::Thousands(iron->power) + ")\n等级：10\n品质：蓝色");
  EXPECT_EQ(cells[1]->Describe(), "<color=#00a2ff>铁剑</color> Lv.10 蓝色 战力 " + NumberUtil::Thousands(iron->power));

  // Choosing swaps the two items in one step: the iron is worn and the old wood goes back to the
  // bag. The list then hides, which also drops the tooltip's handler.
  ASSERT_TRUE(cells[1]->node()->GetComponent<engine::Button>()->Click());
  EXPECT_EQ(iron->pos, static_cast<int32_t>(EQUIP_POS::use));
  EXPECT_EQ(worn->pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_FALSE(list->node()->activeSelf());
  EXPECT_TRUE(list->Event_OnSelectData.Empty());
}

TEST_F(EquipTipTest, ChangingWithoutCandidatesShowsTheToastAndLeavesNoHandler) {
  auto worn = Make(DIVINE, EQUIP_POS::use);
  // The second divine item fits the slot but not the hero's level, and the cloth fits the level
  // but not the slot. Make sets the worn position directly, so the level check does not stop the
  // first one.
  Bag({worn, Make(DIVINE, EQUIP_POS::bag), Make(CLOTH, EQUIP_POS::bag)});
  EquipTip* tip = Show(worn, 1);
  ASSERT_TRUE(tip->btnChange->Click());
  EXPECT_FALSE(Open());
  EXPECT_EQ(LastToast(), "没有合适的装备");
  SelectEquipList* list = SelectEquipList::Ist();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->node()->activeSelf());
  EXPECT_TRUE(list->Event_OnSelectData.Empty())
      << "a later opening by another window wears nothing through the tooltip";
}

TEST_F(EquipTipTest, TheSelectionListStaysOpenWhenAHandlerOpensItAgain) {
  auto a = Make(WOOD, EQUIP_POS::bag);
  auto b = Make(IRON, EQUIP_POS::bag);
  // The first access makes the list, still hidden.
  SelectEquipList* list = SelectEquipList::Ist();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->node()->activeSelf()) << "made hidden";
  list->OpenView({a, b});
  std::vector<std::shared_ptr<EquipVo>> chosen;
  // The handler opens the list again from inside the click, so hiding it after the handlers have
  // run would close the new view and drop this handler with it.
  list->Event_OnSelectData.Add([&](std::shared_ptr<EquipVo> vo) {
    chosen.push_back(vo);
    list->OpenView({vo});
  });
  // The last item comes first, so for {a, b} cell 0 holds b and cell 1 holds a.
  list->OnItemClick(list->cellList.list()[1]);
  EXPECT_EQ(chosen, (std::vector<std::shared_ptr<EquipVo>>{a}));
  EXPECT_TRUE(list->node()->activeSelf());
  EXPECT_FALSE(list->Event_OnSelectData.Empty());
  ASSERT_NE(list->closeBtn, nullptr);
  ASSERT_TRUE(list->closeBtn->Click());
  EXPECT_TRUE(list->Event_OnSelectData.Empty()) << "hiding clears the selection handlers";
}

}  // namespace
