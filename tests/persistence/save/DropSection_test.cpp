/*
 * Checks that loot not yet collected survives a save and load: the bag held by DropModel in the
 * first test, and the waiting offline rewards and time counters of GuajiModel in the second. Each
 * test fills the models, takes the text from GameData, empties them and loads the text with
 * ReadGame.
 */
#include <gtest/gtest.h>

#include "combat/drops/DropModel.h"
#include "combat/idle/GuajiModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"
#include "growth/equipment/EquipVo.h"
#include "tests/persistence/save/SaveFixture.h"

// The loot bag and its day stamp come back from the save; a damaged entry changes nothing.
TEST_F(SaveTest, TheLootBagAndItsDayStampComeBack) {
  ConfigData::LoadConfig();
  // An entry of the bag carries either an equipment item in evo or goods in gvo, and the other
  // pointer stays null. The bag holds one of each kind so that both forms go through the save.
  auto item = std::make_shared<MixVo>();
  item->evo = std::make_shared<EquipVo>(110001, EQUIP_POS::bag);
  item->evo->Calculate();
  auto ore = std::make_shared<MixVo>();
  ore->gvo = std::make_shared<GoodsVo>(11, 250);
  DropModel::Ist().list = {item, ore};
  DropModel::ts = 1700000000;
  std::string text = SaveDataModel::GameData();
  // Compares only the start of the section, up to the first item's opening brace, since the item's
  // own fields are not the subject here.
  ASSERT_NE(text.find("\"drop\":{\"ts\":1700000000,\"dls\":[{\"evo\":{"), std::string::npos) << text;

  DropModel::Ist().list.clear();
  DropModel::ts = 0;
  GameModel::GameState = 0;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  ASSERT_EQ(DropModel::Ist().list.size(), 2u);
  EXPECT_EQ(DropModel::ts, 1700000000);
  ASSERT_NE(DropModel::Ist().list[0]->evo, nullptr);
  EXPECT_EQ(DropModel::Ist().list[0]->evo->typeid_, 110001);
  // The unused pointer must come back as null, not as an empty object.
  EXPECT_EQ(DropModel::Ist().list[0]->gvo, nullptr);
  ASSERT_NE(DropModel::Ist().list[1]->gvo, nullptr);
  EXPECT_EQ(DropModel::Ist().list[1]->gvo->num, 250);

  GameModel::GameState = 0;
  std::string damaged = text;
  // The 10 is the length of "gvo":null. A plain number where an object or null belongs makes
  // ReadGame fail, and the two entries loaded before must remain.
  damaged.replace(damaged.find("\"gvo\":null"), 10, "\"gvo\":7");
  EXPECT_FALSE(SaveDataModel::ReadGame(damaged));
  EXPECT_EQ(DropModel::Ist().list.size(), 2u);
}

// Offline rewards waiting to be claimed and the online-time counters survive a quit.
TEST_F(SaveTest, WaitingOfflineRewardsAndOnlineCountersComeBack) {
  ConfigData::LoadConfig();
  auto ore = std::make_shared<MixVo>();
  ore->gvo = std::make_shared<GoodsVo>(11, 900);
  GuajiModel::Ist().offlinelist = {ore};
  // The counters get different values, so that two fields swapped between writing and reading
  // would be noticed.
  GuajiModel::totaltime = 3600;
  GuajiModel::ts = 1700000000;
  GuajiModel::dailytime = 1200;
  GuajiModel::dailyreward = 2;
  std::string text = SaveDataModel::GameData();

  GuajiModel::Ist().offlinelist.clear();
  GuajiModel::totaltime = GuajiModel::ts = GuajiModel::dailytime = GuajiModel::dailyreward = 0;
  GameModel::GameState = 0;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  ASSERT_EQ(GuajiModel::Ist().offlinelist.size(), 1u);
  EXPECT_EQ(GuajiModel::Ist().offlinelist[0]->gvo->num, 900);
  EXPECT_EQ(GuajiModel::totaltime, 3600);
  EXPECT_EQ(GuajiModel::ts, 1700000000);
  EXPECT_EQ(GuajiModel::dailytime, 1200);
  EXPECT_EQ(GuajiModel::dailyreward, 2);
}
