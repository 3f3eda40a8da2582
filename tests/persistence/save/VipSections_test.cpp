/*
 * Saves the VIP state, the sign-in cycle and the investment plan, resets them and loads them back,
 * then checks that single values out of range stop a load. These models are shared and partly
 * static, so each test sets the fields it depends on. The recharge offers come from configuration
 * tables and must be in place before the VIP model builds its list and a time can be stored on one
 * of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "liveops/activity/InvestModel.h"
#include "liveops/activity/SignModel.h"
#include "liveops/vip/VipModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {
// Files the row under its own id. The row is copied, so the local one may go out of scope.
void Offer(int32_t id) {
  Base_vip_recharge r;
  r.id = id;
  r.level = 1;
  r.time = 3600;
  ConfigData::vipRechargeDic.Add(id, std::make_shared<const Base_vip_recharge>(r));
}

}  // namespace

// The VIP points and exchange times, the sign-in and the investment plan survive a quit; the
// advert-free card is the server's and not saved.
TEST_F(SaveTest, VipPointsExchangeTimesSignInAndInvestmentComeBack) {
  // Drops the rows loaded before, so the list holds just the two offers added here.
  ConfigData::vipRechargeDic.Clear();
  Offer(1);
  Offer(2);
  VipModel& v = VipModel::Ist();
  // Builds the list from those rows; GetData(2) below needs its entry.
  v.LoadConfigData();
  v.vip = 1;
  v.level = 2;
  v.rmb = 388;
  v.drmb = 36;
  v.wlcrmb = 6;
  // The boss count may be negative, unlike the recharge sum, for which the next test has -1
  // refused.
  v.boss_num = -1;
  v.ts = 1699977600;
  v.gift_reward = 1;
  v.GetData(2)->ts = 1700003600;
  v.on = true;
  SignModel::day = 6;
  SignModel::reward = 2;
  SignModel::ts = 1699977600;
  InvestModel::day = 3;
  InvestModel::reward = 1;
  InvestModel::ts = 1699891200;
  InvestModel::on = 1;
  const std::string text = SaveDataModel::GameData();

  v.vip = v.level = v.rmb = v.drmb = v.wlcrmb = v.boss_num = v.ts = v.gift_reward = 0;
  v.on = false;
  // Run a second time on the same rows. The count of 2 after the load shows that entries are not
  // doubled.
  v.LoadConfigData();
  SignModel::day = SignModel::reward = SignModel::ts = 0;
  InvestModel::day = InvestModel::reward = InvestModel::ts = InvestModel::on = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(v.vip, 1);
  EXPECT_EQ(v.level, 2);
  EXPECT_EQ(v.rmb, 388);
  EXPECT_EQ(v.drmb, 36);
  EXPECT_EQ(v.wlcrmb, 6);
  EXPECT_EQ(v.boss_num, -1);
  EXPECT_EQ(v.ts, 1699977600);
  EXPECT_EQ(v.gift_reward, 1);
  ASSERT_EQ(v.recharges.size(), 2u);
  EXPECT_EQ(v.GetData(1)->ts, 0);
  EXPECT_EQ(v.GetData(2)->ts, 1700003600);
  EXPECT_EQ(SignModel::day, 6);
  EXPECT_EQ(SignModel::reward, 2);
  EXPECT_EQ(SignModel::ts, 1699977600);
  EXPECT_EQ(InvestModel::day, 3);
  EXPECT_EQ(InvestModel::reward, 1);
  EXPECT_EQ(InvestModel::ts, 1699891200);
  EXPECT_EQ(InvestModel::on, 1);
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

// Values play never writes fail the load, and nothing is restored.
TEST_F(SaveTest, ACycleDayOrClaimStateOutOfRangeRejectsTheSave) {
  SignModel::day = 2;
  const std::string text = SaveDataModel::GameData();
  GameModel::GameState = GAME_STATE::no_game;
  // Each pair is a piece of the good text and its bad replacement: sign-in day 7, where 6 loads
  // above, claim state 3, switch 2 and a negative sum.
  const std::pair<const char*, const char*> cases[] = {
      {R"("sign":{"day":2)", R"("sign":{"day":7)"},
      {R"("invest":{"day":0,"reward":0)", R"("invest":{"day":0,"reward":3)"},
      {R"("ts":0,"on":0})", R"("ts":0,"on":2})"},
      {R"("vip":{"v":0,"lv":0,"r":0)", R"("vip":{"v":0,"lv":0,"r":-1)"},
  };
  for (const auto& [from, to] : cases) {
    std::string bad = text;
    const size_t at = bad.find(from);
    // Stops when the writer's format no longer holds the piece; otherwise an unchanged, good text
    // would be tested.
    ASSERT_NE(at, std::string::npos) << from;
    bad.replace(at, std::string(from).size(), to);
    // Differs from both the 2 in the good text and the 7 in the bad one, so a 3 afterwards means
    // the load did not touch it.
    SignModel::day = 3;
    EXPECT_FALSE(SaveDataModel::ReadGame(bad)) << to;
    EXPECT_EQ(SignModel::day, 3) << to;
  }
}
