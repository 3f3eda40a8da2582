/*
 * Checks the equipment list through an item's life: created from its table row, computed, added,
 * worn, taken off, sorted and dismantled. An item's stats come from its row, colour, star, extra
 * attributes and the forge record of its slot, and change only when Calculate runs, so colour and
 * star must be set before it. The model, the forge, the hero and the goods are shared singletons
 * linked by events, and many tests assert both the result and the exact order of events. Expected
 * numbers depend on rounding halves to the even neighbour.
 */
#include "growth/equipment/EquipModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TimerModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/forge/ForgeManager.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/PowerUtil.h"
#include "liveops/main_screen/SettingModel.h"

namespace {

// The type is the slot the item goes in. The level is what the hero must have reached to wear it,
// and stone and ora are what dismantling pays out. The defaults give an item that anyone can wear
// and that yields no ore.
void AddEquipRow(int32_t typeId, int32_t type, int32_t atk, int32_t def, int64_t mhp, const std::string& name = "",
                 int32_t level = 0, int32_t stone = 0, int32_t ora = 0) {
  Base_equip row;
  row.typeid_ = typeId;
  row.type = type;
  row.atk = atk;
  row.def = def;
  row.mhp = mhp;
  row.name = name;
  row.level = level;
  row.stone = stone;
  row.ora = ora;
  ConfigData::equipDic.Add(typeId, std::make_shared<const Base_equip>(row));
}

// Turns the model's three events into entries of one log, so that a test can compare both which
// events were raised and in what order.
class EquipModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three rows share slot 1, so they can replace one another. The one of level 30 stays out of
    // reach of the heroes used here and serves for refusals. The rows of slots 2 and 3 have no
    // stats, only ore for dismantling.
    AddEquipRow(110001, 1, 100, 50, 1000, "木剑");
    AddEquipRow(120001, 1, 10, 5, 100);
    AddEquipRow(160001, 6, 0, 30, 500, "布衣");
    AddEquipRow(130001, 1, 500, 0, 0, "重剑", 30);
    AddEquipRow(140001, 2, 0, 0, 0, "项链", 1, 10, 3);
    AddEquipRow(150001, 3, 0, 0, 0, "护手", 1, 4, 0);
    MessageModel::msgList.clear();
    // The order matters: TearDown removes the first token from the list event and the second from
    // the equip event.
    tokens = {EquipModel::event_updateList.Add([this] { log.push_back("list"); }),
              EquipModel::event_EquipChange.Add([this] { log.push_back("equip"); })};
    voToken = EquipModel::event_updateVo.Add(
        [this](std::shared_ptr<EquipVo> vo) { log.push_back("vo" + std::to_string(vo->id)); });
  }
  // The events are static and outlive the fixture, while the handlers capture this. Left in place,
  // they would write to the log of a destroyed test object.
  void TearDown() override {
    EquipModel::event_updateList.Remove(tokens[0]);
    EquipModel::event_EquipChange.Remove(tokens[1]);
    EquipModel::event_updateVo.Remove(voToken);
  }
  // Colour is set before Calculate because the constructor computes no stats. A test that changes
  // an item afterwards has to call Calculate again to see the effect.
  static std::shared_ptr<EquipVo> Make(int32_t typeId, EQUIP_POS pos, int32_t color = 0, int32_t locked = 0) {
    auto vo = std::make_shared<EquipVo>(typeId, pos);
    vo->color = color;
    vo->locked = locked;
    vo->Calculate();
    return vo;
  }
  static std::vector<std::string> Toasts() { return {MessageModel::msgList.begin(), MessageModel::msgList.end()}; }
  EquipModel& model = EquipModel::Ist();
  std::vector<std::string> log;
  std::vector<EventToken> tokens;
  EventToken voToken = 0;
};

