#include <gtest/gtest.h>

#include <string>

#include "engine/Preferences.h"
#include "liveops/main_screen/SettingModel.h"
#include "tests/persistence/save/SaveFixture.h"

// The speed switch and the dismantling threshold come back with the save; the preference the
// speed switch writes is never read back.
TEST_F(SaveTest, TheSpeedSwitchSurvivesARestartOnlyThroughTheSave) {
  SettingModel::SpeedChange(true);
  SettingModel::SellChange(2);
  EXPECT_EQ(engine::Preferences::GetInt("speed", -1), 1);
  const std::string text = SaveDataModel::GameData();
  EXPECT_NE(text.find(R"("set":{"sc":2,"sp":1})"), std::string::npos);

  SettingModel::is_speed = 0;
  SettingModel::sell_equip_color = 0;
  SettingModel::Ist().Init();
  EXPECT_EQ(SettingModel::is_speed, 0);
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(SettingModel::is_speed, 1);
  EXPECT_EQ(SettingModel::sell_equip_color, 2);
  EXPECT_EQ(SaveDataModel::GameData(), text);
}
