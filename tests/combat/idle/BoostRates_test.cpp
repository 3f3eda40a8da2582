#include <gtest/gtest.h>

#include "combat/challenges/TowerModel.h"
#include "combat/fight/BattleUnit.h"
#include "combat/fight/GamePlayModel.h"
#include "growth/hero/StatusModel.h"
#include "persistence/server/GameService.h"
#include "tests/combat/IdleFixture.h"

// The experience of kills, of the idle tick and of offline time follows the boost model as its
// operations set it, and falls back once the tick has ended the boost.
TEST_F(IdleTest, KillTickAndOfflineExperienceFollowTheBoostAndTheWorldLevel) {
  const Base_map& r = *MapModel::GetBasic(STAGE);
  BattleUnit elite;
  elite.type = 2;
  elite.exp = 100;
  TowerModel::Ist().towerLevel = 0;  // no tower share
  StatusModel::Ist().Init();
  EXPECT_EQ(GamePlayModel::KillExp(elite), 100);
  EXPECT_EQ(GuajiModel::TickExp(r), 100);

  StatusModel::Ist().Set_exp_rate(60);
  EXPECT_EQ(GamePlayModel::KillExp(elite), 150);
  EXPECT_EQ(GuajiModel::TickExp(r), 150);

  // World level 1 for a level-1 hero: the band of difference 0 gives 150 %.
  GameService::wlv = 1;
  GameService::lv_area = {{0, 0, 150}};
  StatusModel::Ist().Set_wlv_rate();
  EXPECT_EQ(GuajiModel::TickExp(r), 200);
  EXPECT_EQ(GuajiModel::OfflineExpPerSecond(r, false), 30);
  EXPECT_EQ(GamePlayModel::KillExp(elite), 150) << "kills do not take the world level";

  ServerTime::time = T0 + 61;
  Seconds(1);
  EXPECT_EQ(GamePlayModel::KillExp(elite), 100);
  EXPECT_EQ(GuajiModel::TickExp(r), 150);
}
