/*
 * Gives the goods window tests a newly built scene over a small goods table with known values, and
 * short helpers that make stacks, mixed entries and bags. SetUp prepares the data, then the table,
 * then the scene; a derived fixture that overrides it must call it before adding its own rows.
 * Many expected sprites, texts and limits in the tests come straight from the rows here, so
 * changing a row changes those results.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipVo.h"
#include "tests/support/TestSupport.h"

// The shipped window templates over a handful of goods rows.
class GoodsUiTest : public ::testing::Test {
 protected:
  static constexpr int32_t ORE = 11;  // colour 2, type 1
  static constexpr int32_t GOLD_ORE = 12;  // colour 4, type 1
  static constexpr int32_t RED_STONE = 13;  // colour 5, type 1
  static constexpr int32_t BOX = 201;  // type 200, level 10
  static constexpr int32_t MYSTERY = 301;  // type 300
  // Same type as MYSTERY but another id, which lets a test tell spending by id from spending by
  // type.
  static constexpr int32_t OTHER_MYSTERY = 302;
  static constexpr int32_t PACK = 905;  // type 900, 328 vouchers

  void SetUp() override {
    testsupport::UseShippedData();
    // Emptied after the data setup so that only the rows below can be found; an id such as 999 is
    // then sure to be missing.
    ConfigData::goodsDic.Clear();
    Row(ORE, "铁矿石", 1, 2, 7, 0, "打造装备的材料", "挂机获得");
    Row(GOLD_ORE, "黑铁矿", 1, 4, 8, 0, "锻造材料", "");
    Row(RED_STONE, "红星石", 1, 5, 9, 0, "升红材料", "");
    Row(BOX, "精英宝箱", 200, 3, 201, 10, "打开获得奖励", "精英怪掉落");
    Row(MYSTERY, "神秘宝箱", 300, 5, 301, 0, "打开获得神秘装备", "");
    Row(OTHER_MYSTERY, "神秘礼盒", 300, 5, 302, 0, "打开获得神秘装备", "");
    Row(PACK, "328代金券", 900, 4, 905, 0, "使用获得代金券", "");
    main = Main::BuildScene();
  }
  void TearDown() override { ConfigData::goodsDic.Clear(); }

  // Type, colour, icon and level are all int32_t, so swapped arguments still compile: 1, 2, 7, 0
  // means type 1, colour 2, icon 7, level 0. Tests may call this later to add a row of their own.
  static void Row(int32_t id, const std::string& name, int32_t type, int32_t color, int32_t icon, int32_t level,
                  const std::string& des, const std::string& production) {
    Base_goods row;
    row.typeid_ = id;
    row.name = name;
    row.type = type;
    row.color = color;
    row.icon = icon;
    row.level = level;
    row.des = des;
    row.production = production;
    ConfigData::goodsDic.Add(id, std::make_shared<const Base_goods>(row));
  }
  // Makes a stack that stands alone; it is in the bag only if it is passed to Bag.
  static std::shared_ptr<GoodsVo> Stack(int32_t id, int64_t num) { return std::make_shared<GoodsVo>(id, num); }
  static std::shared_ptr<MixVo> Goods(int32_t id, int64_t num) {
    return std::make_shared<MixVo>(nullptr, Stack(id, num));
  }
  // The row hangs on the item itself, so no equipment table is touched. The goods side of the
  // entry stays null.
  static std::shared_ptr<MixVo> Equip(const std::string& name, int32_t color, int32_t icon) {
    auto e = std::make_shared<EquipVo>(0, EQUIP_POS::bag);
    e->color = color;
    Base_equip row;
    row.name = name;
    row.icon = icon;
    e->basic = std::make_shared<const Base_equip>(row);
    return std::make_shared<MixVo>(e, nullptr);
  }
  // Puts stacks into the bag as the save reader does.
  static void Bag(GoodsVoList stacks) { GoodsModel::Ist().SetData(std::move(stacks)); }
  // An empty string stands for no toast, so a missing one fails the comparison instead of reading
  // from an empty container.
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  static bool Active(const engine::Node* n) { return n && n->activeInHierarchy(); }

  Main* main = nullptr;
  // Moves engine time on in steps of its dt, which the timed tests set before advancing.
  testsupport::FrameDriver frames;
};
