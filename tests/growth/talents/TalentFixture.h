#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/SoundBase.h"
#include "growth/hero/Exp.h"
#include "growth/hero/HeroModel.h"
#include "growth/talents/TalentModel.h"
#include "tests/support/TestSupport.h"

// The shipped templates over three talent rows: 狂暴 (1, common, hero level 10, price 10,
// turn 2; levels 1 to 5 need hero level 10 lv, add ut lv - 1, ur 100 lv, cost g 10 lv and give
// attack 100 lv), 冰封 (2, effect, hero level 10, price 20, turn 1; levels 1 to 5 need hero
// level 10, cost 50 and freeze) and 洞察 (3, common, hero level 50, price 1234, one level row).
// The pages are goods 23 "高级功法残页". A new hero of level 50.
class TalentTest : public ::testing::Test {
 protected:
  static constexpr int32_t PAGE = TalentModel::PAGE_ID;

  void SetUp() override {
    testsupport::UseShippedData();
    ConfigData::talentDic.Clear();
    ConfigData::talent_upDic.Clear();
    Talent(1, TalentModel::COMMON_TYPE, 10, 10, 2, "狂暴", 5, [](Base_talent_up& up) {
      up.need = 10 * up.lv;
      up.ut = up.lv - 1;
      up.ur = 100 * up.lv;
      up.g = 10 * up.lv;
      up.atk = 100 * up.lv;
    });
    Talent(2, TalentModel::EFFECT_TYPE, 10, 20, 1, "冰封", 5, [](Base_talent_up& up) {
      up.need = 10;
      up.g = 50;
      up.frozen = 1;
    });
    Talent(3, TalentModel::COMMON_TYPE, 50, 1234, 1, "洞察", 1, [](Base_talent_up& up) { up.need = 50; });
    Base_goods page;
    page.typeid_ = PAGE;
    page.name = "高级功法残页";
    ConfigData::goodsDic.Add(PAGE, std::make_shared<const Base_goods>(page));
    MessageModel::msgList.clear();
    main = Main::BuildScene();
    NewHero(50);
  }

  template <class F>
  static void Talent(int32_t id, int32_t type, int32_t level, int32_t price, int32_t turn, const std::string& name,
                     int32_t rows, F up) {
    Base_talent row;
    row.id = id;
    row.type = type;
    row.level = level;
    row.icon = id + 6;
    row.rand = 500;
    row.price = price;
    row.turn = turn;
    row.name = name;
    row.des = "有{0}%几率" + name + "，持续{1}回合。";
    ConfigData::talentDic.Add(id, std::make_shared<const Base_talent>(row));
    for (int32_t lv = 1; lv <= rows; ++lv) {
      Base_talent_up r;
      r.id = id;
      r.lv = lv;
      up(r);
      ConfigData::talent_upDic.Add(PairKey{id, lv}, std::make_shared<const Base_talent_up>(r));
    }
  }
  static HeroVo& NewHero(int32_t level) {
    HeroModel::Ist().data = std::make_shared<HeroVo>(level);
    return *HeroModel::Ist().data;
  }
  // The experience from level `from` to level `to`.
  static int64_t ExpBetween(int32_t from, int32_t to) {
    int64_t sum = 0;
    for (int32_t l = from + 1; l <= to; ++l) sum += Exp::GetExpLim(l);
    return sum;
  }
  static void SetPages(int64_t n) {
    GoodsModel::Ist().list.clear();
    if (n > 0) GoodsModel::Ist().AddData(std::make_shared<GoodsVo>(PAGE, n));
  }
  static int64_t Pages() { return GoodsModel::Ist().GetBigNum(PAGE); }
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  static std::vector<std::string> Played() {
    SoundBase* s = SoundBase::Ist();
    return s && s->myAudio ? s->myAudio->played : std::vector<std::string>{};
  }
  TalentModel& model() { return TalentModel::Ist(); }

  Main* main = nullptr;
};
