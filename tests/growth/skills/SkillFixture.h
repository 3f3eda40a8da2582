#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/Main.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/SoundBase.h"
#include "growth/hero/HeroModel.h"
#include "growth/skills/SkillModel.h"
#include "tests/support/TestSupport.h"

// The shipped templates over a few skill rows: skill 1 (烈焰斩, hero level 1, price 100, level
// rows 1 to 100 with g = 1000 + lv, p = 3000 + 100 lv, a = lv, ur = 10 lv), skill 2 (hero level
// 30, rows 1 to 5), skill 3 (price 1234567, rows 1 to 5) and skill 4 (rows 1 to 50 only); the
// material is goods 22 "功法残页". The hero is at level 100.
class SkillTest : public ::testing::Test {
 protected:
  static constexpr int32_t PAGE = 22;

  void SetUp() override {
    testsupport::UseShippedData();
    ConfigData::skillDic.Clear();
    ConfigData::skill_upDic.Clear();
    Skill(1, 1, 100, 100);
    Skill(2, 30, 500, 5);
    Skill(3, 1, 1234567, 5);
    Skill(4, 1, 100, 50);
    Base_goods page;
    page.typeid_ = PAGE;
    page.name = "功法残页";
    ConfigData::goodsDic.Add(PAGE, std::make_shared<const Base_goods>(page));
    MessageModel::msgList.clear();
    main = Main::BuildScene();
    HeroModel::Ist().data->level = 100;
  }

  static void Skill(int32_t id, int32_t level, int32_t price, int32_t rows) {
    Base_skill row;
    row.id = id;
    row.level = level;
    row.rand = 800;
    row.price = price;
    row.gid = PAGE;
    row.pp = 100;
    row.ap = 5000;
    row.name = id == 1 ? "烈焰斩" : "技能" + std::to_string(id);
    row.des = "有{0}%几率发动，造成{1}%攻击力的伤害。";
    ConfigData::skillDic.Add(id, std::make_shared<const Base_skill>(row));
    for (int32_t lv = 1; lv <= rows; ++lv) {
      Base_skill_up up;
      up.id = id;
      up.lv = lv;
      up.g = 1000 + lv;
      up.p = 3000 + 100 * lv;
      up.a = lv;
      up.ur = 10 * lv;
      ConfigData::skill_upDic.Add(PairKey{id, lv}, std::make_shared<const Base_skill_up>(up));
    }
  }
  static void SetPages(int64_t n) {
    GoodsModel::Ist().list.clear();
    if (n > 0) GoodsModel::Ist().AddData(std::make_shared<GoodsVo>(PAGE, n));
  }
  static int64_t Pages() { return GoodsModel::Ist().GetBigNum(PAGE); }
  static int64_t& Gold() { return GameModel::Ist().gold; }
  static std::string LastToast() { return MessageModel::msgList.empty() ? "" : MessageModel::msgList.back(); }
  static std::vector<std::string> Played() {
    SoundBase* s = SoundBase::Ist();
    return s && s->myAudio ? s->myAudio->played : std::vector<std::string>{};
  }

  Main* main = nullptr;
};
