/*
 * Tests the item tooltip: its text, its size, which buttons it offers and what they do. The
 * tooltip is one shared object that is filled again on each show, so pointers to it and its body
 * stay usable across shows, and leftovers from the previous item are a real risk. Actions go
 * through the model, and the tooltip then either closes, as after wearing or a sale, or stays open
 * and redraws, as after locking, levelling or starring. Changing an item passes control to a
 * selection list that wears the chosen one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/ui/Alert.h"
#include "framework/ui/ColorUtil.h"
#include "growth/equipment/ShowIcon.h"
#include "growth/mystery/MysteryItem.h"
#include "growth/mystery/MysteryTip.h"
#include "growth/mystery/SelectMysteryList.h"
#include "tests/growth/mystery/ui/MysteryUiFixture.h"

using engine::Node;

namespace {

class MysteryTipTest : public MysteryUiTest {
 protected:
  MysteryTip* Show(const std::shared_ptr<MysteryVo>& item, int32_t menuType) {
    MysteryTip::Show(item, menuType);
    return MysteryTip::Ist();
  }
  // A missing tooltip counts as closed, so this can be asked before the first show.
  static bool Open() { return MysteryTip::Ist() && MysteryTip::Ist()->node()->activeSelf(); }
  // Joins the names of the active buttons in this fixed order, so that one string comparison also
  // catches a button too many. The order of the array decides the expected strings below.
  static std::string Buttons(const MysteryTip* tip) {
    std::string out;
    for (const engine::Button* b : {tip->btnOn, tip->btnOff, tip->btnChange, tip->btnUp, tip->btnStar, tip->btnReset,
                                    tip->btnLock, tip->btnUnLock, tip->btnSell})
      if (b->node()->activeSelf()) out += (out.empty() ? "" : " ") + b->node()->name();
    return out;
  }
  // Adds to the stock and does not set it, so repeated calls in a test sum up.
  static void Hold(int32_t id, int32_t num) { GoodsModel::Ist().AddData(id, num); }
};

TEST_F(MysteryTipTest, TheBodyOfABagItemAtHeroLevel85) {
  auto item = Make(1, 3, 12, 3);
  // Replaces the computed power with a number long enough to show the digit grouping.
  item->power = 1234567;
  model.SetData(MysteryVoList{item});
  // The stock is in place before the show, because the text is composed at that moment. 1,234
  // covers the level's 120, so its line is green; 5 is short of the star's 32, so that line is
  // red.
  Hold(MysteryModel::MITHRIL, 1234);
  Hold(MysteryModel::TRUE_SILVER, 5);
  MysterySubTip* body = Show(item, 1)->tip;

  EXPECT_EQ(body->nameText->text, "<color=#ff00ff>秘宝1-3</color>");
  // The fixture's hero level of 85 allows item level 20: (85 − 60) / 10 × 10.
  EXPECT_EQ(body->infoText->text, "部位：武器\n等级：12  (最高20级)\n品质：紫色");
  EXPECT_EQ(body->nameBg->sprite, "Goods/name_bg3");
  EXPECT_EQ(body->icon->colorBg->sprite, "Goods/color_3");
  EXPECT_TRUE(Active(body->starContainer));
  // The tooltip has one bar for ten stars, so three stars give 0.3; the item cell uses two bars of
  // five.
  EXPECT_FLOAT_EQ(body->starMask->fillAmount, 0.3f);
  const std::string white = "<color=" + ColorUtil::GetColorStr(COLOR_TYPE::white) + ">";
  // The attack line merges the extra 30 with three stars of 10 into 60, and the base stays at 30.
  EXPECT_EQ(body->msg->text,
            "<color=#ffba00>基础战力：1,234,567</color>\n"
            "<color=#00ff00>基础属性\n</color>    攻击:  30\n    防御:  30\n    生命:  30"
            "<color=#ffba00>\n<color=#00ff00>附加属性\n</color>    完美 (攻击 +60)\n    完美 (暴击 +2%)</color>\n"
            "<color=#00ff00>\n升级需要:</color>秘银矿石x120<color=#00ff00>\n当前拥有:</color>秘银矿石x1,234"
            "<color=#ffba00>\n升星需要:</color>真银矿石x32<color=#ff0000>\n当前拥有:</color>真银矿石x5"
            "<color=#00ff00>\n\n分解可获得:</color><color=#ff0000>\n    银矿石x1</color>" +
                white + "\n    秘银矿石x660</color><color=#00ff00>\n\n(无星级可分解返还100%升级材料)</color>");

  // Another player's item: no cap, no costs, no dismantling.
  auto theirs = Make(1, 3, 12);
  theirs->other = true;
  Show(theirs, 0);
  EXPECT_EQ(body->infoText->text, "部位：武器\n等级：12\n品质：紫色");
  // The item shown before had three stars, so this also proves that its star bar was put away.
  EXPECT_FALSE(Active(body->starContainer));
  EXPECT_EQ(body->msg->text.find("升级需要"), std::string::npos);
  EXPECT_EQ(body->msg->text.find("分解可获得"), std::string::npos);

  // Below hero level 70 nothing can be levelled: the cap reads 0, not a negative level.
  HeroModel::Ist().data->level = 20;
  Show(item, 1);
  EXPECT_EQ(body->infoText->text, "部位：武器\n等级：12  (最高0级)\n品质：紫色");
}

TEST_F(MysteryTipTest, DismantleLinesByColourAndItemsWithoutExtraAttributes) {
  const struct {
    int32_t qua;
    const char* silver;  // empty: no dismantle section
    bool note;
  } cases[] = {{1, "", true}, {2, "", true}, {3, "银矿石x1", true}, {4, "银矿石x3", true}, {5, "银矿石x5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("quality " + std::to_string(c.qua));
    // A reference into the label, not a copy: the next show changes the text behind it, so it is
    // taken anew in each round.
    const std::string& text = Show(Make(2, c.qua), 1)->tip->msg->text;
    const bool section = *c.silver != '\0';
    EXPECT_EQ(text.find("分解可获得:") != std::string::npos, section);
    if (section) {
      EXPECT_NE(text.find(std::string("\n    ") + c.silver + "</color>"), std::string::npos);
      EXPECT_NE(text.find("\n    秘银矿石x"), std::string::npos);
    }
    EXPECT_EQ(text.find("(无星级可分解返还100%升级材料)") != std::string::npos, c.note);
  }

  // Built without the extra attributes that Make adds, to reach the text for an item that has
  // none.
  auto bare = mysterytest::Item(1, 1, 1);
  const std::string& text = Show(bare, 1)->tip->msg->text;
  EXPECT_NE(text.find("    生命:  10    无\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("附加属性"), std::string::npos);

  // Ten stars: no next star to pay for.
  EXPECT_NE(Show(Make(1, 2, 1, 10), 1)->tip->msg->text.find("升星需要:</color>已满星"), std::string::npos);
}

TEST_F(MysteryTipTest, TheFrameFitsTheContentShortlyAfterFilling) {
  MysterySubTip* body = Show(Make(1, 1), 0)->tip;
  ASSERT_NE(body->TipsContainer, nullptr);
  // A fixed-height content stands in for the texts.
  for (size_t i = 0; i < body->TipsContent->node()->childCount(); ++i)
    body->TipsContent->node()->GetChild(i)->SetActive(false);
  Node* filler = Node::Create("filler", body->TipsContent->node());
  filler->isRect = true;
  // The frame is the content plus 368: 100 gives 468 and 956 gives 1324. One unit more would need
  // 1325, and the frame then drops to a fixed 1150.
  const struct { float content, frame; } cases[] = {{100, 468}, {956, 1324}, {957, 1150}};
  for (const auto& c : cases) {
    filler->size = {480, c.content};
    // Size and position get wrong values first, so the later checks prove that the fitting has set
    // both.
    body->TipsContainer->size = {0, 0};
    body->TipsContainer->localPosition = {9, 9, 0};
    body->SetData(body->vo);
    EXPECT_EQ(body->TipsContainer->size, (engine::Vec2{0, 0})) << "not at once";
    // The fitting runs after the fill and not during it, so the frames have to advance before the
    // new size can be read.
    frames.Step(2);
    EXPECT_EQ(body->TipsContainer->size, (engine::Vec2{550, c.frame})) << c.content;
    EXPECT_EQ(body->TipsContainer->localPosition, (engine::Vec3{0, 50, 0}));
    // The head keeps to the frame's top and the content starts below it.
    const Node* head = body->TipsContainer->Find("head");
    ASSERT_NE(head, nullptr);
    // Positions are measured from the centre: for a frame of 468 the head's upper edge lies at
    // 234, and the content starts CONTENT_TOP below that.
    EXPECT_FLOAT_EQ(head->localPosition.y + head->size.y / 2, c.frame / 2);
    const Node* content = body->TipsContent->node();
    EXPECT_FLOAT_EQ(content->localPosition.y + c.content / 2, c.frame / 2 - MysterySubTip::CONTENT_TOP);
  }
}

TEST_F(MysteryTipTest, ButtonsByPositionMenuTypeLockAndOwner) {
  const struct {
    EQUIP_POS pos;
    int32_t locked, menuType;
    bool other;
    std::string buttons;
  } cases[] = {
      {EQUIP_POS::bag, 0, 1, false, "btnOn btnLock btnSell"},
      {EQUIP_POS::bag, 1, 1, false, "btnOn btnUnLock btnSell"},
      {EQUIP_POS::use, 0, 1, false, "btnChange btnUp btnStar btnReset"},
      {EQUIP_POS::use, 1, 1, false, "btnChange btnUp btnStar btnReset"},
      {EQUIP_POS::bag, 0, 0, false, ""},
      {EQUIP_POS::use, 0, 0, false, ""},
      {EQUIP_POS::bag, 0, 1, true, ""},
      {EQUIP_POS::use, 0, 1, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("position " + std::to_string(static_cast<int>(c.pos)) + " locked " + std::to_string(c.locked) +
                 " menu " + std::to_string(c.menuType) + (c.other ? " other" : ""));
    // After states that show every other button.
    Show(Make(1, 1), 1);
    Show(Make(1, 1, 1, 0, EQUIP_POS::use), 1);
    auto item = Make(1, 1, 1, 0, c.pos);
    item->locked = c.locked;
    item->other = c.other;
    MysteryTip* tip = Show(item, c.menuType);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(Open());
    EXPECT_EQ(tip->node()->parent(), main->tipLayer);
    EXPECT_EQ(Buttons(tip), c.buttons);
    EXPECT_FALSE(tip->btnTurnGold->node()->activeSelf()) << "as the template gives it";
  }
}

TEST_F(MysteryTipTest, WearingRaisesThePowerAndAnotherItemsEventsLeaveTheTooltipAlone) {
  auto item = Make(1, 4);
  model.SetData(MysteryVoList{item});
  // The baseline is taken with nothing worn, so the power can be compared with it both after
  // wearing and after taking off.
  HeroModel::Ist().Init();
  const int64_t before = HeroModel::Ist().data->power;
  MysteryTip* tip = Show(item, 1);

  Hold(MysteryModel::SILVER, 5);
  // The tooltip listens to item events, so the new item's event must not replace the item on
  // display.
  ASSERT_NE(model.MakeMystery(), nullptr) << "a build raises the new item's event";
  EXPECT_EQ(tip->vo, item);
  EXPECT_EQ(tip->tip->vo, item);
  EXPECT_EQ(Buttons(tip), "btnOn btnLock btnSell");

  ASSERT_TRUE(tip->btnOn->Click());
  EXPECT_FALSE(Open());
  EXPECT_EQ(item->pos, static_cast<int32_t>(EQUIP_POS::use));
  EXPECT_GT(HeroModel::Ist().data->power, before);

  EXPECT_FALSE(tip->btnOff->node()->activeSelf());
  Show(item, 1);
  // The take-off button is not shown for a worn item, so its handler is called directly. The power
  // has to return to exactly the baseline.
  tip->OnClick_Off();
  EXPECT_FALSE(Open());
  EXPECT_EQ(item->pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_EQ(HeroModel::Ist().data->power, before);
}

TEST_F(MysteryTipTest, LockingSwapsTheButtonsAndDismantlingSparesLockedAndStarredItems) {
  auto item = Make(1, 3);
  auto starred = Make(2, 3, 20, 1);
  model.SetData(MysteryVoList{item, starred});
  MysteryTip* tip = Show(item, 1);

  ASSERT_TRUE(tip->btnLock->Click());
  EXPECT_EQ(item->locked, 1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Buttons(tip), "btnOn btnUnLock btnSell");
  MessageModel::msgList.clear();
  // The sell button is offered for a locked item, but the click has no effect and gives no
  // message.
  ASSERT_TRUE(tip->btnSell->Click());
  EXPECT_TRUE(Open()) << "a locked item stays";
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_EQ(model.list.size(), 2u);

  ASSERT_TRUE(tip->btnUnLock->Click());
  EXPECT_EQ(Buttons(tip), "btnOn btnLock btnSell");
  ASSERT_TRUE(tip->btnSell->Click());
  EXPECT_FALSE(Open());
  EXPECT_EQ(model.list, MysteryVoList{starred});

  // Unlike the lock, a star is explained with a toast. In both cases the tooltip stays open
  // because the item still exists.
  Show(starred, 1);
  ASSERT_TRUE(tip->btnSell->Click());
  EXPECT_EQ(LastToast(), "已升星的装备请先重置再分解");
  EXPECT_TRUE(Open());
  EXPECT_EQ(model.list, MysteryVoList{starred});
}

TEST_F(MysteryTipTest, LevelStarAndResetOfAWornItemKeepTheTooltipOpenAndRefreshIt) {
  auto item = Make(1, 2, 20, 0, EQUIP_POS::use);
  model.SetData(MysteryVoList{item});
  MysteryTip* tip = Show(item, 1);

  // The item is at its cap and there is no ore either; the shortage is reported first. The cap
  // message appears once ore is there.
  ASSERT_TRUE(tip->btnUp->Click());
  EXPECT_EQ(LastToast(), "材料不足");
  EXPECT_EQ(item->level, 20);
  Hold(MysteryModel::MITHRIL, 200);
  ASSERT_TRUE(tip->btnUp->Click());
  EXPECT_EQ(LastToast(), "等级已达上限，请先提升人物等级") << "the cap at hero level 85 is 20";
  // Raises the cap to 30, so the same click now succeeds and the text must show both new numbers.
  HeroModel::Ist().data->level = 90;
  ASSERT_TRUE(tip->btnUp->Click());
  EXPECT_EQ(item->level, 21);
  EXPECT_TRUE(Open());
  EXPECT_NE(tip->tip->infoText->text.find("等级：21  (最高30级)"), std::string::npos);

  // Exactly the price of the first star, so the balance is 0 afterwards and the refund can be read
  // without subtraction.
  Hold(MysteryModel::TRUE_SILVER, 8);
  ASSERT_TRUE(tip->btnStar->Click());
  EXPECT_EQ(item->Star(), 1);
  EXPECT_TRUE(Active(tip->tip->starContainer));
  EXPECT_FLOAT_EQ(tip->tip->starMask->fillAmount, 0.1f);

  // The reset asks first; no keeps the star.
  ASSERT_TRUE(tip->btnReset->Click());
  ASSERT_NE(Alert::ist, nullptr);
  EXPECT_EQ(Alert::ist->msg->text, "重置升星会损失一级50%原有升星材料恢复到上一级，确定重置吗？");
  EXPECT_EQ(Alert::ist->btnLable1->text, "确定");
  EXPECT_EQ(Alert::ist->btnLable2->text, "取消");
  ASSERT_TRUE(Alert::ist->noBtn->Click());
  EXPECT_EQ(item->Star(), 1);
  ASSERT_TRUE(tip->btnReset->Click());
  ASSERT_TRUE(Alert::ist->yesBtn->Click());
  EXPECT_EQ(item->Star(), 0);
  EXPECT_EQ(GoodsModel::Ist().GetNum(MysteryModel::TRUE_SILVER), 4) << "half the star's 8 back";
  EXPECT_TRUE(Open());
  EXPECT_FALSE(Active(tip->tip->starContainer));
}

TEST_F(MysteryTipTest, ChangeOffersTheBagItemsOfTheSlotLastFirstAndWearsTheChoice) {
  auto worn = Make(3, 2, 1, 0, EQUIP_POS::use);
  // Of lower quality than the worn item and of a high level: the list offers items by slot and
  // does not filter out worse ones.
  auto a = Make(3, 1, 30);  // any level
  auto other = Make(4, 5);
  auto b = Make(3, 4);
  model.SetData(MysteryVoList{worn, a, other, b});
  MysteryTip* tip = Show(worn, 1);
  ASSERT_TRUE(tip->btnChange->Click());
  EXPECT_FALSE(Open());
  SelectMysteryList* list = SelectMysteryList::Ist();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->node()->activeSelf());
  EXPECT_EQ(list->node()->parent(), main->winLayer);
  std::vector<SelectMysteryItem*> cells;
  for (SelectMysteryItem* c : list->cellList.list())
    if (!c->IsHide()) cells.push_back(c);
  ASSERT_EQ(cells.size(), 2u);
  // The model holds a before b, and the selection shows them the other way round.
  EXPECT_EQ(cells[0]->GetData(), b);
  EXPECT_EQ(cells[1]->GetData(), a);
  EXPECT_EQ(cells[1]->item->vo, a);
  EXPECT_EQ(cells[1]->item->menuType, 0) << "a selection cell's tooltip is read-only";
  a->power = 4321;
  // Writing the power raises no event, so the cell is filled again to redraw its text.
  cells[1]->SetData(a);
  EXPECT_EQ(cells[1]->msg->text, "<color=#00ff00>秘宝3-1</color>  (战力 4,321)\n等级：30\n品质：绿色");

  ASSERT_TRUE(cells[1]->node()->GetComponent<engine::Button>()->Click());
  EXPECT_FALSE(list->node()->activeSelf());
  EXPECT_EQ(a->pos, static_cast<int32_t>(EQUIP_POS::use));
  EXPECT_EQ(worn->pos, static_cast<int32_t>(EQUIP_POS::bag));
  // The handler must be gone after the choice; if it stayed, a later selection would also run this
  // one.
  EXPECT_TRUE(list->Event_OnSelectData.Empty());

  // No candidate: the toast, no list, and the tooltip hides all the same.
  auto lone = Make(5, 1, 1, 0, EQUIP_POS::use);
  model.SetData(lone);
  Show(lone, 1);
  ASSERT_TRUE(tip->btnChange->Click());
  EXPECT_EQ(LastToast(), "没有合适的装备");
  EXPECT_FALSE(list->node()->activeSelf());
  EXPECT_FALSE(Open());
}

}  // namespace