TEST_F(EquipModelTest, NewItemFromItsRow) {
  // The counter holds the next id to hand out: 41 goes to the first item and 42 to the one after
  // it.
  AutoIncrement::GoodsId = 41;
  EquipVo vo(110001, EQUIP_POS::bag);
  EXPECT_EQ(vo.id, 41);
  EXPECT_EQ(AutoIncrement::GoodsId, 42);
  EXPECT_EQ(vo.typeid_, 110001);
  EXPECT_EQ(vo.pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_EQ(vo.color, 0);
  EXPECT_EQ(vo.Star(), 0);
  EXPECT_EQ(vo.locked, 0);
  EXPECT_TRUE(vo.enchatList.empty());
  EXPECT_EQ(vo.basic->name, "木剑");
  // No star row was added, yet the pointer is set, so a missing star row is replaced by an empty
  // one, as a missing equipment row is at the end of this test.
  ASSERT_NE(vo.starBasic, nullptr);
  EXPECT_EQ(vo.atk, 0) << "nothing is computed before Calculate";

  vo.Calculate();
  EXPECT_EQ(vo.atk, 100);
  EXPECT_EQ(vo.def, 50);
  EXPECT_EQ(vo.mhp, 1000);
  EXPECT_EQ(vo.bp, PowerUtil::Power(vo));
  EXPECT_EQ(vo.power, vo.bp) << "a bag item carries no forge bonus";
  EXPECT_EQ(EquipVo(120001, EQUIP_POS::bag).id, 42) << "every item takes a new id";

  EquipVo missing(999, EQUIP_POS::bag);
  missing.Calculate();
  ASSERT_NE(missing.basic, nullptr);
  EXPECT_EQ(missing.power, 0) << "a missing row is an empty one";
}

TEST_F(EquipModelTest, ColourAndStarScaleTheRowStats) {
  Base_star star;
  star.rate = 500;
  star.atk = 999;  // the star row's own attack does not count
  star.crit = 50;  // its other stats do
  // The key is the slot type and then the star count. A rate of 500 ten-thousandths adds 5
  // percent, which is the 1.05 in the case below.
  ConfigData::starDic.Add(PairKey{1, 3}, std::make_shared<const Base_star>(star));
  const struct {
    int32_t typeId, color, star;
    int32_t atk, def;
    int64_t mhp;
    int32_t crit;
  } cases[] = {
      {110001, 4, 0, 293, 146, 2930, 0},  // 146.5 rounds to even
      {120001, 1, 0, 12, 6, 125, 0},      {110001, 0, 0, 100, 50, 1000, 0},
      {110001, 5, 3, 923, 461, 9230, 50},  // m = 1.05 × 8.79 = 9.2295; 9229.5 rounds to even
      {110001, 6, 0, 100, 50, 1000, 0},  // pink has no rate of its own
  };
  // Each stat is its row value times the colour rate and the star rate, rounded once at the end.
  // For colour 1 the rate is 1.25: 10 gives 12.5, stored as 12, and 5 gives 6.25, stored as 6. For
  // colour 5 with three stars, 50 × 9.2295 = 461.475 gives 461.
  for (const auto& c : cases) {
    auto vo = std::make_shared<EquipVo>(c.typeId, EQUIP_POS::bag);
    vo->color = c.color;
    vo->SetStar(c.star);
    vo->Calculate();
    EXPECT_EQ(vo->atk, c.atk) << c.color << "/" << c.star;
    EXPECT_EQ(vo->def, c.def) << c.color << "/" << c.star;
    EXPECT_EQ(vo->mhp, c.mhp) << c.color << "/" << c.star;
    EXPECT_EQ(vo->crit, c.crit) << c.color << "/" << c.star;
  }
}

TEST_F(EquipModelTest, ExtraAttributesAddTheirStat) {
  auto vo = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  Enchant life, crit, none;
  // The arguments are the type, the value and the flow. Only the 88 reaches the life total, 1000 +
  // 88; the 120 is kept on the attribute and adds to no stat.
  life.SetValue(3, 88, 120);
  crit.SetValue(6, 300);
  none.SetValue(18, 500);  // not an extra-attribute type: adds nothing
  vo->enchatList = {life, crit, none};
  vo->Calculate();
  EXPECT_EQ(vo->mhp, 1088);
  EXPECT_EQ(vo->crit, 300);
  EXPECT_EQ(vo->hurt_boss, 0);
  EXPECT_EQ(vo->enchatList[0].flow, 120);
}

TEST_F(EquipModelTest, TheSlotsForgeRecordCountsOnlyWhileWorn) {
  Base_stren stren;
  stren.type = 1;
  stren.atk = 7;
  // The key is the slot type and the forge level. The row has to be there before NewGameData,
  // which builds the slot records from it.
  ConfigData::strenDic.Add(PairKey{1, 0}, std::make_shared<const Base_stren>(stren));
  ForgeManager::Ist().NewGameData();
  auto worn = Make(110001, EQUIP_POS::use);
  auto bagged = Make(110001, EQUIP_POS::bag);
  EXPECT_EQ(worn->atk, 107);
  // bp leaves the forge bonus out and power includes it, so two equal items keep the same bp
  // wherever they are, and only the worn one has a higher power.
  EXPECT_EQ(worn->bp, bagged->bp);
  EXPECT_GT(worn->power, worn->bp);
  EXPECT_EQ(bagged->power, bagged->bp);

  // A forge record that changes recomputes the item worn in its slot type.
  model.SetData(EquipVoList{bagged, worn});
  log.clear();
  // The change is made on a copy, so the stored record stays as it was until SetData swaps it in
  // and raises the events under test.
  auto slot = ForgeVo::CopyData(*ForgeModel::Ist().GetData(1));
  slot->atk = 20;  // as if a level had been raised
  ForgeModel::Ist().SetData(slot);
  EXPECT_EQ(worn->atk, 120);
  // One item event, for the worn sword. The bagged one has the same slot type but is not
  // recomputed.
  EXPECT_EQ(log, (std::vector<std::string>{"equip", "vo" + std::to_string(worn->id)}));
}

TEST_F(EquipModelTest, PreviewAndSnapshotItemsTakeTheirOwnForgeRecord) {
  ForgeManager::Ist().NewGameData();
  // A bare record with nothing but a slot type and an attack bonus, so the expected attack is
  // simply 100 plus that bonus.
  auto withAtk = [](int32_t type, int32_t atk) {
    auto vo = std::make_shared<ForgeVo>();
    vo->type = type;
    vo->atk = atk;
    return vo;
  };
  // Written straight into the stored record, so no event recomputes anything. The preview item
  // made next reads the 5 in its own Calculate.
  ForgeModel::Ist().GetData(1)->atk = 5;
  auto preview = Make(110001, EQUIP_POS::prev);
  EXPECT_EQ(preview->atk, 105) << "without a preview record: the slot's record";
  ForgeModel::Ist().prevVo = withAtk(1, 9);
  preview->Calculate();
  EXPECT_EQ(preview->atk, 109);
  ForgeModel::Ist().prevVo = withAtk(6, 9);
  preview->Calculate();
  EXPECT_EQ(preview->atk, 105) << "a preview record of another slot type does not apply";

  // Another player's item carries that player's record wherever it is.
  auto theirs = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  // The flag and the record go together: with other set, Calculate takes otherVo in place of the
  // local player's slot record, and the item being in the bag no longer keeps the bonus out.
  theirs->other = true;
  theirs->otherVo = withAtk(1, 30);
  theirs->Calculate();
  EXPECT_EQ(theirs->atk, 130);
  EXPECT_EQ(theirs->bp, Make(110001, EQUIP_POS::bag)->bp);
  EXPECT_GT(theirs->power, theirs->bp);
}

TEST_F(EquipModelTest, WornItemsSumIsTheHerosEquipmentSource) {
  auto sword = Make(110001, EQUIP_POS::use);
  auto coat = Make(160001, EQUIP_POS::use, 1);
  auto spare = Make(120001, EQUIP_POS::bag);
  model.SetData(EquipVoList{sword, spare, coat});
  // Handing over a whole list raises one list event, not one per item, and no equip event even
  // though two of the items are already worn.
  EXPECT_EQ(log, (std::vector<std::string>{"list"}));

  const BasePro sum = model.CalcHeroEquip();
  EXPECT_EQ(sum.atk, 100);
  EXPECT_EQ(sum.def, 50 + 38);  // 30 × 1.25 = 37.5 rounds to even
  // The coat's 500 × 1.25 = 625. The spare sword's 100 is left out because it is in the bag.
  EXPECT_EQ(sum.mhp, 1000 + 625);
  EXPECT_EQ(model.GetEquipUsed(6), coat);
  EXPECT_EQ(model.GetEquipUsed(2), nullptr);
  EXPECT_EQ(model.GetEquipUsed(), (EquipVoList{sword, coat}));
  EXPECT_EQ(model.BagNum(), 1);
  EXPECT_FALSE(model.IsFull());

  // Called by hand because filling the list raised no equip event, so the hero has not yet seen
  // these items. Its own defence of 6 then comes on top of the 88.
  HeroModel::Ist().EquipChange();
  EXPECT_EQ(HeroModel::Ist().data->equipPro.def, 88);
  EXPECT_EQ(HeroModel::Ist().data->def, 6 + 88);
}

TEST_F(EquipModelTest, SetDataAppendsNewItemsAndReplacesKnownOnes) {
  // The new game's two items.
  auto sword = Make(110001, EQUIP_POS::bag);
  auto coat = Make(160001, EQUIP_POS::bag);
  model.SetData(sword);
  model.SetData(coat);
  // A null item is ignored: the list stays at two entries and the log at two events.
  model.SetData(std::shared_ptr<EquipVo>());
  ASSERT_EQ(model.list.size(), 2u);
  EXPECT_NE(sword->id, coat->id);
  EXPECT_EQ(log, (std::vector<std::string>{"list", "list"}));

  log.clear();
  auto worn = Make(110001, EQUIP_POS::use);
  // The id decides whether an item is known. With the sword's id this object takes over the
  // sword's place in the list, and the log shows an equip and an item event instead of a list
  // event.
  worn->id = sword->id;
  model.SetData(worn);
  ASSERT_EQ(model.list.size(), 2u);
  EXPECT_EQ(model.list[0], worn) << "replaced in place";
  EXPECT_EQ(log, (std::vector<std::string>{"equip", "vo" + std::to_string(worn->id)}));

  log.clear();
  // A reward entry carries either an equipment item or goods. AddList keeps the equipment and
  // passes over the goods and the null entry, so three entries add one item.
  auto reward = std::make_shared<MixVo>(Make(120001, EQUIP_POS::bag), nullptr);
  auto goods = std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(11, 3));
  model.AddList(MixList{reward, goods, nullptr});
  model.AddList(MixList{});
  ASSERT_EQ(model.list.size(), 3u);
  EXPECT_EQ(model.list[2], reward->evo);
  EXPECT_EQ(log, (std::vector<std::string>{"list"}));
  // Marks that the list has changed since the last automatic sale. The timed run in the auto-sell
  // test depends on it.
  EXPECT_TRUE(model.newNum);
}

