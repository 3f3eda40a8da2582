/*
 * Saves one waiting offline reward and four idle counters, clears them, and checks that reading
 * the text restores each value.
 */
#include <gtest/gtest.h>

#include "combat/idle/GuajiModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"
#include "tests/persistence/save/SaveFixture.h"

// Offline rewards waiting to be claimed and the online-time counters survive a quit.
TEST_F(SaveTest, WaitingOfflineRewardsAndOnlineCountersComeBack) {
  ConfigData::LoadConfig();
  auto ore = std::make_shared<MixVo>();
  ore->gvo = std::make_shared<GoodsVo>(11, 900);
  GuajiModel::Ist().offlinelist = {ore};
  GuajiModel::totaltime = 3600;
  GuajiModel::ts = 1700000000;
  GuajiModel::dailytime = 1200;
  GuajiModel::dailyreward = 2;
  std::string text = SaveDataModel::GameData();

  GuajiModel::Ist().offlinelist.clear();
  // These counters are static and outlive the save call; without zeroing them the checks would
  // pass even if the load read nothing.
  GuajiModel::totaltime = GuajiModel::ts = GuajiModel::dailytime = GuajiModel::dailyreward = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  ASSERT_EQ(GuajiModel::Ist().offlinelist.size(), 1u);
  EXPECT_EQ(GuajiModel::Ist().offlinelist[0]->gvo->num, 900);
  EXPECT_EQ(GuajiModel::totaltime, 3600);
  EXPECT_EQ(GuajiModel::ts, 1700000000);
  EXPECT_EQ(GuajiModel::dailytime, 1200);
  EXPECT_EQ(GuajiModel::dailyreward, 2);
}
