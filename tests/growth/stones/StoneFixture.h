#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "growth/hero/HeroModel.h"

// Small stone and badge tables: every stone kind (attack stones of types 1 and 2) has levels 0
// to kLast; the step to level n costs n pieces of the kind's goods and asks for hero level n;
// level n of the badge has power n * 100 and its step costs (n + 1) * 1000 gold; goods rows name
// the three stone goods. The hero is at level 100.
class StoneTest : public ::testing::Test {
 public:
  static constexpr int32_t kLast = 6;
  static constexpr int32_t kDefGoods = 16, kLifeGoods = 15, kAtkGoods = 20;

 protected:
  void SetUp() override {
    ConfigData::defStoneDic.Clear();
    ConfigData::lifeStoneDic.Clear();
    ConfigData::atkStoneDic.Clear();
    ConfigData::gbadgeDic.Clear();
    ConfigData::goodsDic.Clear();
    for (int32_t lv = 0; lv <= kLast; ++lv) {
      ConfigData::defStoneDic.Add(lv, Stone<Base_defStone>(lv, kDefGoods, [lv](Base_defStone& r) {
                                    r.def = 10 * lv;
                                    r.def_per = 100 * lv;
                                  }));
      ConfigData::lifeStoneDic.Add(lv, Stone<Base_lifeStone>(lv, kLifeGoods, [lv](Base_lifeStone& r) {
                                     r.mhp = 100 * lv;
                                     r.hp_res = lv;
                                   }));
      Badge(lv, 100 * lv, 1000 * (lv + 1));
      for (int32_t type = 1; type <= 2; ++type)
        ConfigData::atkStoneDic.GetOrAdd(type).push_back(Stone<Base_atkStone>(lv, kAtkGoods, [&](Base_atkStone& r) {
          r.type = type;
          r.name = type == 1 ? "破军石" : "天罡石";
          r.icon = 80 + type;
          r.atk = 5 * lv;
          r.atk_per = 100 * lv;
        }));
    }
    Goods(kDefGoods, "护盾石");
    Goods(kLifeGoods, "血玉石");
    Goods(kAtkGoods, "攻击石");
    HeroModel::Ist().data = std::make_shared<HeroVo>(100);
  }

  template <class R, class F>
  static Row<R> Stone(int32_t lv, int32_t goods, F fill) {
    R r;
    r.level = lv;
    r.stid = lv == 0 ? 0 : goods;
    r.snum = lv;
    fill(r);
    return std::make_shared<const R>(r);
  }
  static void Badge(int32_t id, int32_t pow, int32_t exp) {
    Base_gbadge r;
    r.id = id;
    r.pow = pow;
    r.exp = exp;
    auto row = std::make_shared<const Base_gbadge>(r);
    if (auto* at = ConfigData::gbadgeDic.Find(id)) *at = row;
    else ConfigData::gbadgeDic.Add(id, row);
  }
  static void Goods(int32_t id, const std::string& name) {
    Base_goods g;
    g.typeid_ = id;
    g.name = name;
    ConfigData::goodsDic.Add(id, std::make_shared<const Base_goods>(g));
  }
  static void Give(int32_t id, int64_t n) { GoodsModel::Ist().AddData(id, n); }
  static int64_t Held(int32_t id) { return GoodsModel::Ist().GetBigNum(id); }
  static HeroVo& Hero() { return *HeroModel::Ist().data; }
  static void HeroLevel(int32_t lv) { Hero().level = lv; }
};
