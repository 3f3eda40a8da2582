/*
 * Takes a loot bag with one equipment item and one stack of goods through GameData and ReadGame,
 * then damages the text and loads it again. The bag and its stamp are static or shared state, so
 * they are emptied between saving and loading.
 */
#include <gtest/gtest.h>

#include "combat/drops/DropModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"
#include "growth/equipment/EquipVo.h"
#include "tests/persistence/save/SaveFixture.h"

// The loot bag and its day stamp come back from the save; a damaged entry changes nothing.
TEST_F(SaveTest, TheLootBagAndItsDayStampComeBack) {
  ConfigData::LoadConfig();
  auto item = std::make_shared<MixVo>();
  item->evo = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  item->evo->Calculate();
  auto ore = std::make_shared<MixVo>();
  ore->gvo = std::make_shared<GoodsVo>(11, 250);
  // The order matters: the checks after the load expect the equipment first and the goods second.
  DropModel::Ist().list = {item, ore};
  DropModel::ts = 1700000000;
  std::string text = SaveDataModel::GameData();
  ASSERT_NE(text.find("\"drop\":{\"ts\":1700000000,\"dls\":[{\"evo\":{"), std::string::npos) << text;

  DropModel::Ist().list.clear();
  DropModel::ts = 0;
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  ASSERT_EQ(DropModel::Ist().list.size(), 2u);
  EXPECT_EQ(DropModel::ts, 1700000000);
  ASSERT_NE(DropModel::Ist().list[0]->evo, nullptr);
  EXPECT_EQ(DropModel::Ist().list[0]->evo->typeid_, 110001);
  EXPECT_EQ(DropModel::Ist().list[0]->gvo, nullptr);
  ASSERT_NE(DropModel::Ist().list[1]->gvo, nullptr);
  EXPECT_EQ(DropModel::Ist().list[1]->gvo->num, 250);

  GameModel::GameState = GAME_STATE::no_game;
  std::string damaged = text;
  // Replaces the first null goods entry with a number, a type the reader refuses. The bag keeps
  // its two entries because a failed load must not clear or half fill it.
  damaged.replace(damaged.find("\"gvo\":null"), 10, "\"gvo\":7");
  EXPECT_FALSE(SaveDataModel::ReadGame(damaged));
  EXPECT_EQ(DropModel::Ist().list.size(), 2u);
}
