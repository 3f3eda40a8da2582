/*
 * Gives the mystery tests their config rows, item builders and an event log. SetUp runs before
 * each test and fills tables that the singleton model reads, so a derived fixture has to call it
 * before adding its own setup. The listeners write short names into one log, which keeps the order
 * of events across the three sources.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/Enchant.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/MysteryVo.h"

namespace mysterytest {

inline void AddLevelRow(int32_t id, int32_t exp, int32_t exa, float pow) {
  Base_mystery_lv row;
  row.id = id;
  row.exp = exp;
  row.exa = exa;
  row.pow = pow;
  ConfigData::mystery_lvDic.Add(id, std::make_shared<const Base_mystery_lv>(row));
}

// The 100 passed here matches the level of the enchant row that SetUp adds.
inline Enchant Attr(int32_t type, int32_t value) {
  Enchant e;
  e.SetValue(type, value, 100);
  e.Calculate();
  return e;
}

// The item is not put into the model's list; a test that wants it owned has to add it.
inline std::shared_ptr<MysteryVo> Item(int32_t type, int32_t qua, int32_t lv,
                                       int32_t pos = static_cast<int32_t>(EQUIP_POS::bag)) {
  return std::make_shared<MysteryVo>(type, qua, lv, 0, pos);
}

// Copies without clearing, so toasts pile up until a test empties the list itself.
inline std::vector<std::string> Toasts() { return {MessageModel::msgList.begin(), MessageModel::msgList.end()}; }

// Rows for every slot type and quality (colour = quality; at level 1 attack, defence and life
// 10 times the quality), the level-1 row, the enchant row of level 100, and a log of the model's events.
class MysteryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t t = 1; t <= 8; ++t) {
      for (int32_t q = 1; q <= 5; ++q) {
        Base_mystery row;
        row.type = t;
        row.qua = q;
        row.color = q;
        row.name = "秘宝" + std::to_string(t) + "-" + std::to_string(q);
        row.rate = 10 * q;
        // The shares equal the weights of these stats in the power formula and cancel out: at
        // level 1, quality 3 gives 30 of each.
        row.atk_x = 1.8f;
        row.def_x = 1.2f;
        row.mhp_x = 0.12f;
        ConfigData::mysteryDic.Add(PairKey{t, q}, std::make_shared<const Base_mystery>(row));
      }
    }
    AddLevelRow(1, 10, 0, 1.0f);
    Base_enchant enchant;
    enchant.level = 100;
    enchant.rate = 10000;
    ConfigData::enchantDic.Add(100, std::make_shared<const Base_enchant>(enchant));
    MessageModel::msgList.clear();
    MysteryModel::event_updateList.Add([this] { log.push_back("list"); });
    MysteryModel::event_mysteryChange.Add([this] { log.push_back("change"); });
    MysteryModel::event_updateVo.Add([this](std::shared_ptr<MysteryVo>) { log.push_back("vo"); });
  }

  MysteryModel& model = MysteryModel::Ist();
  std::vector<std::string> log;
};

}  // namespace mysterytest
