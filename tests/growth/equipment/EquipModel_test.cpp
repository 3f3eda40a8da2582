#include "growth/equipment/EquipModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "growth/forge/ForgeManager.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/PowerUtil.h"

namespace {

void AddEquipRow(int32_t typeId, int32_t type, int32_t atk, int32_t def, int64_t mhp, const std::string& name = "") {
  Base_equip row;
  row.typeid_ = typeId;
  row.type = type;
  row.atk = atk;
  row.def = def;
  row.mhp = mhp;
  row.name = name;
  ConfigData::equipDic.Add(typeId, std::make_shared<const Base_equip>(row));
}

class EquipModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddEquipRow(110001, 1, 100, 50, 1000, "木剑");
    AddEquipRow(120001, 1, 10, 5, 100);
    AddEquipRow(160001, 6, 0, 30, 500, "布衣");
    tokens = {EquipModel::event_updateList.Add([this] { log.push_back("list"); }),
              EquipModel::event_EquipChange.Add([this] { log.push_back("equip"); })};
    voToken = EquipModel::event_updateVo.Add([this](std::shared_ptr<EquipVo> vo) { log.push_back("vo" + std::to_string(vo->id)); });
  }
  void TearDown() override {
    EquipModel::event_updateList.Remove(tokens[0]);
    EquipModel::event_EquipChange.Remove(tokens[1]);
    EquipModel::event_updateVo.Remove(voToken);
  }
  static std::shared_ptr<EquipVo> Make(int32_t typeId, EQUIP_POS pos, int32_t color = 0) {
    auto vo = std::make_shared<EquipVo>(typeId, pos);
    vo->color = color;
    vo->Calculate();
    return vo;
  }
  EquipModel& model = EquipModel::Ist();
  std::vector<std::string> log;
  std::vector<EventToken> tokens;
  EventToken voToken = 0;
};

TEST_F(EquipModelTest, NewItemFromItsRow) {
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
  ConfigData::starDic.Add(PairKey{1, 3}, std::make_shared<const Base_star>(star));
  const struct {
    int32_t typeId, color, star;
    int32_t atk, def;
    int64_t mhp;
    int32_t crit;
  } cases[] = {
      {110001, 4, 0, 293, 146, 2930, 0},  // 146.5 rounds to even
      {120001, 1, 0, 12, 6, 125, 0},
      {110001, 0, 0, 100, 50, 1000, 0},
      {110001, 5, 3, 923, 461, 9230, 50},  // m = 1.05 × 8.79 = 9.2295; 9229.5 rounds to even
      {110001, 6, 0, 100, 50, 1000, 0},    // pink has no rate of its own
  };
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
  ConfigData::strenDic.Add(PairKey{1, 0}, std::make_shared<const Base_stren>(stren));
  ForgeManager::Ist().NewGameData();
  auto worn = Make(110001, EQUIP_POS::use);
  auto bagged = Make(110001, EQUIP_POS::bag);
  EXPECT_EQ(worn->atk, 107);
  EXPECT_EQ(worn->bp, bagged->bp);
  EXPECT_GT(worn->power, worn->bp);
  EXPECT_EQ(bagged->power, bagged->bp);

  // A forge record that changes recomputes the item worn in its slot type.
  model.SetData(EquipList{bagged, worn});
  log.clear();
  auto slot = ForgeVo::CopyData(*ForgeModel::Ist().GetData(1));
  slot->atk = 20;  // as if a level had been raised
  ForgeModel::Ist().SetData(slot);
  EXPECT_EQ(worn->atk, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"equip", "vo" + std::to_string(worn->id)}));
}

TEST_F(EquipModelTest, WornItemsSumIsTheHerosEquipmentSource) {
  auto sword = Make(110001, EQUIP_POS::use);
  auto coat = Make(160001, EQUIP_POS::use, 1);
  auto spare = Make(120001, EQUIP_POS::bag);
  model.SetData(EquipList{sword, spare, coat});
  EXPECT_EQ(log, (std::vector<std::string>{"list"}));

  const BasePro sum = model.CalcHeroEquip();
  EXPECT_EQ(sum.atk, 100);
  EXPECT_EQ(sum.def, 50 + 38);  // 30 × 1.25 = 37.5 rounds to even
  EXPECT_EQ(sum.mhp, 1000 + 625);
  EXPECT_EQ(model.GetEquipUsed(6), coat);
  EXPECT_EQ(model.GetEquipUsed(2), nullptr);
  EXPECT_EQ(model.GetEquipUsed(), (EquipList{sword, coat}));
  EXPECT_EQ(model.BagNum(), 1);
  EXPECT_FALSE(model.IsFull());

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
  model.SetData(std::shared_ptr<EquipVo>());
  ASSERT_EQ(model.list.size(), 2u);
  EXPECT_NE(sword->id, coat->id);
  EXPECT_EQ(log, (std::vector<std::string>{"list", "list"}));

  log.clear();
  auto worn = Make(110001, EQUIP_POS::use);
  worn->id = sword->id;
  model.SetData(worn);
  ASSERT_EQ(model.list.size(), 2u);
  EXPECT_EQ(model.list[0], worn) << "replaced in place";
  EXPECT_EQ(log, (std::vector<std::string>{"equip", "vo" + std::to_string(worn->id)}));

  log.clear();
  auto reward = std::make_shared<MixVo>(Make(120001, EQUIP_POS::bag), nullptr);
  auto goods = std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(11, 3));
  model.AddList(MixList{reward, goods, nullptr});
  model.AddList(MixList{});
  ASSERT_EQ(model.list.size(), 3u);
  EXPECT_EQ(model.list[2], reward->evo);
  EXPECT_EQ(log, (std::vector<std::string>{"list"}));
  EXPECT_TRUE(model.newNum);
}

}  // namespace