TEST_F(EquipModelTest, WearingSwapsTheSlotsItemAndTakingOffReturnsIt) {
  Base_stren stren;
  stren.type = 1;
  stren.atk = 7;
  ConfigData::strenDic.Add(PairKey{1, 0}, std::make_shared<const Base_stren>(stren));
  ForgeManager::Ist().NewGameData();
  auto sword = Make(110001, EQUIP_POS::bag);
  auto spare = Make(120001, EQUIP_POS::bag);
  auto coat = Make(160001, EQUIP_POS::bag);
  auto heavy = Make(130001, EQUIP_POS::bag);
  model.SetData(EquipVoList{sword, spare, coat, heavy});
  log.clear();

  // Nothing is worn in the slot yet, so no item has to be moved back and the list keeps its order.
  // The events come as equip, item, list.
  ASSERT_TRUE(model.OnEquip(sword->id));
  EXPECT_EQ(sword->pos, static_cast<int32_t>(EQUIP_POS::use));
  EXPECT_EQ(sword->atk, 107) << "the slot's forge record counts once worn";
  EXPECT_EQ(log, (std::vector<std::string>{"equip", "vo" + std::to_string(sword->id), "list"}));
  EXPECT_EQ(model.list, (EquipVoList{sword, spare, coat, heavy})) << "the worn item keeps its place";
  EXPECT_EQ(HeroModel::Ist().data->equipPro.atk, 107) << "the hero recomputes on the change";

  ASSERT_TRUE(model.OnEquip(spare->id));
  EXPECT_EQ(sword->pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_EQ(sword->atk, 100);
  EXPECT_EQ(sword->power, sword->bp) << "back in the bag, no forge bonus";
  EXPECT_EQ(model.list, (EquipVoList{spare, coat, heavy, sword})) << "the replaced item goes to the end";
  EXPECT_EQ(model.GetEquipUsed(1), spare);
  // The spare sword's own 10 plus the slot's 7: the forge bonus belongs to the slot and passes to
  // whatever is worn there.
  EXPECT_EQ(HeroModel::Ist().data->equipPro.atk, 17);

  // Refusals change nothing.
  log.clear();
  const struct {
    int32_t id;
    const char* toast;
  } refusals[] = {
      {heavy->id, "装备等级大于英雄等级，不可穿戴。"},  // row level 30 above hero level 1
      {spare->id, "装备不在背包里。"},  // already worn
      {-7, "装备不在背包里。"},  // no such item
  };
  // The toasts are cleared for each case, so the comparison also proves that a refusal shows
  // exactly one message. The first text says the item's level is above the hero's, the other that
  // the item is not in the bag.
  for (const auto& r : refusals) {
    MessageModel::msgList.clear();
    EXPECT_FALSE(model.OnEquip(r.id));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{r.toast}));
  }
  // The check on its own returns null for a refused item; the second argument turns the toast on
  // or off.
  EXPECT_EQ(model.CheckOnEquip(heavy->id, false), nullptr);
  MessageModel::msgList.clear();
  EXPECT_EQ(model.CheckOnEquip(spare->id, false), nullptr);
  EXPECT_TRUE(MessageModel::msgList.empty()) << "no toast without showMsg";
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(model.GetEquipUsed(1), spare);

  EXPECT_FALSE(model.OffEquip(sword->id)) << "not worn";
  EXPECT_FALSE(model.OffEquip(-7));
  ASSERT_TRUE(model.OffEquip(spare->id));
  EXPECT_EQ(spare->pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_EQ(spare->power, spare->bp);
  // Taking off puts the item at the end of the list, just as being replaced does.
  EXPECT_EQ(model.list.back(), spare);
  EXPECT_EQ(log, (std::vector<std::string>{"equip", "vo" + std::to_string(spare->id), "list"}));
  EXPECT_EQ(model.GetEquipUsed().size(), 0u);
  EXPECT_EQ(HeroModel::Ist().data->equipPro.atk, 0);
}

