#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/ui/Alert.h"
#include "liveops/vip/VipModel.h"
#include "tests/combat/IdleFixture.h"

// The idle fixture with small VIP tables: levels 0 (0 points), 1 (6 points, 2.5 %) and
// 2 (30 points, 5 %); exchange rows 1 (hero level 1, 6 vouchers for 60 gems, no advert,
// cooldown 3600 s) and 2 (hero level 20, 30 vouchers for 320 gems, advert, cooldown 43200 s).
class VipTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    ConfigData::vipBenefitsDic.Clear();
    ConfigData::vipRechargeDic.Clear();
    Level(0, 0, 0);
    Level(1, 6, 250);
    Level(2, 30, 500);
    Offer(1, 1, 60, 6, 0, 3600);
    Offer(2, 20, 320, 30, 1, 43200);
    VipModel::Ist().LoadConfigData();
  }
  static void Level(int32_t level, int32_t rmb, int32_t exp) {
    Base_vip_benefits r;
    r.id = level + 1;
    r.level = level;
    r.rmb = rmb;
    r.exp = exp;
    ConfigData::vipBenefitsDic.Add(level, std::make_shared<const Base_vip_benefits>(r));
  }
  static void Offer(int32_t id, int32_t level, int32_t gem, int32_t rmb, int32_t ad, int32_t time) {
    Base_vip_recharge r;
    r.id = id;
    r.name = std::to_string(gem) + "钻石";
    r.level = level;
    r.icon = id;
    r.gem = gem;
    r.rmb = rmb;
    r.ad = ad;
    r.time = time;
    ConfigData::vipRechargeDic.Add(id, std::make_shared<const Base_vip_recharge>(r));
  }
  static VipModel& V() { return VipModel::Ist(); }
  static bool AlertShows(const std::string& text) {
    return Alert::ist && Alert::ist->node()->activeInHierarchy() && Alert::ist->msg->text == text;
  }
};