TEST_F(EquipModelTest, HeroPowerAfterWearingTheStartingItems) {
  ForgeManager::Ist().NewGameData();  // no forge rows: every record is empty
  for (int32_t typeId : {110001, 160001}) model.SetData(Make(typeId, EQUIP_POS::bag));
  std::vector<PowerChangeVo> powers;
  EventToken t = MessageModel::Event_PowerChange.Add([&](PowerChangeVo vo) { powers.push_back(vo); });
  // Indexes 0 and 1 still name the sword and the coat for the second call, because wearing into an
  // empty slot does not reorder the list.
  ASSERT_TRUE(model.OnEquip(model.list[0]->id));
  ASSERT_TRUE(model.OnEquip(model.list[1]->id));
  MessageModel::Event_PowerChange.Remove(t);

  // Level-1 hero (atk 12, def 6, mhp 220, dge 307, hit 7, crit 307, ten 7, res 10) plus the
  // sword (100, 50, 1000) and the coat (def 30, mhp 500) at colour 0:
  // atk 112, def 86, mhp 1720.
  // Base power: 112 × 1.8 + 86 × 1.2 = 304.8; + 1720 × 0.12 = 511.2; + 10 × 0.6 = 517.2 → 517.
  // Power: 201.6 × 1.0007 × 1.0307 = 207.93 (attack); (103.2 + 206.4) × 1.0307 × 1.0007 = 319.33
  // (defence); 6 + 527.26 = 533.26 → 533.
  const HeroVo& hero = *HeroModel::Ist().data;
  EXPECT_EQ(hero.atk, 112);
  EXPECT_EQ(hero.def, 86);
  EXPECT_EQ(hero.mhp, 1720);
  EXPECT_EQ(hero.bpow, 517);
  EXPECT_EQ(hero.power, 533);
  // One power message for each item put on. The listener is removed before the strengthening
  // below, so that step is not counted.
  ASSERT_EQ(powers.size(), 2u);
  EXPECT_EQ(powers.back().newPower, 533);

  // Strengthening the weapon slot: the record recomputes the worn sword and the hero.
  Base_stren step;
  step.type = 1;
  step.level = 1;
  step.stid = 11;
  step.snum = 2;
  step.atk = 20;
  ConfigData::strenDic.Add(PairKey{1, 1}, std::make_shared<const Base_stren>(step));
  // The step costs snum pieces of goods stid, here 2 of number 11, so 3 of the 5 remain.
  GoodsModel::Ist().AddData(11, 5);
  ASSERT_TRUE(ForgeModel::Ist().Stren(1));
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 3);
  // atk 132: base power 237.6 + 103.2 + 206.4 + 6 = 553.2 → 553; power 237.6 × 1.0007 × 1.0307
  // = 245.07, + 319.33 + 6 = 570.39 → 570.
  EXPECT_EQ(hero.atk, 132);
  EXPECT_EQ(hero.bpow, 553);
  EXPECT_EQ(hero.power, 570);
}

TEST_F(EquipModelTest, BestBagItemAndUpgradeMark) {
  HeroModel::Ist().data = std::make_shared<HeroVo>(10);
  // bp is overwritten after Make so that the comparisons use round numbers unrelated to the rows.
  // A later Calculate on such an item would replace the number.
  auto withBp = [](int32_t typeId, EQUIP_POS pos, int32_t color, int64_t bp) {
    auto vo = Make(typeId, pos, color);
    vo->bp = bp;
    return vo;
  };
  auto wornOrange = withBp(110001, EQUIP_POS::use, 4, 1000);
  auto purple = withBp(120001, EQUIP_POS::bag, 3, 2000);
  auto purpleTwin = withBp(120001, EQUIP_POS::bag, 3, 2000);
  auto tooHigh = withBp(130001, EQUIP_POS::bag, 5, 9000);  // row level 30
  auto red = withBp(110001, EQUIP_POS::bag, 5, 1500);
  auto weak = withBp(110001, EQUIP_POS::bag, 0, 10);
  // The order is part of the test: purple stands before its equal twin, and that decides which of
  // the two is returned as the best.
  model.SetData(EquipVoList{wornOrange, weak, purple, tooHigh, purpleTwin, red});

  // Its bp of 2000 beats the worn 1000, so the colour alone holds the mark back. BestEquipOnBag
  // below ignores colour and does return this item.
  EXPECT_FALSE(model.CheckForUse(purple)) << "purple never marks over a worn orange";
  EXPECT_TRUE(model.CheckForUse(red));
  EXPECT_FALSE(model.CheckForUse(weak));
  EXPECT_FALSE(model.CheckForUse(tooHigh)) << "above the hero's level";
  EXPECT_FALSE(model.CheckForUse(wornOrange));
  EXPECT_FALSE(model.CheckForUse(nullptr));
  EXPECT_EQ(model.BestEquipOnBag(1), purple) << "colours play no part; the earlier of equal bp wins";

  // With both purples at 900, below the worn 1000, the red one at 1500 is the best left. The item
  // with 9000 stays out because of its level.
  purple->bp = purpleTwin->bp = 900;
  EXPECT_EQ(model.BestEquipOnBag(1), red);
  red->bp = 1000;
  EXPECT_EQ(model.BestEquipOnBag(1), nullptr) << "nothing beats the worn item strictly";

  auto coat = withBp(160001, EQUIP_POS::bag, 0, 5);
  model.SetData(coat);
  EXPECT_TRUE(model.CheckForUse(coat)) << "an empty slot takes any wearable item";
  // A bp of 5 is enough here, since there is no worn item in slot 6 to beat.
  EXPECT_EQ(model.BestEquipOnBag(6), coat);
  EXPECT_EQ(model.BestEquipOnBag(7), nullptr);
}

TEST_F(EquipModelTest, SortingAndListQueries) {
  auto coat = Make(160001, EQUIP_POS::bag);
  auto heavy = Make(130001, EQUIP_POS::bag);  // slot 1, level 30
  auto swordBlue = Make(110001, EQUIP_POS::bag, 2);
  auto swordWhite = Make(110001, EQUIP_POS::use, 0);
  auto neck = Make(140001, EQUIP_POS::bag);  // slot 2, level 1
  swordBlue->SetStar(3);
  coat->SetStar(2);
  model.SetData(EquipVoList{coat, heavy, swordBlue, neck, swordWhite});
  EXPECT_EQ(model.StarNum(), 5) << "bag and worn";
  EXPECT_EQ(model.GetEquipListByType(1, 0), (EquipVoList{heavy, swordBlue})) << "bag items only, list order";
  // The second argument is a level limit, and 0 means no limit. With 10 the sword of level 30
  // drops out.
  EXPECT_EQ(model.GetEquipListByType(1, 10), (EquipVoList{swordBlue}));
  log.clear();
  model.SortEquip();
  // The worn item leads, then the rest follow by slot: 1, 1, 2, 6. Within slot 1 the blue sword
  // with three stars comes before the plain one, although that one has the higher level.
  EXPECT_EQ(model.list, (EquipVoList{swordWhite, swordBlue, heavy, neck, coat}));
  EXPECT_EQ(log, (std::vector<std::string>{"list"}));
  // An item must compare equal to itself, or the comparison would not give a sort a valid order.
  EXPECT_EQ(EquipModel::CompareEquip(swordBlue, swordBlue), 0);
}

TEST_F(EquipModelTest, DismantlingAMixedBag) {
  EXPECT_EQ(model.BreakEquip(nullptr, 5), 0) << "an empty list";
  auto lockedOrange = Make(140001, EQUIP_POS::bag, 4, 1);
  auto orange = Make(140001, EQUIP_POS::bag, 4);
  auto purple = Make(140001, EQUIP_POS::bag, 3);
  auto wornBlue = Make(140001, EQUIP_POS::use, 2);
  model.SetData(EquipVoList{lockedOrange, orange, purple, wornBlue});
  log.clear();

  // Without an item the call works on the whole bag: every unlocked item up to the given colour
  // goes, and the result is their number. The locked orange and the worn blue stay.
  EXPECT_EQ(model.BreakEquip(nullptr, 4), 2);
  EXPECT_EQ(model.list, (EquipVoList{lockedOrange, wornBlue}));
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 50) << "purple: stone 10 × 5";
  EXPECT_EQ(GoodsModel::Ist().GetNum(12), 3) << "orange: its black iron ore";
  // The first toast is for iron ore, the second for black iron ore. The orange item adds nothing
  // to the iron ore; otherwise the total would be above 50.
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"获得50铁矿石", "获得黑铁矿石x3"}));
  EXPECT_EQ(log, (std::vector<std::string>{"list"}));

  // Nothing eligible: no ore, no toast, no event.
  MessageModel::msgList.clear();
  log.clear();
  EXPECT_EQ(model.BreakEquip(nullptr, 5), 0);
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_TRUE(log.empty());

  // Colour factors: white 1, green 2, blue 3; a white item of stone 4 gives 4.
  const struct { int32_t color, ore; } factors[] = {{0, 4}, {1, 8}, {2, 12}, {3, 20}};
  // The ore adds up from one round to the next, so the difference is checked. The worn blue
  // necklace is still in the list for thresholds 2 and 3, and the count of 1 shows that it is
  // passed over.
  for (const auto& f : factors) {
    auto glove = Make(150001, EQUIP_POS::bag, f.color);
    EXPECT_EQ(glove->StoneNum(), f.ore);
    model.SetData(glove);
    const int32_t before = GoodsModel::Ist().GetNum(11);
    EXPECT_EQ(model.BreakEquip(nullptr, f.color), 1);
    EXPECT_EQ(GoodsModel::Ist().GetNum(11) - before, f.ore) << f.color;
  }
  EXPECT_EQ(EquipVo::ColorPrice(5), 5);
  // Numbers outside the colour range get the factor 1, so the price is never zero or negative for
  // them.
  EXPECT_EQ(EquipVo::ColorPrice(6), 1);
  EXPECT_EQ(EquipVo::ColorPrice(-1), 1);
}

TEST_F(EquipModelTest, DismantlingPaysOnlyForAnItemTheBagHolds) {
  auto held = Make(150001, EQUIP_POS::bag, 1);
  auto red = Make(150001, EQUIP_POS::bag, 5);
  model.SetData(EquipVoList{held, red});
  // An equal id is not enough: the item must be the very object in the list, or a copy could be
  // paid for while the original stays.
  auto stranger = Make(150001, EQUIP_POS::bag, 1);
  stranger->id = held->id;  // even one that looks like a held item
  log.clear();
  EXPECT_EQ(model.BreakEquip(stranger, 5), 0);
  EXPECT_FALSE(model.SellEquip(stranger));
  EXPECT_FALSE(model.SellEquip(nullptr));
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 0);
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(model.list.size(), 2u);

  EXPECT_FALSE(model.SellEquip(red)) << "red items are never dismantled";
  EXPECT_TRUE(model.SellEquip(held));
  // Stone 4 times the green factor 2.
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 8);
  EXPECT_EQ(model.list, (EquipVoList{red}));
  EXPECT_FALSE(model.SellEquip(held)) << "gone: a second sale pays nothing";
  EXPECT_EQ(GoodsModel::Ist().GetNum(11), 8);
}

TEST_F(EquipModelTest, AutoSellAtAndAroundTheThreshold) {
  int settings = 0;
  EventToken t = SettingModel::event_update.Add([&] { ++settings; });
  // Stores the threshold and raises the settings event once. The cases below write the field
  // directly, so they raise no such event.
  SettingModel::SellChange(3);
  SettingModel::event_update.Remove(t);
  EXPECT_EQ(SettingModel::sell_equip_color, 3);
  EXPECT_EQ(settings, 1);

  const struct {
    int32_t threshold, color, locked;
    EQUIP_POS pos;
    bool gone;
  } cases[] = {
      {0, 0, 0, EQUIP_POS::bag, true},  // the default threshold takes white items
      {0, 0, 1, EQUIP_POS::bag, false},  // locked
      {0, 0, 0, EQUIP_POS::use, false},  // worn
      {0, 1, 0, EQUIP_POS::bag, false},  // above the threshold
      {3, 3, 0, EQUIP_POS::bag, true},   {3, 4, 0, EQUIP_POS::bag, false},
      {5, 4, 0, EQUIP_POS::bag, true},   {5, 5, 0, EQUIP_POS::bag, false},  // red never
      {-1, 0, 0, EQUIP_POS::bag, false},  // switched off
  };
  ::Timer& second = *TimerModel::Ist().Timer(1000);
  for (const auto& c : cases) {
    SettingModel::sell_equip_color = c.threshold;
    auto item = Make(140001, c.pos, c.color, c.locked);
    // A list replaces the whole content, unlike a single item, which is added. An item that
    // survived one case is therefore gone in the next, and each case starts with exactly one.
    model.SetData(EquipVoList{item});
    ASSERT_TRUE(model.newNum);
    // Restarts the one-second timer, so that the first half second cannot complete a tick begun in
    // an earlier case and the second half second does.
    second.time = 0;
    TimerModel::Ist().Update(0.5f);
    ASSERT_EQ(model.list.size(), 1u) << "nothing before the tick";
    TimerModel::Ist().Update(0.5f);
    EXPECT_EQ(model.list.empty(), c.gone) << "threshold " << c.threshold << " colour " << c.color;
    // A run that removes something raises a list event, which would set the flag again; it still
    // has to end up cleared, or a sale would run every second. With a negative threshold no run
    // takes place and the flag stays set.
    EXPECT_EQ(model.newNum, c.threshold < 0) << "cleared after a run, also after its own list event";
  }

  // A run only follows a list change.
  SettingModel::sell_equip_color = 0;
  // Even an empty list counts as a change and sets the flag, so one tick is needed to clear it
  // before the next steps.
  model.SetData(EquipVoList{});
  TimerModel::Ist().Update(1.0f);
  ASSERT_FALSE(model.newNum);
  // This item qualifies for the sale, but it is put in behind the model's back, so the flag stays
  // off and the tick leaves it alone.
  model.list.push_back(Make(150001, EQUIP_POS::bag));  // no event
  TimerModel::Ist().Update(1.0f);
  EXPECT_EQ(model.list.size(), 1u);
  model.AddList(MixList{});  // an empty reward list raises nothing
  TimerModel::Ist().Update(1.0f);
  EXPECT_EQ(model.list.size(), 1u);
  model.AddList(MixList{std::make_shared<MixVo>(Make(150001, EQUIP_POS::bag), nullptr)});
  TimerModel::Ist().Update(1.0f);
  EXPECT_TRUE(model.list.empty()) << "the run takes every eligible item, not only the new one";
}

TEST_F(EquipModelTest, TheBagMayGoAboveItsCapacity) {
  MixList rewards;
  for (int i = 0; i < 120; ++i) rewards.push_back(std::make_shared<MixVo>(Make(150001, EQUIP_POS::bag), nullptr));
  // The worn sword goes in first, which keeps the gloves at the end of the list for the sales
  // below.
  model.SetData(Make(110001, EQUIP_POS::use));
  model.AddList(rewards);
  EXPECT_EQ(model.BagNum(), 120) << "worn items do not count";
  EXPECT_TRUE(model.IsFull());
  model.AddList(MixList{std::make_shared<MixVo>(Make(150001, EQUIP_POS::bag), nullptr)});
  EXPECT_EQ(model.BagNum(), 121) << "rewards are never refused for space";
  // The two sales find the exact limit: 121 less one is 120 and still full, one more leaves 119
  // and there is room again.
  EXPECT_TRUE(model.SellEquip(model.list.back()));
  EXPECT_TRUE(model.IsFull());
  EXPECT_TRUE(model.SellEquip(model.list.back()));
  EXPECT_FALSE(model.IsFull());
}

}  // namespace
